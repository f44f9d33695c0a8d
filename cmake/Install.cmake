# Installation: headers, libraries, the program, the table files, a CMake
# package configuration and a pkg-config file.
include(CMakePackageConfigHelpers)

# Installed programs and libraries find the libraries installed beside them,
# through run paths relative to their own location. They are linked with
# those run paths in the build tree too (laid out as the installation is), so
# that installing rewrites none: CMake pads a run path it is to rewrite with
# ':', and the loader reads the empty entry as the current directory. So
# even in a folder the loader searches anyway (/usr/lib/TRIPLET of a
# distribution's package) they keep their relative run path, which lintian
# accepts ($ORIGIN), rather than a padded one in the build tree.
set(installed_programs)
foreach(program v4conv v4tablegen)
  if(TARGET ${program})
    list(APPEND installed_programs ${program})
  endif()
endforeach()
if(NOT WIN32)
  file(RELATIVE_PATH libdir_from_bindir ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
  set_target_properties(ZETV4DataAdmin PROPERTIES INSTALL_RPATH "$ORIGIN" BUILD_WITH_INSTALL_RPATH ON)
  set_target_properties(${installed_programs} PROPERTIES INSTALL_RPATH "$ORIGIN/${libdir_from_bindir}")
  # The build tree's programs lie in bin/ beside its library folder: where
  # the installation's are the same way apart (always, but for a bin or lib
  # folder given elsewhere), they are linked as installed.
  if(libdir_from_bindir STREQUAL "../${ZETV4_BUILD_LIBDIR}")
    set_target_properties(${installed_programs} PROPERTIES BUILD_WITH_INSTALL_RPATH ON)
  endif()
endif()

install(TARGETS ZETV4DataAdmin ZETFoundation ZETLegacyRuntime EXPORT ZETV4DataAdminTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The library's headers, the Fortran include file for legacy callers and the
# generated version header. The stand-ins' test controls (locale answers,
# in-memory settings, the model store's logs) go into testing/, out of the
# default view: a real host supplies the same libraries without them.
# On Windows the locale service is the system's: its header there is the
# thin one over windows.h, in the place of the Linux stand-in's.
if(WIN32)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/ ${PROJECT_SOURCE_DIR}/platform/
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/ZETV4DataAdmin FILES_MATCHING PATTERN "*.h" PATTERN "*.fi"
    PATTERN "win32" EXCLUDE PATTERN "ZETLocaleService.h" EXCLUDE)
  install(FILES ${PROJECT_SOURCE_DIR}/platform/win32/ZETLocaleService.h
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/ZETV4DataAdmin)
else()
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/ ${PROJECT_SOURCE_DIR}/platform/
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/ZETV4DataAdmin FILES_MATCHING PATTERN "*.h" PATTERN "*.fi"
    PATTERN "win32" EXCLUDE)
endif()
install(FILES ${ZETV4_GENERATED_INCLUDE_DIR}/ZETV4DataAdminVersion.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/ZETV4DataAdmin)
# Named one by one: host/include also holds headers of static helpers that no
# installed library defines.
install(FILES ${PROJECT_SOURCE_DIR}/host/include/ZETHostControl.h ${PROJECT_SOURCE_DIR}/host/include/ZETLegacyModelStore.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/ZETV4DataAdmin/testing)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The table folders hold the tables alone; what each README says of them
# goes with the documents.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/reffiles/ DESTINATION ${CMAKE_INSTALL_DATADIR}/ZETV4DataAdmin/reffiles
  PATTERN README.md EXCLUDE)
# Older editions of changed table files, for sites to put first on ZETReffilesPath.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/reffiles-editions/ DESTINATION ${CMAKE_INSTALL_DATADIR}/ZETV4DataAdmin/reffiles-editions
  PATTERN README.md EXCLUDE)
# The table files of the code pages only v4conv reads, none of them the catalogue's.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/reffiles-v4conv/ DESTINATION ${CMAKE_INSTALL_DATADIR}/ZETV4DataAdmin/reffiles-v4conv
  PATTERN README.md EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/reffiles/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME reffiles.md)
install(FILES ${PROJECT_SOURCE_DIR}/reffiles-editions/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME reffiles-editions.md)
install(FILES ${PROJECT_SOURCE_DIR}/reffiles-v4conv/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME reffiles-v4conv.md)
if(installed_programs)
  install(TARGETS ${installed_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(EXPORT ZETV4DataAdminTargets NAMESPACE ZETV4DataAdmin::
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/ZETV4DataAdmin)
# The package names the tables the installed library finds by itself,
# relative to where the package is (a moved prefix keeps them).
set(ZETV4_INSTALLED_REFFILES ${CMAKE_INSTALL_DATADIR}/ZETV4DataAdmin/reffiles)
file(WRITE ${PROJECT_BINARY_DIR}/ZETV4DataAdminConfig.cmake.in
  "@PACKAGE_INIT@\n"
  "include(\"\${CMAKE_CURRENT_LIST_DIR}/ZETV4DataAdminTargets.cmake\")\n"
  "# The code-page tables the library finds by itself (ZETReffilesPath goes first).\n"
  "set_and_check(ZETV4DataAdmin_REFFILES_DIR \"@PACKAGE_ZETV4_INSTALLED_REFFILES@\")\n"
  "check_required_components(ZETV4DataAdmin)\n")
configure_package_config_file(${PROJECT_BINARY_DIR}/ZETV4DataAdminConfig.cmake.in
  ${PROJECT_BINARY_DIR}/ZETV4DataAdminConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/ZETV4DataAdmin
  PATH_VARS ZETV4_INSTALLED_REFFILES)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/ZETV4DataAdminConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/ZETV4DataAdminConfig.cmake ${PROJECT_BINARY_DIR}/ZETV4DataAdminConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/ZETV4DataAdmin)

# The pkg-config file is written when installing, not when configuring, so that
# it names the prefix given to cmake --install --prefix.
configure_file(${CMAKE_CURRENT_LIST_DIR}/WritePkgConfig.cmake.in ${PROJECT_BINARY_DIR}/WritePkgConfig.cmake @ONLY)
install(SCRIPT ${PROJECT_BINARY_DIR}/WritePkgConfig.cmake)
