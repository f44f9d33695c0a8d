# cmake -DGENERATOR=<v4tablegen> -DCOMMITTED=<folder> -DSCRATCH=<folder> [-DLIST_OPTION=--extra]
#       -P CompareRegeneratedTables.cmake
#
# Fails when a fresh generation differs from a committed file, when the
# generator writes a file that is not committed or cannot write a committed
# one, or when writing files one at a time gives other bytes than writing all
# at once. Files whose converter this machine lacks are reported as skipped.
# LIST_OPTION names the generator's list: --all (the catalogue's files, the
# default) or --extra (those only v4conv reads).
cmake_minimum_required(VERSION 3.25)
foreach(variable GENERATOR COMMITTED SCRATCH)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()

if(NOT DEFINED LIST_OPTION)
  set(LIST_OPTION --all)
endif()
set(all_dir ${SCRATCH}/all)
set(single_dir ${SCRATCH}/single)
file(REMOVE_RECURSE ${SCRATCH})

# Exit status 3: some converter is missing, its files are not written.
execute_process(COMMAND ${EMULATOR} ${GENERATOR} ${LIST_OPTION} ${all_dir}
  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT result EQUAL 0 AND NOT result EQUAL 3)
  message(FATAL_ERROR "v4tablegen ${LIST_OPTION} failed (${result}): ${errors}")
endif()

file(GLOB committed RELATIVE ${COMMITTED} ${COMMITTED}/*.codepage)
file(GLOB generated RELATIVE ${all_dir} ${all_dir}/*.codepage)
if(NOT committed)
  message(FATAL_ERROR "no table files in ${COMMITTED}")
endif()
# No converter at all (Windows has neither glibc iconv nor ICU): nothing
# to compare, and no need to ask the generator file by file.
if(result EQUAL 3 AND NOT generated)
  string(STRIP "${errors}" errors)
  message("SKIPPED: this machine lacks every converter the table files are made from:\n${errors}")
  return()
endif()

set(problems "")
set(skipped "")
foreach(name IN LISTS generated)
  if(NOT name IN_LIST committed)
    string(APPEND problems "  ${name} is generated but not committed\n")
  endif()
endforeach()
foreach(name IN LISTS committed)
  string(REGEX REPLACE "\\.codepage$" "" base ${name})
  execute_process(COMMAND ${EMULATOR} ${GENERATOR} ${base} ${single_dir}
    RESULT_VARIABLE single_result OUTPUT_QUIET ERROR_VARIABLE single_errors)
  if(single_result EQUAL 3)
    string(STRIP "${single_errors}" single_errors)
    list(APPEND skipped "${single_errors}")
    continue()
  endif()
  if(NOT single_result EQUAL 0)
    string(APPEND problems "  v4tablegen ${base} failed (${single_result}): ${single_errors}")
    continue()
  endif()
  if(NOT EXISTS ${all_dir}/${name})
    string(APPEND problems "  ${name} is committed but v4tablegen ${LIST_OPTION} did not write it\n")
    continue()
  endif()
  file(STRINGS ${COMMITTED}/${name} committed_header LIMIT_COUNT 2)
  file(STRINGS ${all_dir}/${name} generated_header LIMIT_COUNT 2)
  list(GET committed_header 1 committed_source)
  list(GET generated_header 1 generated_source)
  if(NOT committed_source STREQUAL generated_source)
    list(APPEND skipped "${name}: committed \"${committed_source}\", here \"${generated_source}\"")
    continue()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${all_dir}/${name} ${COMMITTED}/${name}
    RESULT_VARIABLE differs)
  if(differs)
    string(APPEND problems "  ${name} differs from a fresh generation\n")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${all_dir}/${name} ${single_dir}/${name}
    RESULT_VARIABLE differs)
  if(differs)
    string(APPEND problems "  ${name} written alone differs from ${name} written with ${LIST_OPTION}\n")
  endif()
endforeach()

if(problems)
  message(FATAL_ERROR "Regenerated table files do not match the committed ones:\n${problems}"
    "Regenerate with: ${GENERATOR} ${LIST_OPTION} ${COMMITTED}\n(scratch output kept in ${SCRATCH})")
endif()
file(REMOVE_RECURSE ${SCRATCH})
list(LENGTH committed committed_count)
if(skipped)
  list(JOIN skipped "\n  " skipped_text)
  message("SKIPPED: this machine lacks a converter or has another ICU or glibc version; not compared:\n  ${skipped_text}")
else()
  message("${committed_count} table files regenerated and equal to the committed ones")
endif()
