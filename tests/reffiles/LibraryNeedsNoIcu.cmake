# cmake -DLIBRARY=<libZETV4DataAdmin.so or ZETV4DataAdmin.dll> [-DPE_OBJDUMP=<objdump>] -P LibraryNeedsNoIcu.cmake
#
# ICU is a dependency of the table-file generator and of the comparison tests
# only: fails when the library, or anything it loads, needs an ICU library.
cmake_minimum_required(VERSION 3.25)
# A DLL of a cross build (-DPE_OBJDUMP=<x86_64-w64-mingw32-objdump>).
if(PE_OBJDUMP)
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND ${PE_OBJDUMP})
endif()
file(GET_RUNTIME_DEPENDENCIES LIBRARIES ${LIBRARY}
  RESOLVED_DEPENDENCIES_VAR resolved UNRESOLVED_DEPENDENCIES_VAR unresolved)
set(icu "")
foreach(dependency IN LISTS resolved unresolved)
  get_filename_component(name ${dependency} NAME)
  if(name MATCHES "^(lib)?icu")  # libicuuc.so.72, icuuc72.dll
    list(APPEND icu ${name})
  endif()
endforeach()
if(icu)
  message(FATAL_ERROR "${LIBRARY} needs ICU: ${icu}")
endif()
message("${LIBRARY} needs no ICU library")
