# Cross build for 64-bit Windows with Debian's MinGW-w64 compilers (the posix
# thread model, g++-mingw-w64-x86-64-posix: std::thread and std::mutex need
# it); programs and tests run under wine64.
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/x86_64-w64-mingw32.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
# The Fortran calling-convention check, when gfortran-mingw-w64-x86-64-posix is there.
find_program(ZETV4_MINGW_FORTRAN x86_64-w64-mingw32-gfortran-posix)
if(ZETV4_MINGW_FORTRAN)
  set(CMAKE_Fortran_COMPILER ${ZETV4_MINGW_FORTRAN})
endif()
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Wine runs every program through a runner script of the build's own: its
# WINEPATH names the MinGW run-time DLLs (libstdc++, libgcc, winpthread) and
# its WINEPREFIX is a folder of the build, so that no user's Wine setup is
# touched or needed. The build directory is known only once CMake has
# started, hence the script is written here, at the first configure.
find_program(ZETV4_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(NOT ZETV4_WINE)
  find_program(ZETV4_WINE NAMES wine64 wine)
endif()
if(ZETV4_WINE AND CMAKE_BINARY_DIR)
  set(ZETV4_WINE_RUNNER ${CMAKE_BINARY_DIR}/wine-run)
  if(NOT EXISTS ${ZETV4_WINE_RUNNER})
    file(WRITE ${ZETV4_WINE_RUNNER}.in
      "#!/bin/sh\n"
      "# Runs a Windows program of this build under Wine (written by the toolchain file).\n"
      "export WINEPREFIX=\"${CMAKE_BINARY_DIR}/wineprefix\"\n"
      "# A WINEPATH given by the caller comes first (an installed prefix's bin/).\n"
      "export WINEPATH=\"\${WINEPATH:+\$WINEPATH;}${CMAKE_BINARY_DIR}/bin;/usr/lib/gcc/x86_64-w64-mingw32/12-posix;/usr/x86_64-w64-mingw32/lib\"\n"
      "export WINEDEBUG=\"\${WINEDEBUG:--all}\"\n"
      "export WINEDLLOVERRIDES=\"\${WINEDLLOVERRIDES:-mscoree,mshtml=}\"\n"
      "# Wine maps the shared user data at a fixed address; now and then address\n"
      "# space randomisation has put something there first and the program fails\n"
      "# before it starts (\"failed to map the shared user data\"): none for Wine.\n"
      "if command -v setarch >/dev/null 2>&1; then\n"
      "  exec setarch \"$(uname -m)\" -R \"${ZETV4_WINE}\" \"$@\"\n"
      "fi\n"
      "exec \"${ZETV4_WINE}\" \"$@\"\n")
    file(COPY_FILE ${ZETV4_WINE_RUNNER}.in ${ZETV4_WINE_RUNNER})
    file(CHMOD ${ZETV4_WINE_RUNNER} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
      WORLD_READ WORLD_EXECUTE)
    file(REMOVE ${ZETV4_WINE_RUNNER}.in)
  endif()
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZETV4_WINE_RUNNER})
endif()
