#!/usr/bin/env bash
# Builds and runs programs against an installed prefix the way a user would:
# C and fixed-form Fortran through pkg-config, C++ through find_package.
#
#   consumer_builds.sh CASE PREFIX WORK
#
# CASE is layout (what the prefix holds), headers (each compiles alone), c,
# fortran, cxx or all. Each program converts a field with the installed
# table files, ZETReffilesPath unset. Compilers come from CC, CXX and FC (cc, c++, gfortran by default),
# cmake from CMAKE; CONSUMER_FLAGS go to every compile and link (the
# sanitizers of a sanitized library); CONSUMER_TOOLCHAIN is the CMake
# toolchain file of a cross build, for the C++ case. A prefix holding
# bin/ZETV4DataAdmin.dll is a Windows one: DLLs in bin/, import libraries in
# lib/, no run paths. Exit 77: a tool the case needs is missing.
set -euo pipefail

case_name=$1
prefix=$(cd "$2" && pwd)
work=$3
here=$(cd "$(dirname "$0")" && pwd)
CC=${CC:-cc}
CXX=${CXX:-c++}
FC=${FC:-gfortran}
CMAKE=${CMAKE:-cmake}
read -r -a flags <<<"${CONSUMER_FLAGS:-}"
windows=false
exe=
if [ -f "$prefix/bin/ZETV4DataAdmin.dll" ]; then windows=true; exe=.exe; fi
rm -rf "$work"
mkdir -p "$work"
cd "$work"

fail() { echo "FAILED: $*" >&2; exit 1; }
skip() { echo "skipped: $*"; exit 77; }
need() { command -v "$1" >/dev/null 2>&1 || skip "no $1 on this machine"; }

# The library's own settings, not the caller's: a Western European session,
# no table path (the library finds its installed folder), no settings.
# CONSUMER_RUNNER runs a program of another processor (a cross build's
# emulator); empty, the program runs as it is. A Windows program finds the
# installed DLLs through WINEPATH (the runner puts its own folders after it).
run_consumer() {
  local path_first=()
  if $windows; then path_first=("WINEPATH=$prefix/bin"); fi
  # shellcheck disable=SC2086
  env -u ZETReffilesPath -u ZETSettingsPath -u LC_ALL -u LC_CTYPE LANG=en_US.UTF-8 "${path_first[@]}" \
    ${CONSUMER_RUNNER:-} "$@"
}

# Where the installed libraries are for the program at run time.
run_path_flags() {
  if ! $windows; then printf '%s\n' "-Wl,-rpath,$libdir"; fi
}

