# Installation: headers, libraries, the program, the table files, a CMake
# package configuration and a pkg-config file.
include(CMakePackageConfigHelpers)

# Installed programs and libraries find the libraries installed beside them.
set_target_properties(ZETV4DataAdmin PROPERTIES INSTALL_RPATH "$ORIGIN")
if(TARGET v4conv)
  set_target_properties(v4conv PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
endif()

install(TARGETS ZETV4DataAdmin ZETFoundation ZETLegacyRuntime EXPORT ZETV4DataAdminTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/include/ ${CMAKE_SOURCE_DIR}/platform/
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/ZETV4DataAdmin FILES_MATCHING PATTERN "*.h")
install(DIRECTORY ${CMAKE_SOURCE_DIR}/reffiles/ DESTINATION ${CMAKE_INSTALL_DATADIR}/ZETV4DataAdmin/reffiles)
# Older editions of changed table files, for sites to put first on ZETReffilesPath.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/reffiles-editions/ DESTINATION ${CMAKE_INSTALL_DATADIR}/ZETV4DataAdmin/reffiles-editions)
if(TARGET v4conv)
  install(TARGETS v4conv RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(EXPORT ZETV4DataAdminTargets NAMESPACE ZETV4DataAdmin::
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/ZETV4DataAdmin)
file(WRITE ${CMAKE_BINARY_DIR}/ZETV4DataAdminConfig.cmake.in
  "@PACKAGE_INIT@\ninclude(\"\${CMAKE_CURRENT_LIST_DIR}/ZETV4DataAdminTargets.cmake\")\n")
configure_package_config_file(${CMAKE_BINARY_DIR}/ZETV4DataAdminConfig.cmake.in
  ${CMAKE_BINARY_DIR}/ZETV4DataAdminConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/ZETV4DataAdmin)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/ZETV4DataAdminConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/ZETV4DataAdminConfig.cmake ${CMAKE_BINARY_DIR}/ZETV4DataAdminConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/ZETV4DataAdmin)

file(WRITE ${CMAKE_BINARY_DIR}/ZETV4DataAdmin.pc
"prefix=${CMAKE_INSTALL_PREFIX}
libdir=\${prefix}/${CMAKE_INSTALL_LIBDIR}
includedir=\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}/ZETV4DataAdmin

Name: ZETV4DataAdmin
Description: Legacy (V4) text and model data conversion
Version: ${PROJECT_VERSION}
Libs: -L\${libdir} -lZETV4DataAdmin -lZETFoundation -lZETLegacyRuntime
Cflags: -I\${includedir}
")
install(FILES ${CMAKE_BINARY_DIR}/ZETV4DataAdmin.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
