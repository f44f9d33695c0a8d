#!/usr/bin/env bash
# Builds the project of subdirectory/, which takes the library in from its
# source tree by add_subdirectory, and runs its program with ZETReffilesPath
# unset: the library of that build tree finds the source tree's table files.
#
#   subdirectory_build.sh SOURCE WORK
#
# The compiler comes from CXX (c++ by default), cmake from CMAKE, the build's
# parallel jobs from JOBS (4); CONSUMER_TOOLCHAIN is the CMake toolchain file
# of a cross build and CONSUMER_RUNNER its emulator, as for consumer_builds.sh.
set -euo pipefail

source_dir=$(cd "$1" && pwd)
work=$2
here=$(cd "$(dirname "$0")" && pwd)
CXX=${CXX:-c++}
CMAKE=${CMAKE:-cmake}
fail() { echo "FAILED: $*" >&2; exit 1; }
rm -rf "$work"
mkdir -p "$work"
cd "$work"

toolchain=()
if [ -n "${CONSUMER_TOOLCHAIN:-}" ]; then toolchain=("-DCMAKE_TOOLCHAIN_FILE=$CONSUMER_TOOLCHAIN"); fi
"$CMAKE" -S "$here/subdirectory" -B build "${toolchain[@]}" -DZETV4_SOURCE="$source_dir" \
  -DCMAKE_CXX_COMPILER="$(command -v "$CXX")" -DCMAKE_BUILD_TYPE=Release \
  >configure.log 2>&1 || { cat configure.log; fail "the project does not configure"; }
"$CMAKE" --build build -j "${JOBS:-4}" >build.log 2>&1 || { tail -50 build.log; fail "the project does not build"; }

# A Windows program finds the DLLs through WINEPATH, as the runner sets it.
program=build/consumer
path_first=()
if [ -f build/consumer.exe ]; then
  program=build/consumer.exe
  path_first=("WINEPATH=$(cat build/library-folder.txt)")
fi
# shellcheck disable=SC2086
env -u ZETReffilesPath -u ZETSettingsPath "${path_first[@]}" ${CONSUMER_RUNNER:-} "$program" ||
  fail "the program fails"