# The installed library folder: lib, lib64 or a multiarch lib/TRIPLET.
installed_libdir() {
  local candidate
  for candidate in "$prefix"/lib*/pkgconfig/ZETV4DataAdmin.pc "$prefix"/lib/*/pkgconfig/ZETV4DataAdmin.pc; do
    if [ -f "$candidate" ]; then dirname "$(dirname "$candidate")"; return; fi
  done
  fail "no ZETV4DataAdmin.pc under $prefix"
}

# pkg-config must name the prefix the package was installed into.
pkg_config_setup() {
  need pkg-config
  local installed
  installed=$(installed_libdir)
  export PKG_CONFIG_PATH="$installed/pkgconfig${PKG_CONFIG_PATH:+:$PKG_CONFIG_PATH}"
  local named
  named=$(pkg-config --variable=prefix ZETV4DataAdmin)
  [ "$(cd "$named" 2>/dev/null && pwd)" = "$prefix" ] || fail "ZETV4DataAdmin.pc names prefix '$named', installed into '$prefix'"
  read -r -a cflags <<<"$(pkg-config --cflags ZETV4DataAdmin)"
  read -r -a libs <<<"$(pkg-config --libs ZETV4DataAdmin)"
  libdir=$(pkg-config --variable=libdir ZETV4DataAdmin)
  local tables
  tables=$(pkg-config --variable=reffilesdir ZETV4DataAdmin)
  [ -f "$tables/NLS/codepage/CPPEUS.codepage" ] || fail "ZETV4DataAdmin.pc's reffilesdir '$tables' holds no tables"
}

check_layout() {
  local include=$prefix/include/ZETV4DataAdmin
  for header in ZETV4DataAdminEntries.h ZETV4DataAdminEntries.fi ZETV4DataAdminVersion.h ZETV4CSInstance.h; do
    [ -f "$include/$header" ] || fail "$header is not installed"
  done
  # The stand-ins' test controls stay out of the default view.
  for header in ZETHostControl.h ZETLegacyModelStore.h; do
    [ ! -e "$include/$header" ] || fail "$header is installed among the library's headers"
    [ -f "$include/testing/$header" ] || fail "$header is not installed under testing/"
  done
  # Only headers of installed libraries: not those of the static helpers.
  [ "$(ls "$include/testing" | tr '\n' ' ')" = "ZETHostControl.h ZETLegacyModelStore.h " ] ||
    fail "testing/ holds $(ls "$include/testing" | tr '\n' ' ')"
  # The stand-ins' names carry no version, so that a real host's own libraries
  # take their place; the library's carries its major version. On Windows
  # the DLLs go to bin/, beside the programs, and their import libraries to lib/.
  if $windows; then
    for library in ZETV4DataAdmin ZETFoundation ZETLegacyRuntime; do
      [ -f "$prefix/bin/$library.dll" ] || fail "$library.dll is not installed in bin/"
      [ -f "$prefix/lib/$library.dll.a" ] || fail "the import library $library.dll.a is not installed in lib/"
    done
  elif command -v readelf >/dev/null 2>&1; then
    local library soname installed
    installed=$(installed_libdir)
    for library in libZETV4DataAdmin.so.1 libZETFoundation.so libZETLegacyRuntime.so; do
      soname=$(readelf -d "$installed/$library" 2>/dev/null | sed -n 's/.*Library soname: \[\(.*\)\].*/\1/p')
      [ "$soname" = "$library" ] || fail "$library has SONAME '$soname'"
    done
  fi
  # Both programs, in bin/.
  for program in v4conv v4tablegen; do
    [ -x "$prefix/bin/$program$exe" ] || fail "$program is not installed in bin/"
  done
  $windows || check_program_linkage
  [ -f "$prefix/share/ZETV4DataAdmin/reffiles/NLS/codepage/CPPEUS.codepage" ] || fail "the table files are not installed"
  [ -f "$prefix/share/ZETV4DataAdmin/reffiles-v4conv/NLS/codepage/CPMS932.codepage" ] ||
    fail "v4conv's own table files are not installed beside reffiles/"
  [ -f "$prefix/share/doc/ZETV4DataAdmin/LICENSE" ] || fail "the licence is not installed"
  # Bash completion and the man page are for the Linux program.
  $windows || [ -f "$prefix/share/bash-completion/completions/v4conv" ] ||
    fail "the bash completion of v4conv is not installed"
  # The man page is made by help2man, where the build machine has it.
  if ! $windows && command -v help2man >/dev/null 2>&1; then
    for program in v4conv v4tablegen; do
      [ -f "$prefix/share/man/man1/$program.1" ] || fail "the man page of $program is not installed"
    done
  fi
  # The table folders hold tables; their READMEs are among the documents.
  [ ! -e "$prefix/share/ZETV4DataAdmin/reffiles/README.md" ] || fail "reffiles/README.md is installed among the tables"
  [ -f "$prefix/share/doc/ZETV4DataAdmin/reffiles.md" ] || fail "the tables' README is not installed as reffiles.md"
  echo "LAYOUT OK"
}

