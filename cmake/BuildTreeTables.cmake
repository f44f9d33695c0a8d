# The table files in the build tree where an installation has them relative
# to the library (share/ZETV4DataAdmin/reffiles beside lib/, and
# reffiles-editions/ and v4conv's reffiles-v4conv/ beside that), so that the library of a build tree (a
# project's add_subdirectory or FetchContent, the build's own programs) finds
# the shipped tables by the same relative lookup as an installed one, with
# ZETReffilesPath unset. They are copies, made again whenever a source file
# changes (a removed file goes with them); symbolic links would do on Linux
# but not for a Windows build run under Wine.
# Needs ZETV4_REFFILES_FROM_LIBDIR and built_library_dir (the folder the
# build puts the shared library, or on Windows the DLL, in).
get_filename_component(ZETV4_BUILD_TREE_REFFILES ${built_library_dir}/${ZETV4_REFFILES_FROM_LIBDIR} ABSOLUTE)
get_filename_component(build_tree_editions ${ZETV4_BUILD_TREE_REFFILES}/../reffiles-editions ABSOLUTE)
get_filename_component(build_tree_v4conv_tables ${ZETV4_BUILD_TREE_REFFILES}/../reffiles-v4conv ABSOLUTE)
file(RELATIVE_PATH tables_in_build ${PROJECT_BINARY_DIR} ${ZETV4_BUILD_TREE_REFFILES})
if(tables_in_build MATCHES "^\\.\\./")
  # A data folder that does not lie beside the library folder (an absolute
  # CMAKE_INSTALL_DATADIR elsewhere): the build tree cannot mirror it.
  message(STATUS "the build tree's library does not find its tables by itself (set ZETReffilesPath): "
                 "the installed tables, ${ZETV4_REFFILES_FROM_LIBDIR} from the library, lie outside the build tree")
  add_custom_target(zetv4_build_tree_tables)
  return()
endif()

set(build_tree_tables_stamp ${PROJECT_BINARY_DIR}/CMakeFiles/zetv4_build_tree_tables.stamp)
file(GLOB_RECURSE shipped_tables CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/reffiles/* ${PROJECT_SOURCE_DIR}/reffiles-editions/*
  ${PROJECT_SOURCE_DIR}/reffiles-v4conv/*)
# The list of names, rewritten only when it changes: a file added or removed
# makes the copies again too.
set(shipped_table_list ${PROJECT_BINARY_DIR}/CMakeFiles/zetv4_shipped_tables.txt)
string(REPLACE ";" "\n" shipped_table_names "${shipped_tables}")
file(CONFIGURE OUTPUT ${shipped_table_list} CONTENT "${shipped_table_names}\n" @ONLY)
add_custom_command(OUTPUT ${build_tree_tables_stamp}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${ZETV4_BUILD_TREE_REFFILES} ${build_tree_editions} ${build_tree_v4conv_tables}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/reffiles ${ZETV4_BUILD_TREE_REFFILES}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/reffiles-editions ${build_tree_editions}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/reffiles-v4conv ${build_tree_v4conv_tables}
  COMMAND ${CMAKE_COMMAND} -E touch ${build_tree_tables_stamp}
  DEPENDS ${shipped_tables} ${shipped_table_list}
  COMMENT "Copying the table files to ${tables_in_build}"
  VERBATIM)
add_custom_target(zetv4_build_tree_tables DEPENDS ${build_tree_tables_stamp})
