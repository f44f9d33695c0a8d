# cmake -DLIBRARY=<libZETV4DataAdmin.so> -P LibraryNeedsNoIcu.cmake
#
# ICU is a dependency of the table-file generator and of the comparison tests
# only: fails when the library, or anything it loads, needs an ICU library.
cmake_minimum_required(VERSION 3.25)
file(GET_RUNTIME_DEPENDENCIES LIBRARIES ${LIBRARY}
  RESOLVED_DEPENDENCIES_VAR resolved UNRESOLVED_DEPENDENCIES_VAR unresolved)
set(icu "")
foreach(dependency IN LISTS resolved unresolved)
  get_filename_component(name ${dependency} NAME)
  if(name MATCHES "^libicu")
    list(APPEND icu ${name})
  endif()
endforeach()
if(icu)
  message(FATAL_ERROR "${LIBRARY} needs ICU: ${icu}")
endif()
message("${LIBRARY} needs no ICU library")