# The installed v4conv takes the library from the shared library, its
# internal operations of version ZETV4DATAADMIN_PRIVATE among them, and holds
# no copy of its own (whose tables and session would be a second set): the
# references are undefined in the program, bound to the versions. It finds
# the library by a run path relative to itself, or by none.
check_program_linkage() {
  command -v readelf >/dev/null 2>&1 || return 0
  local program=$prefix/bin/v4conv dynamic symbols runpath
  dynamic=$(readelf -d "$program")
  grep -q 'Shared library: \[libZETV4DataAdmin\.so\.1\]' <<<"$dynamic" || fail "v4conv does not need libZETV4DataAdmin.so.1"
  symbols=$(readelf --dyn-syms -W "$program")
  for symbol in _Z16LoadForwardOfSeti@ZETV4DATAADMIN_PRIVATE ZETV4LastTableProblem@ZETV4DATAADMIN_1.0; do
    grep -Eq " UND ${symbol}( |\$)" <<<"$symbols" || fail "v4conv does not take ${symbol%@*} from the library as ${symbol#*@}"
  done
  runpath=$(sed -n 's/.*(R[UN]*PATH).*\[\(.*\)\]$/\1/p' <<<"$dynamic")
  case $runpath in
    '' | '$ORIGIN/../'*) ;;
    *) fail "v4conv has the run path '$runpath'" ;;
  esac
}

# Every installed header compiles on its own, in C++ and, for those a C
# caller includes, in C.
check_headers() {
  need "$CXX"
  need "$CC"
  local include=$prefix/include/ZETV4DataAdmin header
  for header in "$include"/*.h "$include"/testing/*.h; do
    printf '#include "%s"\n' "${header#"$include"/}" |
      "$CXX" -std=c++17 -Wall -Wextra -Werror -fsyntax-only -I"$include" -x c++ - ||
      fail "${header#"$include"/} does not compile alone as C++"
  done
  for header in ZETV4DataAdminEntries.h ZETV4DataAdminVersion.h ZETV4DataAdminExport.h; do
    printf '#include "%s"\n' "$header" | "$CC" -std=c99 -Wall -Wextra -Werror -fsyntax-only -I"$include" -x c - ||
      fail "$header does not compile alone as C"
  done
  echo "HEADERS OK"
}

build_c() {
  need "$CC"
  pkg_config_setup
  "$CC" -std=c99 -Wall -Wextra -Werror "${flags[@]}" "${cflags[@]}" "$here/consumer.c" -o c-consumer \
    "${libs[@]}" $(run_path_flags) || fail "the C program does not build"
  run_consumer "./c-consumer$exe" || fail "the C program fails"
}

build_fortran() {
  need "$FC"
  pkg_config_setup
  "$FC" -ffixed-form -fno-underscoring -Wall -Werror "${flags[@]}" "${cflags[@]}" "$here/consumer.f" \
    -o fortran-consumer "${libs[@]}" $(run_path_flags) || fail "the Fortran program does not build"
  run_consumer "./fortran-consumer$exe" || fail "the Fortran program fails"
}

build_cxx() {
  need "$CMAKE"
  need "$CXX"
  # A cross toolchain looks for packages below its own root only: the
  # package folder is named directly there.
  local toolchain=()
  if [ -n "${CONSUMER_TOOLCHAIN:-}" ]; then
    toolchain=("-DCMAKE_TOOLCHAIN_FILE=$CONSUMER_TOOLCHAIN" "-DZETV4DataAdmin_DIR=$(installed_libdir)/cmake/ZETV4DataAdmin")
  fi
  "$CMAKE" -S "$here/cxx" -B cxx "${toolchain[@]}" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CXX_COMPILER="$(command -v "$CXX")" \
    -DCMAKE_CXX_FLAGS="${CONSUMER_FLAGS:-} -Wall -Wextra -Werror" -DCMAKE_EXE_LINKER_FLAGS="${CONSUMER_FLAGS:-}" \
    >cxx-configure.log 2>&1 || { cat cxx-configure.log; fail "find_package(ZETV4DataAdmin) fails"; }
  "$CMAKE" --build cxx >cxx-build.log 2>&1 || { cat cxx-build.log; fail "the C++ program does not build"; }
  run_consumer "./cxx/consumer$exe" || fail "the C++ program fails"
}

case $case_name in
  layout) check_layout ;;
  headers) check_headers ;;
  c) build_c ;;
  fortran) build_fortran ;;
  cxx) build_cxx ;;
  all) check_layout; check_headers; (build_c); (build_fortran); (build_cxx) ;;
  *) fail "unknown case $case_name" ;;
esac
