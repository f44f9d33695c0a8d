# Checks that every quoted #include of the library's sources goes down the
# layers, never up or sideways into a higher one:
#   platform (what the host supplies) < catalogue < codec, session < tables < engine < modeldata
# codec (the kernels and the codecs that steer them) and session stand side
# by side: neither includes the other, and codec includes nothing of the
# library but the catalogue.
# A public header in include/ belongs to the layer that implements it; the
# entry-point declarations and the export macro belong to no layer. The host
# stand-ins see only platform/ and their own headers: a real host can
# replace them without the library's sources. Tools, benchmarks and fuzzers
# never reach the engine's class statics, and include the library's internal
# headers only through named seams.
# Usage: cmake -DSOURCE_DIR=... -P CheckLayering.cmake
set(layers platform catalogue codec session tables engine modeldata)

set(public_layer_ZETV4CSTableDefinition.h catalogue)
set(public_layer_ZETV4CSFileDefinition.h catalogue)
set(public_layer_ZETV5CSSession.h session)
set(public_layer_ZETV4CSInterop.h session)
set(public_layer_ZETV4CSInstance.h engine)
set(public_layer_ZETV4DataAdminEntries.h none)
set(public_layer_ZETV4DataAdminExport.h none)
set(public_layer_ZETFoundation.h platform)
set(public_layer_ZETLegacyRuntime.h platform)
set(public_layer_ZETLocaleService.h platform)
# The processor's features: below every layer and the stand-ins alike.
set(public_layer_ZETProcessorFeatures.h none)

# Layer of an included name, or "" when it is not one of the library's.
function(layer_of_include name out)
  set(result "")
  if(name MATCHES "^([a-z]+)/")
    list(FIND layers "${CMAKE_MATCH_1}" index)
    if(index GREATER_EQUAL 0)
      set(result "${CMAKE_MATCH_1}")
    endif()
  elseif(DEFINED public_layer_${name})
    set(result "${public_layer_${name}}")
  endif()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# The names of the quoted #includes of file, in order.
function(quoted_includes_of file out)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
  set(names "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*" "\\1" name "${line}")
    list(APPEND names "${name}")
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

set(violations "")
foreach(layer IN LISTS layers)
  list(FIND layers ${layer} own_index)
  file(GLOB_RECURSE files ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.cpp ${SOURCE_DIR}/${layer}/*.inc)
  foreach(file IN LISTS files)
    quoted_includes_of(${file} names)
    foreach(name IN LISTS names)
      layer_of_include("${name}" included)
      if(included STREQUAL "" OR included STREQUAL "none")
        continue()
      endif()
      list(FIND layers ${included} included_index)
      if(included_index GREATER own_index)
        file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
        list(APPEND violations "${shown} (${layer}) includes ${name} (${included})")
      endif()
    endforeach()
  endforeach()
endforeach()

# The side-by-side layers: the kernels see only the catalogue and their own
# folder (not even what the host supplies), and the session sees no kernel.
foreach(side codec session)
  file(GLOB_RECURSE files ${SOURCE_DIR}/${side}/*.h ${SOURCE_DIR}/${side}/*.cpp)
  foreach(file IN LISTS files)
    quoted_includes_of(${file} names)
    foreach(name IN LISTS names)
      layer_of_include("${name}" included)
      if((side STREQUAL "codec" AND NOT (included MATCHES "^(catalogue|codec|)$" OR name STREQUAL "ZETProcessorFeatures.h")) OR
         (side STREQUAL "session" AND included STREQUAL "codec"))
        file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
        list(APPEND violations "${shown} (${side}) includes ${name} (${included})")
      endif()
    endforeach()
  endforeach()
endforeach()

file(GLOB_RECURSE host_files ${SOURCE_DIR}/host/*.h ${SOURCE_DIR}/host/*.cpp)
foreach(file IN LISTS host_files)
  quoted_includes_of(${file} names)
  foreach(name IN LISTS names)
    layer_of_include("${name}" included)
    if(NOT included STREQUAL "" AND NOT included STREQUAL "platform" AND NOT name STREQUAL "ZETProcessorFeatures.h")
      file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
      list(APPEND violations "${shown} (host stand-in) includes ${name} (${included})")
    endif()
  endforeach()
endforeach()

# Tools, benchmarks and fuzzers steer the kernels through explicit codecs:
# none reaches the engine's class statics (resetting them between runs is
# all they may do).
foreach(folder tools bench fuzz)
  file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.c)
  foreach(file IN LISTS files)
    file(STRINGS ${file} lines REGEX "ZETV4CSInstanceAccess::")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "ZETV4CSInstanceAccess::ResetStatics" "" rest "${line}")
      if(rest MATCHES "ZETV4CSInstanceAccess::")
        file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
        list(APPEND violations "${shown} reaches the engine's statics: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

# The tools reach the library only through named seams: the shared codes,
# the kernels and their codecs, the set resolver, the table-file search, the
# loaded tables, and the real formats. Benchmarks and fuzzers may also reset
# the layers, load through the legacy interface's loaders and read the state
# they measure or check.
set(tool_seams
  catalogue/ZETV4Codes.h
  codec/ZETV4CSCodec.h codec/ZETV4CSLoadedTable.h codec/ZETV4CSLegacyRuns.h codec/ZETV4CSByteClasses.h
  tables/ZETV4CSLegacySet.h tables/ZETV4CSTableFile.h tables/ZETV4CSLoadedTables.h
  modeldata/ZETV4RealFormats.h modeldata/ZETV4RealArrays.h modeldata/ZETV4ArrayElements.h)
set(bench_and_fuzz_seams ${tool_seams}
  codec/ZETV4CSSingleByteLookup.h engine/ZETV4CSInstanceAccess.h engine/ZETV4CSEngineReset.h
  tables/ZETV4CSTransTableCache.h tables/ZETV4CSTablesReset.h session/ZETV4CSSessionState.h
  modeldata/ZETV4ConversionContext.h modeldata/ZETV4WorkingStorage.h)
foreach(folder tools bench fuzz)
  if(folder STREQUAL "tools")
    set(seams ${tool_seams})
  else()
    set(seams ${bench_and_fuzz_seams})
  endif()
  file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.c)
  foreach(file IN LISTS files)
    quoted_includes_of(${file} names)
    foreach(name IN LISTS names)
      layer_of_include("${name}" included)
      if(included STREQUAL "" OR included STREQUAL "none" OR included STREQUAL "platform" OR NOT name MATCHES "/")
        continue()
      endif()
      list(FIND seams "${name}" seam)
      if(seam LESS 0)
        file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
        list(APPEND violations "${shown} (${folder}) includes ${name}, which is no named seam")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n  " shown)
  message(FATAL_ERROR "includes against the layers:\n  ${shown}")
endif()
message(STATUS "every include follows the layers")
