# Cross build for 64-bit ARM Linux with Debian's cross compilers
# (crossbuild-essential-arm64); programs and tests run under qemu-user with
# the multiarch run-time libraries of the target (libc6:arm64,
# libstdc++6:arm64), which also bring glibc's iconv modules.
#   cmake -S . -B build-aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
find_program(ZETV4_AARCH64_FORTRAN aarch64-linux-gnu-gfortran)
if(ZETV4_AARCH64_FORTRAN)
  set(CMAKE_Fortran_COMPILER ${ZETV4_AARCH64_FORTRAN})
endif()
# The target's libraries are found where multiarch puts them; nothing of the
# host's is taken for the target's.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /usr/lib/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The loader and libraries of the target come from the multiarch folders
# (/lib/ld-linux-aarch64.so.1, /usr/lib/aarch64-linux-gnu), where qemu-user
# finds them as the host's own paths.
find_program(ZETV4_QEMU_AARCH64 qemu-aarch64)
if(ZETV4_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZETV4_QEMU_AARCH64})
endif()
