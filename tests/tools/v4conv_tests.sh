#!/usr/bin/env bash
# Cases of v4conv as a user runs it. Usage: v4conv_tests.sh CASE V4CONV SOURCE_DIR WORK_DIR
set -u
case_name=$1 v4conv=$2 source=$3 work=$4
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
examples=$source/examples
unset ZETReffilesPath ZETSettingsPath
export LANG=C.UTF-8 LC_ALL=
# The Windows program (V4CONV_WINDOWS=1) runs under Wine.
windows=${V4CONV_WINDOWS:-}
# The table files the build tree's program finds beside it (Wine names the
# program's folder by its drive, Z: for /).
shipped=${windows:+Z:}${V4CONV_BUILD_DIR:-}/bin/../share/ZETV4DataAdmin/reffiles

fail() { echo "FAIL: $*" >&2; exit 1; }
# run EXPECTED_STATUS COMMAND...: runs it with stdout in out, stderr in err.
# (Wine, without the system's locales, takes the locale from LC_ALL alone:
# a case's LANG is handed on as LC_ALL.)
run() {
  local expected=$1; shift
  if [ -n "$windows" ]; then LC_ALL=$LANG "$@" >out 2>err; else "$@" >out 2>err; fi
  local status=$?
  [ "$status" -eq "$expected" ] || { cat err >&2; fail "'$*' exited $status, expected $expected"; }
}
expect_err() { grep -q -- "$1" err || { cat err >&2; fail "stderr lacks '$1'"; }; }
expect_out() { grep -q -- "$1" out || { cat out >&2; fail "stdout lacks '$1'"; }; }
hex() { od -An -tx1 -v "$1" | tr -d ' \n'; }
# A case that rests on a POSIX notion Windows lacks.
skip_on_windows() { if [ -n "$windows" ]; then echo "skipped: $*"; exit 77; fi; }
# The paths of a listing with / for the \ that the Windows program writes.
with_slashes() { if [ -n "$windows" ]; then tr '\\' / < out > out.slashes && mv out.slashes out; fi; }
# The same for the messages, which name files as the system does.
err_with_slashes() { if [ -n "$windows" ]; then tr '\\' / < err > err.slashes && mv err.slashes err; fi; }
# holds_output PID [NAME]: the run has its staged output file of NAME
# (default out.txt) in the work directory open: one without a name
# ("#INODE (deleted)") or a temporary one beside NAME.
holds_output() {
  local name=${2:-out.txt} fd
  for fd in /proc/$1/fd/*; do
    case $(readlink "$fd") in "$work/#"*|"$work/$name".??????|"$work/.v4conv".??????) return 0 ;; esac
  done
  return 1
}

case $case_name in
help)
  run 0 "$v4conv" --help; expect_out "Usage: v4conv COMMAND"
  # Each command's help has examples, the exit statuses and what becomes of
  # what a set or format cannot hold.
  for command in "" sets decode encode reals records; do
    run 0 "$v4conv" $command --help; expect_out "Usage: v4conv ${command:-COMMAND}"
    expect_out "^Examples:"; expect_out "^  v4conv ${command:-decode} "
    # --strict is named where the command takes it.
    case $command in
      sets | reals) statuses="Exit status: 0 success, 1 a data, I/O or table error, 2 a usage error" ;;
      *) statuses="Exit status: 0 success (replacements allowed unless --strict is given), 1 a.data, I/O or table error, 2 a usage error" ;;
    esac
    grep -qz "$statuses" out || fail "'v4conv $command --help' lacks the exit statuses"
    if [ -n "$command" ]; then
      cp out help.txt
      run 0 "$v4conv" help "$command"
      cmp out help.txt || fail "'v4conv help $command' is not 'v4conv $command --help'"
    fi
  done
  run 2 "$v4conv" help nonsense; expect_err "no command 'nonsense' to describe"
  for command in "" decode encode; do
    "$v4conv" $command --help | tr '\n' ' ' | grep -q "cannot hold.*LOW LINE\|LOW LINE.*cannot hold\|cannot convert: each reads as one LOW LINE" ||
      fail "'v4conv $command --help' does not say what becomes of characters a set cannot hold"
  done
  run 0 "$v4conv" reals --help; expect_out "cannot hold are replaced"
  run 2 "$v4conv" frobnicate; expect_err "unknown command 'frobnicate'"
  run 2 "$v4conv" decode --set 20 --bogus; expect_err "unknown option --bogus"
  ;;
version)
  # The library's version, from the top-level project, for the program and each command.
  version=$(sed -n 's/^project(ZETV4DataAdmin VERSION \([0-9.]*\) .*/\1/p' "$source/CMakeLists.txt")
  [ -n "$version" ] || fail "no project version in CMakeLists.txt"
  # Then the kernel family in use: the processor's widest, or what ZETV4_ISA holds it to.
  for command in "" sets decode encode reals; do
    run 0 "$v4conv" $command --version
    [ "$(head -n 1 out)" = "v4conv (ZETV4DataAdmin) $version" ] || fail "'v4conv $command --version' printed '$(cat out)'"
    grep -qxE 'kernels: (scalar|avx2|avx512|neon)' out || fail "'v4conv $command --version' names no kernel family: '$(cat out)'"
  done
  ZETV4_ISA=scalar run 0 "$v4conv" --version
  grep -qx 'kernels: scalar' out || fail "ZETV4_ISA=scalar gives '$(cat out)'"
  ZETV4_ISA=no-such-family run 0 "$v4conv" --version
  family=$(sed -n 's/^kernels: //p' out)
  ZETV4_ISA= run 0 "$v4conv" --version
  [ "$(sed -n 's/^kernels: //p' out)" = "$family" ] || fail "an unknown ZETV4_ISA does not leave the processor's choice"
  run 2 "$v4conv" decode --version=1; expect_err "option --version takes no value"
  ;;
exit_codes)
  # 0 success, 1 a data, I/O or table error, 2 a usage error; write errors
  # on listings and help are reported.
  printf 'A' > a.bin; printf 'A漢B' > text.utf8
  for usage in "decode --set" "decode --set 20 --record-length 0" "decode --set 20 --to latin1" \
               "decode --set 20 --quiet=yes a.bin" "encode" "reals --from ibm --to ieee --width 2" "sets extra" \
               "encode --set 20 --strict=yes"; do
    run 2 "$v4conv" $usage
  done
  run 0 "$v4conv" encode --set 20 text.utf8
  run 1 "$v4conv" encode --set 20 --strict -o strict.bin text.utf8
  expect_err "the character U+6F22 at byte offset 1 is not in set 20 (EBCDIC-PV-US) (--strict)"
  [ ! -e strict.bin ] || fail "a strict run that failed left its output"
  run 0 "$v4conv" --help; expect_out "2 a usage error"
  for listing in "sets" "--help" "decode --help"; do
    "$v4conv" $listing >/dev/full 2>err; status=$?
    [ "$status" = 1 ] || fail "'$listing' into a full device exited $status"; expect_err "cannot write standard output"
  done
  ;;
sets)
  run 0 "$v4conv" sets; with_slashes
  # The build tree's copy of the table files, where an installation has them.
  expect_out "reference path: $shipped"
  grep -q "^  20  EBCDIC-PV-US .* CPPEUS .*reffiles/NLS/codepage/CPPEUS.codepage$" out || fail "set 20 not listed with its file"
  grep -q "^  41  EBCDIC-882 .* CPIE882 .*not found$" out || fail "set 41 should say its file is not found"
  expect_out "stands for set 20 (EBCDIC-PV-US)"
  ;;
sets_missing_path)
  mkdir -p empty
  ZETReffilesPath="$work/empty" run 0 "$v4conv" sets
  grep -q "CPPEUS .*not found$" out || fail "with an empty path CPPEUS is not found"
  ;;
sets_by_name)
  # A set by number, catalogue name or alias converts the same, in any case.
  for name in 20 EBCDIC-PV-US ibm037 CP037; do
    run 0 "$v4conv" decode --set "$name" --record-length 40 "$examples/parts-ebcdic-us.dat"
    head -1 out | grep -q "^PART-0001 STEEL BRACKET" || fail "--set $name decodes as '$(head -1 out)'"
  done
  for name in 80 euc-kr EUCKR; do
    run 0 "$v4conv" decode --set "$name" "$examples/korean-euckr.txt"
    [ "$(cat out)" = "부품 목록: 볼트와 너트 123개" ] || fail "--set $name decodes as '$(cat out)'"
  done
  printf 'ｱ漢' > ja.utf8
  for name in Shift_JIS windows-31j IBM932; do
    run 0 "$v4conv" encode --set "$name" ja.utf8
    [ "$(hex out)" = b18abf ] || fail "--set $name encodes as $(hex out)"
  done
  run 2 "$v4conv" encode --set EUC ja.utf8; expect_err "unknown set 'EUC'"
  ;;
added_sets)
  # v4conv's own tables: Windows text as Windows has it, not as IBM-943 (which
  # rotates 0x1A and leaves 0x80, 0xA0, 0xFD-0xFF unmapped); more EBCDIC pages.
  printf '\x1a\x80\xa0\xfd\xfe\xff\x82\xa0' | run 0 "$v4conv" decode --set cp932
  [ "$(hex out)" = 1ac280efa3b0efa3b1efa3b2efa3b3e38182 ] || fail "cp932 decodes as $(hex out)"
  printf '\x1a' | run 0 "$v4conv" decode --set IBM943
  [ "$(hex out)" = 1c ] || fail "IBM943 no longer rotates 0x1A: $(hex out)"
  printf '\x1a\xc2\x80\xef\xa3\xb0\xef\xa3\xb3\xe3\x81\x82¢£¬～' | run 0 "$v4conv" encode --set MS_Kanji
  [ "$(hex out)" = 1a80a0ff82a08191819281ca8160 ] || fail "windows-31j encodes as $(hex out)"
  # IBM-1047: the host's UNIX page ([ ] at AD BD, LF at 25); the euro pages.
  printf '[a]\n' | run 0 "$v4conv" encode --set IBM1047
  [ "$(hex out)" = ad81bd25 ] || fail "IBM1047 encodes as $(hex out)"
  printf '[a]\n' | run 0 "$v4conv" encode --set cp500
  [ "$(hex out)" = 4a815a25 ] || fail "cp500 encodes as $(hex out)"
  for page in 1140 1141 1148; do
    printf '€' | run 0 "$v4conv" encode --set "IBM0$page"
    [ "$(hex out)" = 9f ] || fail "IBM0$page encodes the euro as $(hex out)"
    mv out euro.bin
    run 0 "$v4conv" decode --set "cp$page" euro.bin
    [ "$(cat out)" = € ] || fail "cp$page decodes 9F as '$(cat out)'"
  done
  # Records and fields take them as they take a catalogued set.
  printf 'PART' | run 0 "$v4conv" encode --set IBM-1047 --record-length 6
  [ "$(hex out)" = d7c1d9e34040 ] || fail "IBM-1047 records encode as $(hex out)"
  # The listing: one set by name, number '-', its file in v4conv's folder.
  run 0 "$v4conv" sets windows-31j; with_slashes
  grep -q "^   -  windows-31j    double ASCII        0  CPMS932   $shipped-v4conv/NLS/codepage/CPMS932.codepage" out ||
    fail "sets windows-31j: $(cat out)"
  grep -q "Windows-31J (Windows code page 932)" out || fail "sets windows-31j does not say what it is"
  run 0 "$v4conv" sets Shift_JIS
  grep -q "^  33  IBM-932 " out || fail "sets Shift_JIS: $(cat out)"
  grep -q "IBM-943: IBM's Shift-JIS, 0x1A 0x1C 0x7F rotated" out || fail "set 33 does not say it rotates"
  [ "$(grep -c '^ *[-0-9]' out)" = 1 ] || fail "sets NAME lists more than one set"
  run 0 "$v4conv" sets --tsv; with_slashes
  grep -q "^-	IBM-1047	single	EBCDIC	0	CPIE1047	$shipped-v4conv/NLS/codepage/CPIE1047.codepage	IBM1047,cp1047$" out ||
    fail "IBM-1047's tsv row: $(grep IBM-1047 out)"
  printf 'ABCD' > a.bin
  run 2 "$v4conv" decode --set cp932 --to session --record-length 4 a.bin; expect_err "needs a catalogued set"
  ;;
sets_tsv)
  # The listing names the aliases; --tsv gives one row of eight tab-separated
  # columns per set under a header.
  run 0 "$v4conv" sets
  grep -A1 "^  47  EBCDIC-KJI " out | grep -q "also: IBM930, cp930" || fail "set 47's aliases are not listed"
  run 0 "$v4conv" sets --tsv; with_slashes
  [ "$(head -1 out)" = "$(printf 'set\tname\ttype\tbase\tpartner\tfile\tfound at\taliases')" ] || fail "tsv header: $(head -1 out)"
  awk -F'\t' 'NF != 8 { exit 1 }' out || fail "a tsv row lacks a column"
  grep -q "^33	IBM-932	double	ASCII	31	CPIA932	$shipped/NLS/codepage/CPIA932.codepage	IBM932,.*Shift_JIS" out ||
    fail "set 33's tsv row: $(grep '^33' out)"
  grep -q "^120	UCS_2	UCS-2	ISO	0		no table file	$" out || fail "set 120's tsv row: $(grep '^120' out)"
  ;;
own_file_sets)
  # Sets 34 and 35 have no single-byte partner: their own table files, which
  # hold their single-byte codes too, convert both ways.
  printf 'AB漢字Cｱ' > ja.utf8; printf 'A부품B' > ko.utf8
  for spec in "34 IBM930 ja" "35 IBM933 ko"; do
    set -- $spec
    iconv -f UTF-8 -t "$2" "$3.utf8" > "$3.ebc" || fail "iconv cannot make $2 text"
    run 0 "$v4conv" encode --set "$1" "$3.utf8"
    cmp out "$3.ebc" || fail "set $1 encodes as $(hex out)"
    run 0 "$v4conv" decode --set "$1" "$3.ebc"
    cmp out "$3.utf8" || fail "set $1 decodes as '$(cat out)'"
  done
  # The library's field conversion takes them through their own files too.
  iconv -f UTF-8 -t CP932 ja.utf8 > ja.sjis && printf '\n' >> ja.sjis
  LANG=ja_JP.UTF-8 run 0 "$v4conv" decode --set 34 --record-length "$(stat -c %s ja.ebc)" --to session ja.ebc
  cmp out ja.sjis || fail "set 34 records decode to session text as $(hex out)"
  ;;
decode_records)
  run 0 "$v4conv" decode --set 20 --record-length 40 "$examples/parts-ebcdic-us.dat"
  printf '%s\n' "PART-0001 STEEL BRACKET, 40 x 40 mm" "PART-0002 Bolt M8 x 30 (DIN 933)" \
    "PART-0003 Washer 8.4 mm; qty: 250" 'NOTE: price $12.50 @ 10% off!' > expected
  cmp out expected || fail "records decode differently"
  ;;
decode_japanese)
  run 0 "$v4conv" decode --set 47 "$examples/japanese-ibm930.txt"
  [ "$(cat out)" = "部品表 ABC-123 ボルト 日本語のテキスト" ] || fail "Japanese text decodes as '$(cat out)'"
  ;;
decode_korean)
  run 0 "$v4conv" decode --set 80 "$examples/korean-euckr.txt"
  [ "$(cat out)" = "부품 목록: 볼트와 너트 123개" ] || fail "Korean text decodes as '$(cat out)'"
  ;;
decode_session)
  # A Western European session: session text is Windows-1252.
  LANG=de_DE.UTF-8 run 0 "$v4conv" decode --set 20 --record-length 40 --to session "$examples/parts-ebcdic-us.dat"
  head -1 out | grep -q "^PART-0001 STEEL BRACKET, 40 x 40 mm$" || fail "session text differs"
  printf 'caf\xe9' | iconv -f WINDOWS-1252 -t IBM037 > cafe.ebc
  LANG=fr_FR.UTF-8 run 0 "$v4conv" decode --set 20 --to session cafe.ebc
  [ "$(hex out)" = "636166e9" ] || fail "é should be 0xE9 in Windows-1252 session text, got $(hex out)"
  ;;
decode_by_file)
  printf 'abc\x00def' > text.asc
  run 0 "$v4conv" decode --file CPPAUS text.asc
  [ "$(hex out)" = "61626300646566" ] || fail "0 bytes separate sub-strings and are kept, got $(hex out)"
  run 2 "$v4conv" decode --file cppaus text.asc; expect_err "unknown table file 'cppaus'"
  ;;
decode_large_chunks)
  # Texts longer than a read chunk, with and without long double-byte runs,
  # come through whole: chunks are cut where no character or shift state is split.
  for i in $(seq 1 40000); do printf '日本語テキストABC%d ' "$i"; done > ja.utf8
  for i in $(seq 1 200000); do printf '漢'; done >> ja.utf8
  for i in $(seq 1 60000); do printf '부품 목록%d ' "$i"; done > ko.utf8
  for spec in "47 IBM930 ja" "33 IBM932 ja" "80 EUC-KR ko"; do
    set -- $spec
    iconv -f UTF-8 -t "$2" "$3.utf8" > "$3.$1" || fail "iconv cannot make $2 text"
    run 0 "$v4conv" decode --set "$1" -o "$3.$1.utf8" "$3.$1"
    cmp "$3.$1.utf8" "$3.utf8" || fail "set $1: a long text does not decode whole"
    run 0 "$v4conv" encode --set "$1" -o "$3.$1.back" "$3.utf8"
    cmp "$3.$1.back" "$3.$1" || fail "set $1: a long text does not encode back to the same bytes"
  done
  ;;
decode_long_double_byte_runs)
  # Chunks with few or no bytes that end a character on their own: pure
  # EUC-KR hangul, EUC-JP half-width katakana (single shift 2), and a
  # JIS X 0212 code (single shift 3) before a long run of pairs.
  many() { head -c "$1" /dev/zero | tr '\0' 'x' | sed "s/x/$2/g"; }
  many 700000 부 > ko.utf8; many 700000 ｱ > kana.utf8; many 700000 漢 > kanji.utf8
  for spec in "80 EUC-KR ko" "83 EUC-JP kana"; do
    set -- $spec
    iconv -f UTF-8 -t "$2" "$3.utf8" > "$3.$1" || fail "iconv cannot make $2 text"
    run 0 "$v4conv" decode --set "$1" "$3.$1"
    cmp out "$3.utf8" || fail "set $1: a text without single-byte characters does not decode whole"
  done
  { printf '\x8f\xb0\xa1'; iconv -f UTF-8 -t EUC-JP kanji.utf8; } > ss3.83
  run 0 "$v4conv" decode --set 83 ss3.83
  { printf '_'; cat kanji.utf8; } | cmp - out || fail "a code of three bytes before a long run of pairs moves the cut"
  ;;
decode_replacements)
  # Codes the set cannot convert read as LOW LINE, counted with the offset of
  # the first; the set's own LOW LINE is no replacement.
  printf 'A_B' > own.646
  run 0 "$v4conv" decode --set 59 own.646; [ "$(cat out)" = A_B ] && [ ! -s err ] || fail "an own LOW LINE: '$(cat out)', '$(cat err)'"
  for spec in "59 41804281 A_B_ 1 2" "47 c10e4595fefe0fc2 A部_B 4 1" "80 41b0a1ffa142 A가__B 3 2" "33 4181ad42 A_B 1 1"; do
    set -- $spec
    printf "$(echo "$2" | sed 's/../\\x&/g')" > text.bin
    run 0 "$v4conv" decode --set "$1" text.bin
    [ "$(cat out)" = "$3" ] || fail "set $1 decodes $2 as '$(cat out)'"
    expect_err "$5 codes\? without a character in set $1 (.*) replaced by LOW LINE, the first at byte offset $4$"
  done
  # Past the first read chunk, and in the records of session text, where a
  # double-byte session keeps its single bytes to ISO 646.
  { head -c 1500000 /dev/zero | tr '\0' 'A'; printf '\x80'; } > long.646
  run 0 "$v4conv" decode --set 59 -o long.txt long.646; expect_err "the first at byte offset 1500000$"
  printf '\xc1\xc2\x9f\xc3' > sign.ebc   # U+00A4 in IBM-037
  LANG=ja_JP.UTF-8 run 0 "$v4conv" decode --set 20 --record-length 4 --to session sign.ebc
  [ "$(cat out)" = "AB_C" ] || fail "a Japanese session's record reads '$(cat out)'"
  expect_err "1 code of set 20 (EBCDIC-PV-US) replaced by LOW LINE (the set cannot convert them, or the session's single bytes keep to ISO 646), the first at byte offset 2$"
  printf 'Zürich 東京' > text.utf8
  run 0 "$v4conv" encode --set 20 text.utf8; expect_err "2 characters not in set 20 (EBCDIC-PV-US) replaced, the first at byte offset 8$"
  ;;
strict_runs)
  # --strict: a replacement or a character the output cannot carry is an
  # error at its offset; no output file is left, an existing one is kept.
  printf 'A\x80B' > text.646; printf 'A€' > euro.utf8; printf '\xc1\x9f\xc2' > sign.ebc
  echo kept > existing.txt
  for out in new.txt existing.txt; do
    run 1 "$v4conv" decode --set 59 --strict -o $out text.646
    expect_err "the code at byte offset 1 has no character in set 59 (ISO646) (--strict)"
    run 1 "$v4conv" encode --set 20 --strict -o $out euro.utf8
    expect_err "the character U+20AC at byte offset 1 is not in set 20 (EBCDIC-PV-US) (--strict)"
  done
  [ ! -e new.txt ] && [ "$(cat existing.txt)" = kept ] || fail "a strict run that failed changed its output"
  [ -z "$(ls -A | grep '\.txt\.')" ] || fail "temporary files left: $(ls -A)"
  # Session text that cannot hold a character, and the ISO 646 single bytes
  # of a double-byte session's records.
  LANG=de_DE.UTF-8 run 0 "$v4conv" decode --set 20 --strict --to session sign.ebc
  LANG=ja_JP.UTF-8 run 1 "$v4conv" decode --set 20 --strict --to session sign.ebc
  expect_err "the character U+00A4 at byte offset 1 has no code in the session's code page (--strict)"
  LANG=ja_JP.UTF-8 run 1 "$v4conv" decode --set 20 --strict --record-length 3 --to session sign.ebc
  expect_err "the character U+00A4 at byte offset 1 becomes LOW LINE in session text"
  printf '\xc1\x0e\xfe\xfe\x0f' > pair.ebc
  run 1 "$v4conv" decode --set 47 --strict --record-length 5 pair.ebc; expect_err "the code at byte offset 2 has no character"
  ;;
iconv_form)
  # iconv's options at the top level: the decode or encode of the set named,
  # every spelling of the options iconv takes.
  printf '\xc1\xc2\x25' > ab.ebc; printf 'AB€\n' > ab.utf8
  run 0 "$v4conv" decode --set IBM037 ab.ebc; mv out decoded
  run 0 "$v4conv" encode --set IBM037 ab.utf8; mv out encoded; mv err encoded.err
  for form in "-f IBM037 -t UTF-8" "-fIBM037 -tUTF-8" "--from-code=cp037 --to-code=utf-8" "--from-code 20 --to-code utf8"; do
    run 0 "$v4conv" $form ab.ebc; cmp out decoded || fail "'$form' decodes as $(hex out)"
  done
  for form in "-f UTF-8 -t IBM037" "-t ibm037 -f utf-8"; do
    run 0 "$v4conv" $form ab.utf8; cmp out encoded || fail "'$form' encodes as $(hex out)"
    cmp err encoded.err || fail "'$form' does not count as encode counts: $(cat err)"
  done
  # -c leaves out what cannot be converted (still counted); -s says nothing.
  run 0 "$v4conv" -c -f UTF-8 -t IBM037 ab.utf8; [ "$(hex out)" = c1c225 ] || fail "-c encodes as $(hex out)"
  expect_err "1 character not in"
  run 0 "$v4conv" -cs -f UTF-8 -t IBM037 ab.utf8; [ ! -s err ] || fail "-s still says '$(cat err)'"
  # The output file in each of iconv's spellings; standard input.
  for form in "-o a.out" "-oa.out" "--output=a.out" "--output a.out"; do
    rm -f a.out
    run 0 "$v4conv" -f IBM037 -t UTF-16LE $form ab.ebc
    [ "$(hex a.out)" = 410042000a00 ] || fail "'$form' writes $(hex a.out)"
  done
  run 0 "$v4conv" -f IBM037 -t UTF-8 < ab.ebc; cmp out decoded || fail "standard input decodes as $(hex out)"
  run 0 "$v4conv" -f UTF-16BE -t cp1047 -- - < /dev/null
  run 0 "$v4conv" -l; grep -q "^  47  EBCDIC-KJI" out || fail "-l does not list the sets"
  run 0 "$v4conv" --list; grep -q "IBM-1047" out || fail "--list does not list v4conv's own sets"
  run 0 "$v4conv" -f --help; expect_out "iconv's form"
  # Refused, with the reason.
  run 2 "$v4conv" -f IBM037 ab.ebc; expect_err "give both -f FROM and -t TO"
  run 2 "$v4conv" -f IBM037 -t EUC-JP ab.ebc; expect_err "one of -f and -t must be a legacy set and the other UTF-8"
  run 2 "$v4conv" -f UTF-8 -t UTF-16LE ab.utf8; expect_err "one of -f and -t must be a legacy set"
  run 2 "$v4conv" -f EBCDIC-PV-UX -t UTF-8 ab.ebc; expect_err "-f: unknown encoding 'EBCDIC-PV-UX'"
  run 2 "$v4conv" -f IBM037 -t UTF-8 -f IBM037 ab.ebc; expect_err "option -f is given more than once"
  run 2 "$v4conv" -f IBM037 -t UTF-8 --outptu=x ab.ebc; expect_err "unknown option --outptu (did you mean '--output'?)"
  run 2 "$v4conv" -x; expect_err "unknown option -x (see"
  run 2 "$v4conv" -f IBM037 -t; expect_err "option -t needs a value"
  run 2 "$v4conv" -l ab.ebc; expect_err "-l takes no other options or inputs"
  # Commands and options mistyped get a guess.
  run 2 "$v4conv" decod; expect_err "unknown command 'decod' (did you mean 'decode'?)"
  run 2 "$v4conv" help recrods; expect_err "no command 'recrods' to describe (did you mean 'records'?)"
  run 2 "$v4conv" decode --stirct --set 20 ab.ebc; expect_err "unknown option --stirct (did you mean '--strict'?)"
  ;;
several_inputs)
  # Inputs are read one after the other into one output, as iconv reads
  # them; each starts anew, and messages name the input they are about.
  printf '\xc1\x0e\x45\x95' > open.ebc; printf '\xc2\xc3' > plain.ebc   # the first ends shifted out
  run 0 "$v4conv" decode --set 47 open.ebc plain.ebc; [ "$(cat out)" = "A部BC" ] || fail "two inputs decode as '$(cat out)'"
  run 0 "$v4conv" decode --set 47 open.ebc - plain.ebc < plain.ebc; [ "$(cat out)" = "A部BCBC" ] || fail "with standard input: '$(cat out)'"
  printf '\xc1\x0f\xc2' > bad.ebc
  run 1 "$v4conv" decode --strict --set 47 -o out.txt plain.ebc bad.ebc; expect_err "the byte at offset 1 of bad.ebc does not convert"
  [ ! -e out.txt ] || fail "a failed run of several inputs left its output"
  run 1 "$v4conv" decode --set 47 plain.ebc missing.ebc; expect_err "cannot open missing.ebc"
  printf 'AB' > a.646; printf 'C\x80D' > b.646
  run 0 "$v4conv" decode --set 59 a.646 b.646; expect_err "the first at byte offset 1 of b.646$"
  head -c 40 /dev/zero | tr '\0' '\100' > r40.dat; head -c 41 /dev/zero | tr '\0' '\100' > r41.dat
  run 1 "$v4conv" decode --set 20 --record-length 40 r40.dat r41.dat; expect_err "the length of r41.dat (41 bytes) is not a multiple"
  # Encode: a byte-order mark starting an input is dropped, a double-byte run
  # ends with its input, and lines are counted per input.
  printf '\xef\xbb\xbfA漢' > a.utf8; printf '\xef\xbb\xbf漢B' > b.utf8
  run 0 "$v4conv" encode --set 47 a.utf8 b.utf8
  [ "$(hex out)" = "$(printf 'A漢漢B' | iconv -t IBM930 | od -An -tx1 -v | tr -d ' \n' | sed 's/0f0e//')" ] && false
  [ "$(hex out)" = "c10e4f580f0e4f580fc2" ] || fail "two inputs with marks encode as $(hex out)"
  printf 'AB\n' > short.utf8; printf 'ABCDE\n' > long.utf8
  run 1 "$v4conv" encode --set 20 --record-length 4 short.utf8 long.utf8; expect_err "line 1 of long.utf8 needs 5 bytes"
  # Reals of several inputs, one of a length that is no multiple of the width.
  printf '\x41\x10\x00\x00' > one.ibm; printf '\xc1\x10\x00\x00\x00' > odd.ibm
  run 0 "$v4conv" reals --from ibm --to ieee --width 4 one.ibm one.ibm
  [ "$(hex out)" = 3f8000003f800000 ] || fail "two real inputs give $(hex out)"
  run 1 "$v4conv" reals --from ibm --to ieee --width 4 one.ibm odd.ibm; expect_err "the length of odd.ibm (5 bytes)"
  ;;
quiet_and_progress)
  # --quiet leaves standard error to errors; --progress draws the progress
  # line also for a small input or a pipe and when standard error is a file.
  printf 'A漢B' > text.utf8; printf '\x41\x10\x00\x00' > one.ibm
  run 0 "$v4conv" encode --set 20 --quiet text.utf8; [ ! -s err ] || fail "--quiet encode wrote '$(cat err)'"
  run 0 "$v4conv" reals --from ibm --to ieee --width 4 --quiet one.ibm; [ ! -s err ] || fail "--quiet reals wrote '$(cat err)'"
  run 1 "$v4conv" encode --set 20 --quiet --strict text.utf8; expect_err "is not in set 20"
  run 0 "$v4conv" decode --set 20 --progress one.ibm; expect_err "100% of 1 KiB"
  cat one.ibm | run 0 "$v4conv" decode --set 20 --progress; expect_err "0 MiB read"
  run 0 "$v4conv" decode --set 20 one.ibm; [ ! -s err ] || fail "a small run drew a progress line: '$(cat err)'"
  ;;
utf16_text)
  # UTF-16 in either byte order, both ways; records as UTF-16 lines.
  for order in LE BE; do
    lower=$(echo $order | tr A-Z a-z)
    run 0 "$v4conv" decode --set 47 --to utf-16$lower "$examples/japanese-ibm930.txt"
    mv out text.u16
    [ "$(iconv -f UTF-16$order -t UTF-8 text.u16)" = "部品表 ABC-123 ボルト 日本語のテキスト" ] || fail "UTF-16$order output: $(hex text.u16)"
    run 0 "$v4conv" encode --set 47 --from utf-16$lower -o back.930 text.u16
    cmp back.930 "$examples/japanese-ibm930.txt" || fail "UTF-16$order does not encode back"
    run 0 "$v4conv" decode --set 20 --record-length 40 --to UTF-16$order -o lines.u16 "$examples/parts-ebcdic-us.dat"
    run 0 "$v4conv" decode --set 20 --record-length 40 -o lines.utf8 "$examples/parts-ebcdic-us.dat"
    iconv -f UTF-16$order -t UTF-8 lines.u16 | cmp - lines.utf8 || fail "UTF-16$order records differ from the UTF-8 ones"
    run 0 "$v4conv" encode --set 20 --record-length 40 --from utf-16$lower lines.u16
    cmp out "$examples/parts-ebcdic-us.dat" || fail "UTF-16$order lines do not encode back to the records"
  done
  printf '\xc1\0\xc2' > zero.ebc
  run 0 "$v4conv" decode --set 20 --to utf-16be zero.ebc; [ "$(hex out)" = "004100000042" ] || fail "a 0 byte in UTF-16: $(hex out)"
  # A byte-order mark is dropped; a character beyond U+FFFF and a lone
  # surrogate are each one replaced character, or under --strict an error.
  printf '\xff\xfeA\x00\x3d\xd8\x00\xdeB\x00\x00\xd8C\x00' > odd.le   # BOM A U+1F600 B lone-D800 C
  run 0 "$v4conv" encode --set 20 --from utf-16le odd.le
  [ "$(hex out)" = c16dc26dc3 ] || fail "UTF-16 beyond the BMP and a lone surrogate give $(hex out)"
  expect_err "2 characters not in set 20 (EBCDIC-PV-US) replaced, the first at byte offset 4$"
  run 1 "$v4conv" encode --set 20 --from utf-16le --strict odd.le
  expect_err "the character U+1F600, beyond U+FFFF, at byte offset 4 is not in set 20"
  printf 'A\x00\x00\xd8' > lone.le
  run 1 "$v4conv" encode --set 20 --from utf-16le --strict lone.le; expect_err "U+D800, a lone surrogate, at byte offset 2"
  printf 'A\x00B' > short.le
  run 1 "$v4conv" encode --set 20 --from utf-16le short.le; expect_err "ends inside a UTF-16 code unit at byte offset 2"
  printf 'A😀' > emoji.utf8
  run 1 "$v4conv" encode --set 20 --strict emoji.utf8; expect_err "the character U+1F600, beyond U+FFFF, at byte offset 1"
  # Longer than a read chunk, cut between characters as UTF-8 is.
  for i in $(seq 1 40000); do printf '日本語テキストABC%d ' "$i"; done > ja.utf8
  iconv -f UTF-8 -t IBM930 ja.utf8 > ja.930 && iconv -f UTF-8 -t UTF-16LE ja.utf8 > ja.u16 || fail "iconv cannot make the texts"
  run 0 "$v4conv" encode --set 47 --from utf-16le -o ja.back ja.u16; cmp ja.back ja.930 || fail "a long UTF-16 text encodes differently"
  run 0 "$v4conv" decode --set 47 --to utf-16le -o ja.u16back ja.930; cmp ja.u16back ja.u16 || fail "a long text decodes differently to UTF-16"
  # Pairs of surrogates past chunk cuts read as one character each, as the
  # same text in UTF-8 does.
  for i in $(seq 1 150000); do printf '😀a漢'; done > pairs.utf8
  iconv -f UTF-8 -t UTF-16BE pairs.utf8 > pairs.u16 || fail "iconv cannot make UTF-16"
  run 0 "$v4conv" encode --set 47 -o pairs.from8 pairs.utf8; mv err pairs.err8
  run 0 "$v4conv" encode --set 47 --from utf-16be -o pairs.from16 pairs.u16
  cmp pairs.from8 pairs.from16 || fail "surrogate pairs in a long UTF-16 text encode differently"
  expect_err "^v4conv: 150000 characters not in set 47 (EBCDIC-KJI) replaced, the first at byte offset 0$"
  ;;
session_text_in)
  # encode --from session reads what decode --to session writes.
  LANG=de_DE.UTF-8 run 0 "$v4conv" decode --set 20 --record-length 40 --to session -o lines.1252 "$examples/parts-ebcdic-us.dat"
  LANG=de_DE.UTF-8 run 0 "$v4conv" encode --set 20 --record-length 40 --from session lines.1252
  cmp out "$examples/parts-ebcdic-us.dat" || fail "Windows-1252 session records do not encode back"
  printf 'caf\xe9 \x80' > euro.1252
  LANG=fr_FR.UTF-8 run 0 "$v4conv" encode --set 20 --from session euro.1252
  [ "$(hex out)" = "8381865140""6d" ] || fail "Windows-1252 session text encodes as $(hex out)"
  expect_err "1 character not in set 20 (EBCDIC-PV-US) replaced, the first at byte offset 5$"
  LANG=fr_FR.UTF-8 run 1 "$v4conv" encode --set 20 --from session --strict euro.1252
  expect_err "the character U+20AC at byte offset 5 is not in set 20"
  # Japanese session text (code page 932) into IBM-930, longer than a read chunk.
  for i in $(seq 1 40000); do printf '日本語テキストABC%d ' "$i"; done > ja.utf8
  iconv -f UTF-8 -t IBM930 ja.utf8 > ja.930 && iconv -f UTF-8 -t CP932 ja.utf8 > ja.932 || fail "iconv cannot make the texts"
  LANG=ja_JP.UTF-8 run 0 "$v4conv" encode --set 47 --from session -o ja.back ja.932
  cmp ja.back ja.930 || fail "Japanese session text encodes differently"
  printf 'AB\x82\xa0\x81' > cut.932   # a lead byte without its trail byte at the end
  LANG=ja_JP.UTF-8 run 0 "$v4conv" encode --set 33 --from session cut.932
  expect_err "1 character not in set 33 (IBM-932) replaced, the first at byte offset 4$"
  ;;
encode_round_trips)
  for pair in "20 40 parts-ebcdic-us.dat" "47 0 japanese-ibm930.txt" "80 0 korean-euckr.txt"; do
    set -- $pair
    records=(); [ "$2" != 0 ] && records=(--record-length "$2")
    run 0 "$v4conv" decode --set "$1" "${records[@]}" -o text.utf8 "$examples/$3"
    run 0 "$v4conv" encode --set "$1" "${records[@]}" -o back.bin text.utf8
    cmp back.bin "$examples/$3" || fail "set $1 does not round-trip $3"
  done
  # Japanese mixed with Latin in IBM-930: shift bytes around each double-byte run.
  printf 'AB漢字C' > mixed.utf8
  run 0 "$v4conv" encode --set 47 mixed.utf8
  [ "$(hex out)" = "$(printf 'AB漢字C' | iconv -f UTF-8 -t IBM930 | od -An -tx1 -v | tr -d ' \n')" ] || fail "mixed IBM-930 text: $(hex out)"
  ;;
encode_replacements)
  printf 'A漢B' > text.utf8
  run 0 "$v4conv" encode --set 20 text.utf8
  [ "$(hex out)" = "c16dc2" ] || fail "an unmappable character becomes the set's LOW LINE, got $(hex out)"
  expect_err "1 character not in set 20 (EBCDIC-PV-US) replaced"
  printf 'AB\nC\n' | run 0 "$v4conv" encode --set 20 --record-length 4
  [ "$(hex out)" = "c1c24040c3404040" ] || fail "records are padded with the EBCDIC blank, got $(hex out)"
  ;;
encode_record_too_long)
  printf 'ABCDE\n' > long.utf8
  run 1 "$v4conv" encode --set 20 --record-length 4 -o rec.bin long.utf8
  expect_err "line 1 needs 5 bytes"
  [ ! -e rec.bin ] || fail "a failed run left rec.bin behind"
  ;;
encode_not_utf8)
  printf 'AB\xffCD' > bad.utf8
  run 1 "$v4conv" encode --set 20 bad.utf8; expect_err "not UTF-8 at byte offset 2"
  ;;
reals_ibm_to_ieee)
  run 0 "$v4conv" reals --from ibm --to ieee --width 4 "$examples/reals-ibm-big.bin"
  [ "$(hex out | cut -c1-32)" = "3f800000c2ed40003dccccd042c80000" ] || fail "IBM to IEEE gives $(hex out)"
  expect_err "8 values converted"
  printf '\x7f\xff\xff\xff\x00\x10\x00\x00' > edge.bin
  run 0 "$v4conv" reals --from ibm --to ieee --width 4 edge.bin
  [ "$(hex out)" = "7f7fffff00000000" ] || fail "overflow and underflow give $(hex out)"
  expect_err "1 overflow, replaced by largest value (status 7)"
  expect_err "1 underflow, replaced by zero (status 5)"
  # The same values in a group of four with normal ones, then an
  # unnormalised one alone at the end.
  printf '\x41\x10\x00\x00\x7f\xff\xff\xff\x00\x10\x00\x00\xc2\x76\xa0\x00\x41\x01\x00\x00' > group.bin
  run 0 "$v4conv" reals --from ibm --to ieee --width 4 group.bin
  [ "$(hex out)" = "3f8000007f7fffff00000000c2ed40003d800000" ] || fail "a mixed group gives $(hex out)"
  expect_err "5 values converted"; expect_err "1 overflow"; expect_err "1 underflow"; expect_err "1 IBM value not normalised (status 4)"
  ;;
reals_round_trip)
  run 0 "$v4conv" reals --from ibm --to ieee --width 4 --order big -o ieee.bin "$examples/reals-ibm-big.bin"
  run 0 "$v4conv" reals --from ieee --to ibm --width 4 --order big -o ibm.bin ieee.bin
  cmp ibm.bin "$examples/reals-ibm-big.bin" || fail "IBM reals do not survive IEEE and back"
  printf '\x00\x00\x00\x00\x00\x00\xf0\x3f' > one.le
  run 0 "$v4conv" reals --from ieee --to ibm --width 8 --order little one.le
  [ "$(hex out)" = "0000000000001041" ] || fail "IEEE 1.0 as a little-endian double gives $(hex out)"
  ;;
reals_many_chunks)
  # Inputs of many chunks, converted in place and handed to the writer whole,
  # give what the same values converted in small pieces give; two inputs
  # follow each other.
  head -c 3670024 /dev/urandom > many.ibm
  split -b 400000 many.ibm piece.
  : > pieces.ieee
  for piece in piece.*; do
    "$v4conv" reals --from ibm --to ieee --width 8 --quiet "$piece" >> pieces.ieee || fail "$piece failed"
  done
  run 0 "$v4conv" reals --from ibm --to ieee --width 8 -o many.ieee many.ibm
  cmp many.ieee pieces.ieee || fail "a large input converts differently from its pieces"
  cat many.ibm | run 0 "$v4conv" reals --from ibm --to ieee --width 8 --quiet many.ibm -
  cat pieces.ieee pieces.ieee | cmp - out || fail "two large inputs, one of them a pipe, do not follow each other"
  ;;
reals_out_order)
  # --out-order writes the results in another byte order: the same values,
  # each word reversed, with the same summary.
  swapped() { perl -0777 -pe "\$_ = join '', map { scalar reverse } unpack '(a$1)*', \$_" "$2"; }
  { cat "$examples/reals-ibm-big.bin"; printf '\x7f\xff\xff\xff\x00\x10\x00\x00\x41\x01\x00\x00\xc2\x76\xa0\x00'; } > ibm4.big
  { cat "$examples/reals-ibm-big.bin"; printf '\x7f\xff\xff\xff\xff\xff\xff\xff\x00\x10\x00\x00\x00\x00\x00\x01'; } > ibm8.big
  run 0 "$v4conv" reals --from ibm --to ieee --width 4 -o ieee4.big ibm4.big
  run 0 "$v4conv" reals --from ibm --to ieee --width 8 -o ieee8.big ibm8.big
  for spec in "ibm ieee 4 ibm4.big" "ibm ieee 8 ibm8.big" "ieee ibm 4 ieee4.big" "ieee ibm 8 ieee8.big"; do
    set -- $spec
    run 0 "$v4conv" reals --from $1 --to $2 --width $3 -o same.bin $4; mv err same.err
    swapped $3 same.bin > expected.little
    for out in little native; do
      run 0 "$v4conv" reals --from $1 --to $2 --width $3 --out-order $out -o little.bin $4
      cmp little.bin expected.little || fail "$1 to $2, width $3, --out-order $out differs"
      cmp err same.err || fail "$1 to $2, width $3, --out-order $out: another summary"
    done
    swapped $3 $4 > input.little
    run 0 "$v4conv" reals --from $1 --to $2 --width $3 --order little --out-order big -o big.bin input.little
    cmp big.bin same.bin || fail "$1 to $2, width $3, little to big differs"
  done
  printf '\x41\x10\x00\x00' | run 0 "$v4conv" reals --from ibm --to ieee --width 4 --out-order native
  [ "$(hex out)" = 0000803f ] || fail "IBM 1.0 read into a host float gives $(hex out)"
  run 2 "$v4conv" reals --from ibm --to ieee --width 4 --out-order middle ibm4.big; expect_err "--out-order must be big, little or native"
  ;;
error_unknown_set)
  printf 'A' > a.bin
  for bad in 999 4 0 -1 x; do
    run 2 "$v4conv" decode --set "$bad" a.bin; expect_err "unknown set '$bad'"
  done
  run 1 "$v4conv" decode --set 120 a.bin; expect_err "has no table file"
  # A near miss is named; a name near nothing gets no guess.
  run 2 "$v4conv" decode --set ECU-KR a.bin; expect_err "unknown set 'ECU-KR' (did you mean 'EUC-KR'?)"
  run 2 "$v4conv" encode --set cp1074 a.bin; expect_err "(did you mean 'cp1047'?)"
  run 2 "$v4conv" decode --set Shift-JS a.bin; expect_err "(did you mean 'Shift_JIS'?)"
  run 2 "$v4conv" decode --set zzzzzz a.bin; expect_err "unknown set 'zzzzzz' ('v4conv sets' lists the sets)"
  run 2 "$v4conv" sets IBM-1407; expect_err "(did you mean 'IBM-1047'?)"
  run 2 "$v4conv" decode --file CPIE390 a.bin; expect_err "unknown table file 'CPIE390' (did you mean 'CPIE930'?)"
  ;;
error_missing_table)
  mkdir -p empty; printf 'A' > a.bin
  ZETReffilesPath="$work/empty;$work/elsewhere" run 1 "$v4conv" decode --set 12 a.bin
  expect_err "cannot load the table of set 12 (ASCII-PV-KJI): CPIA932 not found in ZETReffilesPath: $work/empty;$work/elsewhere"
  # With the double-byte file there, the partner's is the one missing.
  mkdir -p elsewhere/NLS/codepage; cp "$source/reffiles/NLS/codepage/CPIA932.codepage" elsewhere/NLS/codepage/
  ZETReffilesPath="$work/empty;$work/elsewhere" run 1 "$v4conv" decode --set 12 a.bin
  expect_err "cannot load the table of set 12 (ASCII-PV-KJI): CPPAUS not found in ZETReffilesPath: $work/empty;$work/elsewhere"
  ;;
error_bad_byte)
  # A shift byte out of place is an error under --strict only.
  printf '\xc1\xc2\x0e\xc3' > shift.ebc
  run 1 "$v4conv" decode --strict --set 20 shift.ebc; expect_err "the byte at offset 2 does not convert in set 20"
  printf "\xc1\x0e\x45\x95" > dbcs.ebc   # a final shift-in may be missing
  run 0 "$v4conv" decode --set 47 dbcs.ebc
  printf '\xc1\x0f\xc2' > si.ebc
  run 1 "$v4conv" decode --strict --set 47 si.ebc; expect_err "the byte at offset 1 does not convert"
  ;;
session_forms)
  # Session text holds a character its code page has in another form as that
  # form, and writing it back gives the code it came from; a character the
  # page lacks is '?', counted and placed (an error under --strict).
  round_trip() {  # locale, set, input bytes
    printf "$3" > in.bin
    LANG=$1 run 0 "$v4conv" decode --set "$2" --to session in.bin; cp out session.txt
    LANG=$1 run 0 "$v4conv" encode --set "$2" --from session session.txt
    [ "$(hex out)" = "$(hex in.bin)" ] || fail "set $2 in $1: $3 comes back as $(hex out)"
  }
  round_trip ja_JP.UTF-8 83 '\xa1\xc1\xa1\xc2\xa1\xdd\xa1\xf1\xa1\xf2\xa2\xcc'  # 〜 ‖ − ¢ £ ¬ through 932
  round_trip zh_CN.UTF-8 82 '\xa1\xa4\xa1\xaa'                                    # ・ ― through 936
  printf '\x5b\xc1' > yen.ebc  # IBM-930's YEN SIGN, which 932 lacks (glibc would write REVERSE SOLIDUS)
  LANG=ja_JP.UTF-8 run 0 "$v4conv" decode --set 47 --to session yen.ebc
  [ "$(hex out)" = "3f41" ] || fail "YEN SIGN in a 932 session is $(hex out)"
  expect_err "1 character the session's code page cannot hold written as '?', the first at byte offset 0$"
  LANG=ja_JP.UTF-8 run 1 "$v4conv" decode --strict --set 47 --to session yen.ebc
  expect_err "has no code in the session's code page (--strict)"
  ;;
records)
  # An extract of packed, zoned, binary, text and real fields behind RDWs,
  # laid out by a copybook: to JSON Lines and CSV, and back byte for byte.
  book="$source/examples/records/customer.cpy"; extract="$source/examples/records/customer.rdw"
  run 0 "$v4conv" records --copybook "$book" --set 20 --format rdw "$extract"
  cmp out "$source/examples/records/customer.jsonl" || fail "the example extract decodes otherwise"
  expect_err "3 records read"
  cp out customer.jsonl
  run 0 "$v4conv" records --encode --copybook "$book" --set IBM037 --format rdw -o back.rdw customer.jsonl
  cmp back.rdw "$extract" || fail "the example does not encode back to its bytes"
  run 0 "$v4conv" records --copybook "$book" --set 20 --format rdw --to csv "$extract"
  head -n 1 out | grep -q '^CUST-ID,NAME,BALANCE,' || fail "no CSV header: $(head -n 1 out)"
  [ "$(wc -l < out)" -eq 4 ] || fail "the CSV has $(wc -l < out) lines"
  # A packed field with a bad digit is null and named; --strict fails on it.
  { head -c 5 "$extract"; printf '\xab'; tail -c +7 "$extract"; } > bad.rdw
  run 0 "$v4conv" records --copybook "$book" --set 20 --format rdw bad.rdw
  head -n 1 out | grep -q '"CUST-ID":null' || fail "a bad packed digit gives $(head -c 80 out)"
  expect_err "1 field that could not be read written as null"; expect_err "CUST-ID"
  run 1 "$v4conv" records --strict --copybook "$book" --set 20 --format rdw -o strict.jsonl bad.rdw
  [ ! -e strict.jsonl ] || fail "--strict left an output"
  # Length words that cannot be, and copybooks that cannot be read.
  printf '\x00\x02\x00\x00' > short.rdw
  run 1 "$v4conv" records --copybook "$book" --set 20 --format rdw short.rdw; expect_err "record 1"
  printf '       01  A.\n           05  B  PIC Q(3).\n' > bad.cpy
  run 1 "$v4conv" records --copybook bad.cpy --set 20 "$extract"; expect_err "line 2"
  run 1 "$v4conv" records --copybook no-such.cpy --set 20 "$extract"
  run 2 "$v4conv" records --set 20 "$extract"; expect_err "needs --copybook"
  run 2 "$v4conv" records --copybook "$book" --set 20 --format vb "$extract"; expect_err "--format must be"
  # The same records fixed-length through decode --record-length: their
  # packed numbers hold EBCDIC line ends, and a record that would come out
  # as two lines is an error naming it, never a silently different file.
  run 0 "$v4conv" records --encode --copybook "$book" --set 20 -o fixed.dat customer.jsonl
  length=$(( $(wc -c < fixed.dat) / 3 ))
  run 1 "$v4conv" decode --set 20 --record-length "$length" fixed.dat
  grep -qE "^v4conv: record [123] holds U\+00(0A|85|0D|0B|0C), which ends a line" err || fail "$(cat err)"
  expect_err "v4conv records --copybook"
  run 1 "$v4conv" decode --set 20 --record-length "$length" --to session fixed.dat; expect_err "holds a line end"
  ;;
stand_ins)
  # What stands for a code or character the set cannot hold, and EBCDIC NL
  # as LF; the counts are the same whichever stands in.
  printf '\xc1\x0e\x45\x95\xfe\xfe\x0f\xc2' > kji.ebc     # A 部 (no character) B in set 47
  for pair in "lowline:005f" "sub:001a" "replacement:fffd" "skip:"; do
    run 0 "$v4conv" decode --set 47 --substitute "${pair%%:*}" --to utf-16be kji.ebc
    [ "$(hex out)" = "004190e8${pair#*:}0042" ] || fail "--substitute ${pair%%:*} decodes as $(hex out)"
    expect_err "1 code without a character in set 47 .* the first at byte offset 4$"
  done
  printf 'A\xe2\x82\xacB' > euro.utf8   # € is not in IBM037
  for pair in "lowline:c16dc2" "sub:c13fc2" "skip:c1c2"; do
    run 0 "$v4conv" encode --set 20 --substitute "${pair%%:*}" euro.utf8
    [ "$(hex out)" = "${pair#*:}" ] || fail "--substitute ${pair%%:*} encodes as $(hex out)"
    expect_err "1 character not in set 20"
  done
  printf '\xc1\x15\xc2\x25' > lines.ebc
  run 0 "$v4conv" decode --set 20 --newline lf lines.ebc
  [ "$(hex out)" = "410a42c285" ] || fail "--newline lf decodes as $(hex out)"
  cp out lines.utf8
  run 0 "$v4conv" encode --set 20 --newline lf lines.utf8
  [ "$(hex out)" = "$(hex lines.ebc)" ] || fail "--newline lf encodes back as $(hex out)"
  run 2 "$v4conv" decode --set 5 --newline lf lines.ebc; expect_err "for EBCDIC sets"
  run 2 "$v4conv" decode --set 20 --substitute question lines.ebc; expect_err "--substitute must be"
  ;;
misplaced_shifts)
  # Shift bytes out of place, as damaged records hold them: each is counted
  # like a code without a character and the text after it is read as if it
  # were not there (ICU's IBM converters read these the same way, with SUB
  # where LOW LINE stands).
  check_shifts() {  # set, input bytes, the text, the offset of the first
    printf "$2" > damaged.ebc
    run 0 "$v4conv" decode --set "$1" damaged.ebc
    [ "$(cat out)" = "$3" ] || fail "set $1: $2 decodes as '$(cat out)', not '$3'"
    expect_err "the first at byte offset $4$"
    run 1 "$v4conv" decode --strict --set "$1" damaged.ebc
    expect_err "the byte at offset $4 does not convert"
  }
  check_shifts 47 '\xf1\xf2\x0e' 12 2                       # shift-out at the end
  check_shifts 47 '\xf1\xf2\x0f\xf3' 123 2                  # shift-in without shift-out
  check_shifts 47 '\xf1\x0e\x0e\x45\x41\x0f' '1一' 2          # shift-out repeated
  check_shifts 20 '\xc1\x0e\xc2' 'A_B' 1                     # a shift byte in a single-byte set
  # An odd byte before shift-in: one LOW LINE, and the text after the
  # shift-in intact (under --strict the pair it would make is the error).
  printf '\xf1\x0e\x45\x0f\xf2' > odd.ebc
  run 0 "$v4conv" decode --set 47 odd.ebc
  [ "$(cat out)" = "1_2" ] || fail "an odd byte before shift-in decodes as '$(cat out)'"
  expect_err "1 code without a character in set 47 .* the first at byte offset 2$"
  # Damage past the first read chunk is counted at its own offset.
  { printf '\x0e'; head -c 1100000 /dev/zero | tr '\0' '\117'; printf '\x0e'; head -c 100000 /dev/zero | tr '\0' '\117'; } > long.ebc
  run 0 "$v4conv" decode --set 47 long.ebc; expect_err "the first at byte offset 1100001$"
  ;;
error_offsets_in_shifted_text)
  # A failure in double-byte text past the first read chunk, and one in the
  # second sub-string of a record, are named at their own offsets.
  { printf '\x0e'; head -c 1100000 /dev/zero | tr '\0' '\117'; printf '\x0e'; head -c 100000 /dev/zero | tr '\0' '\117'; } > long.ebc
  run 1 "$v4conv" decode --strict --set 47 long.ebc; expect_err "the byte at offset 1100001 does not convert"
  printf '\x0e\x45\x95\x00\x0f\xc1\x40\x40' > record.ebc
  run 1 "$v4conv" decode --set 47 --record-length 8 --to session record.ebc; expect_err "(byte at offset 4)"
  run 1 "$v4conv" decode --strict --set 47 --record-length 8 record.ebc; expect_err "the byte at offset 4 does not convert"
  ;;
error_unreadable_table)
  mkdir -p bad/NLS/codepage; echo "not a table" > bad/NLS/codepage/CPPEUS.codepage; printf 'A' > a.bin
  ZETReffilesPath="$work/bad" run 1 "$v4conv" decode --set 20 a.bin
  err_with_slashes; expect_err "cannot load the table of set 20 (EBCDIC-PV-US): $work/bad/NLS/codepage/CPPEUS.codepage: no line starts with .START CP."
  ;;
error_refused_table)
  # A table file the readers refuse is named with its line and the reason;
  # one that exists but cannot be opened is unreadable, not missing.
  printf 'A' > a.bin
  mkdir -p wide/NLS/codepage unreadable/NLS/codepage/CPPEUS.codepage
  printf '*START CP*\nCPPEUS\nheader\n0x00 0x0000\n0xC1 0x10042\n*END CP*\n' > wide/NLS/codepage/CPPEUS.codepage
  ZETReffilesPath="$work/wide" run 1 "$v4conv" decode --set 20 a.bin
  err_with_slashes; expect_err "line 5 of $work/wide/NLS/codepage/CPPEUS.codepage: value 0x10042 above 0xFFFF"
  ZETReffilesPath="$work/unreadable" run 1 "$v4conv" decode --set 20 a.bin
  err_with_slashes; expect_err "$work/unreadable/NLS/codepage/CPPEUS.codepage exists but cannot be opened as a regular file"
  # A long path is named by its first directories and counted.
  long="$work/unreadable-not;$(seq -f '/none%g' 1 10000 | paste -sd ';')"
  ZETReffilesPath="$long" run 1 "$v4conv" decode --set 20 a.bin
  expect_err "CPPEUS not found in ZETReffilesPath: $work/unreadable-not;/none1;/none2 and 9998 more directories"
  [ "$(wc -c < err)" -lt 1000 ] || fail "the not-found message has $(wc -c < err) bytes"
  ;;
encode_large_chunks)
  # Runs of one width longer than a read chunk, and a chunk that would end
  # just before an unmappable character, encode as one text would.
  head -c 1200000 /dev/zero | tr '\0' 'x' | sed 's/x/漢/g' > run.utf8
  run 0 "$v4conv" encode --set 47 -o run.930 run.utf8
  iconv -f UTF-8 -t IBM930 run.utf8 | cmp - run.930 || fail "a long double-byte run is split by the chunk cut"
  run 0 "$v4conv" decode --set 47 -o run.back run.930
  cmp run.back run.utf8 || fail "a double-byte run longer than a read chunk does not decode whole"
  head -c 349000 /dev/zero | tr '\0' 'x' | sed 's/x/漢/g' > p1; printf 'A€' > p2
  head -c 1000 /dev/zero | tr '\0' 'x' | sed 's/x/漢/g' > p3
  for p in p1 p2 p3; do run 0 "$v4conv" encode --set 47 -o $p.930 $p; done
  cat p1 p2 p3 > whole.utf8; cat p1.930 p2.930 p3.930 > expected.930
  run 0 "$v4conv" encode --set 47 -o whole.930 whole.utf8
  cmp whole.930 expected.930 || fail "the chunk cut changed how an unmappable character is replaced"
  expect_err "1 character not in set 47 (EBCDIC-KJI) replaced"
  ;;
encode_line_offsets)
  printf 'AB\r\nC\xff\r\n' > crlf.utf8
  run 1 "$v4conv" encode --set 20 --record-length 4 crlf.utf8; expect_err "not UTF-8 at byte offset 5"
  ;;
error_record_length)
  head -c 81 /dev/zero > odd.bin
  run 1 "$v4conv" decode --set 20 --record-length 40 odd.bin
  expect_err "input length (81 bytes) is not a multiple of the record length 40"
  run 2 "$v4conv" decode --set 20 --record-length 0 odd.bin; expect_err "--record-length must be"
  # A file's length is known before it is read: nothing converts, not even
  # the whole inputs before it; a pipe is only known at its end.
  head -c 80 /dev/zero | tr '\0' '\301' > whole.bin
  run 1 "$v4conv" decode --set 20 --record-length 40 whole.bin odd.bin
  expect_err "length of odd.bin (81 bytes) is not a multiple of the record length 40"
  [ ! -s out ] || fail "records were converted before the input of the wrong length was refused"
  cat odd.bin | run 1 "$v4conv" decode --set 20 --record-length 40
  expect_err "input length (81 bytes) is not a multiple of the record length 40"
  ;;
error_real_width)
  head -c 10 /dev/zero > ten.bin
  run 1 "$v4conv" reals --from ibm --to ieee --width 8 ten.bin
  expect_err "input length (10 bytes) is not a multiple of the real width 8"
  [ ! -s out ] || fail "values were converted before the input of the wrong length was refused"
  run 2 "$v4conv" reals --from ibm --to ibm --width 4 ten.bin; expect_err "--from and --to"
  run 2 "$v4conv" reals --from ibm --to ieee --width 2 ten.bin; expect_err "--width must be 4 or 8"
  cat ten.bin | run 1 "$v4conv" reals --from ibm --to ieee --width 8
  expect_err "input length (10 bytes) is not a multiple of the real width 8"
  # Standard input handed over partly read: what is left of it is the input.
  { dd bs=2 count=1 of=/dev/null 2>/dev/null; run 0 "$v4conv" reals --from ibm --to ieee --width 8 --quiet; } < ten.bin
  [ "$(stat -c %s out)" = 8 ] || fail "the rest of a partly read standard input was not converted"
  ;;
repeated_options)
  # An option given twice is a usage error, whichever it is; inputs repeat.
  printf '\xc1\xc2' > ab.ebc
  for repeated in "decode --set 20 --set 47" "decode --set=20 --set 20" "decode --set 20 --strict --strict" \
                  "decode --set 20 -o a.txt -o b.txt" "decode --set 20 --record-length 2 --record-length 1" \
                  "decode --set 20 --to utf-8 --to utf-16le" "decode --set 20 --quiet --quiet" \
                  "encode --set 20 --from utf-8 --from utf-8" "encode --set 20 --progress --progress" \
                  "reals --from ibm --to ieee --width 4 --width 8" "reals --from ibm --to ieee --width 4 --order big --order big" \
                  "reals --from ibm --from ibm --to ieee --width 4" "sets --tsv --tsv"; do
    option=$(echo "$repeated" | tr ' =' '\n\n' | grep -e '^-' | sort | uniq -d)
    run 2 "$v4conv" $repeated ab.ebc; expect_err "option $option is given more than once"
  done
  [ ! -e a.txt ] && [ ! -e b.txt ] || fail "a usage error left an output file"
  run 0 "$v4conv" decode --set 20 ab.ebc ab.ebc; [ "$(cat out)" = ABAB ] || fail "an input given twice is not read twice"
  ;;
no_output_after_failure)
  head -c 10 /dev/zero > ten.bin
  run 1 "$v4conv" reals --from ibm --to ieee --width 8 -o result.bin ten.bin
  printf '\xc1\x0e\xc3' > shift.ebc
  run 1 "$v4conv" decode --strict --set 20 -o result.txt shift.ebc
  [ -z "$(ls -A | grep -e '^result')" ] || fail "a failed run left $(ls -A | grep -e '^result')"
  echo kept > existing.txt
  run 1 "$v4conv" decode --strict --set 20 -o existing.txt shift.ebc
  [ "$(cat existing.txt)" = kept ] || fail "a failed run changed an existing output file"
  # Standard output keeps what was converted before the piece that fails,
  # small or spanning several of the output's buffers.
  printf 'abc\0def\377' > bad.utf8
  run 1 "$v4conv" encode --set 20 bad.utf8
  [ "$(hex out)" = 81828300848586 ] || fail "standard output after a failure holds $(hex out)"
  { head -c 3000000 /dev/zero | tr '\0' 'a'; printf '\377'; } > long-bad.utf8
  run 1 "$v4conv" encode --set 20 long-bad.utf8
  [ "$(stat -c %s out)" -gt 2000000 ] && [ -z "$(tr -d '\201' < out | head -c 1)" ] ||
    fail "standard output after a failure holds $(stat -c %s out) bytes"
  ;;
bounded_memory)
  if [ -n "${V4CONV_SANITIZED:-}" ]; then echo "skipped: address-space limits do not apply under the sanitizers"; exit 77; fi
  if [ -n "${V4CONV_EMULATOR:-}" ]; then echo "skipped: address-space limits do not apply under the emulator (qemu-user maps memory of its own)"; exit 77; fi
  # 256 MiB through each direction under a 160 MiB address-space limit.
  ( ulimit -v 163840
    head -c 268435456 /dev/zero | tr '\0' 'A' | "$v4conv" encode --set 20 2>err | "$v4conv" decode --set 20 2>>err | tail -c 4 > tail.txt
  ) || { cat err >&2; fail "conversion under the memory limit failed"; }
  [ "$(cat tail.txt)" = AAAA ] || fail "the large input did not come through ($(cat tail.txt))"
  ( ulimit -v 163840
    head -c 268435456 /dev/zero | "$v4conv" reals --from ibm --to ieee --width 8 2>err | tail -c 8 | od -An -tx1 | tr -d ' \n' > tail.hex
  ) || { cat err >&2; fail "reals under the memory limit failed"; }
  [ "$(cat tail.hex)" = 0000000000000000 ] || fail "the large reals input did not come through"
  ;;
output_keeps_file)
  # An existing file with one link is replaced whole, keeping its mode and,
  # where the user may, its owner; nothing else is left beside it.
  printf '\xc1\xc2' > ab.ebc
  echo old > private.txt; chmod 0600 private.txt
  run 0 "$v4conv" decode --set 20 -o private.txt ab.ebc
  [ "$(cat private.txt)" = AB ] || fail "the output did not replace private.txt"
  if [ -n "$windows" ]; then
    # Windows keeps attributes and ACL, not modes; a read-only file (a mode
    # without write bits, under Wine) is refused, even to an administrator.
    echo old > readonly.txt; chmod a-w readonly.txt
    run 1 "$v4conv" decode --set 20 -o readonly.txt ab.ebc; expect_err "cannot write readonly.txt: "
    [ "$(cat readonly.txt)" = old ] || fail "a read-only file was replaced"
  fi
  [ -n "$windows" ] || [ "$(stat -c %a private.txt)" = 600 ] || fail "a 0600 file came back $(stat -c %a private.txt)"
  if [ -z "$windows" ] && [ "$(id -u)" = 0 ] && id nobody >/dev/null 2>&1; then
    echo old > owned.txt; chown nobody: owned.txt; chmod 0640 owned.txt
    run 0 "$v4conv" decode --set 20 -o owned.txt ab.ebc
    [ "$(stat -c %U:%a owned.txt)" = "nobody:640" ] || fail "owner and mode became $(stat -c %U:%a owned.txt)"
  fi
  [ "$(ls -A | grep -c -e '\.txt\.')" = 0 ] || fail "temporary files left: $(ls -A)"
  ;;
output_hard_links)
  # A file with several links is written in place, so every link sees the
  # output; a failed run leaves it as it was.
  printf '\xc1\xc2' > ab.ebc; printf '\xc1\x0e\xc3' > bad.ebc
  echo "a longer old content" > linked.txt; ln linked.txt other-name.txt
  run 0 "$v4conv" decode --set 20 -o linked.txt ab.ebc
  [ "$(cat other-name.txt)" = AB ] || fail "the other link reads '$(cat other-name.txt)'"
  [ "$(stat -c %i linked.txt)" = "$(stat -c %i other-name.txt)" ] || fail "the hard link was broken"
  run 1 "$v4conv" decode --strict --set 20 -o linked.txt bad.ebc
  [ "$(cat other-name.txt)" = AB ] || fail "a failed run changed a linked file"
  [ "$(ls -A | grep -c -e '\.txt\.')" = 0 ] || fail "temporary files left: $(ls -A)"
  ;;
output_symlinks)
  skip_on_windows "Wine shows a Windows program a Unix symbolic link as the file it names, not as a link, and a Windows link cannot be made here"
  # Through a symlink the target gets the output and the link stays.
  printf '\xc1\xc2' > ab.ebc
  mkdir -p elsewhere; echo old > elsewhere/target.txt
  ln -s elsewhere/target.txt link.txt; ln -s link.txt link-to-link.txt
  run 0 "$v4conv" decode --set 20 -o link-to-link.txt ab.ebc
  [ -L link.txt ] && [ -L link-to-link.txt ] || fail "a symlink was replaced"
  [ "$(cat elsewhere/target.txt)" = AB ] || fail "the target reads '$(cat elsewhere/target.txt)'"
  ln -s elsewhere/new.txt dangling.txt
  run 0 "$v4conv" decode --set 20 -o dangling.txt ab.ebc
  [ -L dangling.txt ] && [ "$(cat elsewhere/new.txt)" = AB ] || fail "a dangling symlink does not name the file to create"
  [ "$(ls -A . elsewhere | grep -c -e '\.txt\.')" = 0 ] || fail "temporary files left: $(ls -A . elsewhere)"
  ;;
output_protected_symlinks)
  skip_on_windows "Windows has no sticky directories and no protected-symlink rule"
  # In a sticky directory anyone may write (/tmp) a link is followed only
  # when it is the caller's or the directory's owner's, whatever
  # fs.protected_symlinks says: a link planted by another user is refused.
  if [ "$(id -u)" != 0 ] || ! id nobody >/dev/null 2>&1; then echo "skipped: needs root and the user nobody"; exit 77; fi
  printf '\xc1\xc2' > ab.ebc
  echo precious > victim.txt
  mkdir shared; chmod 1777 shared
  ln -s ../victim.txt shared/report.txt; ln -s ../created.txt shared/dangling.txt; ln -s shared/report.txt via.txt
  chown -h nobody shared/report.txt shared/dangling.txt
  for planted in shared/report.txt shared/dangling.txt via.txt; do
    run 1 "$v4conv" decode --set 20 -o $planted ab.ebc
    expect_err "cannot write $planted: the symbolic link shared/.*\.txt is in shared, a sticky directory anyone may write"
    expect_err "it is not followed"
  done
  [ "$(cat victim.txt)" = precious ] && [ ! -e created.txt ] || fail "a file named by a planted link was written"
  [ -L shared/report.txt ] && [ -L shared/dangling.txt ] || fail "a planted link was replaced"
  # Followed: the caller's own link there, a link of the directory's owner,
  # and any link where the directory is not both sticky and world-writable.
  ln -s ../mine.txt shared/mine.txt
  mkdir owned open sticky; chmod 1777 owned; chown nobody owned; chmod 0777 open; chmod 1775 sticky
  for directory in owned open sticky; do ln -s ../$directory.txt $directory/link.txt; chown -h nobody $directory/link.txt; done
  for link in shared/mine.txt owned/link.txt open/link.txt sticky/link.txt; do
    run 0 "$v4conv" decode --set 20 -o $link ab.ebc
    [ -L $link ] && [ "$(cat $link)" = AB ] || fail "the output did not go through $link"
  done
  [ -z "$(ls -A . shared owned open sticky | grep -e '\.txt\.' -e '^\.v4conv')" ] || fail "temporary files left"
  ;;
output_open_descriptors)
  skip_on_windows "/dev/stdout, /dev/fd and /proc name nothing for a Windows program (its devices, NUL, are tested in output_kept_on_failure)"
  # A descriptor the run has open (/dev/stdout, /dev/fd/N, /proc/self/fd/N,
  # or a link to one) is written into as the shell left it: appending, or
  # after what the shell wrote before, or into a pipe.
  printf '\xc1\xc2' > ab.ebc; ln -s /dev/stdout to-stdout
  for name in /dev/stdout /dev/fd/1 /proc/self/fd/1 to-stdout; do
    echo first > log
    "$v4conv" decode --set 20 -o $name ab.ebc >>log 2>err || { cat err >&2; fail "-o $name >> log failed"; }
    [ "$(cat log)" = "$(printf 'first\nAB')" ] || fail "-o $name >> log left '$(cat log)'"
  done
  ( echo header; "$v4conv" decode --set 20 -o /dev/stdout ab.ebc; echo; echo footer ) > framed.txt
  [ "$(cat framed.txt)" = "$(printf 'header\nAB\nfooter')" ] || fail "the shell's writes around the run were lost: '$(cat framed.txt)'"
  "$v4conv" decode --set 20 -o /dev/stdout ab.ebc 2>err | cat > piped.txt
  [ "${PIPESTATUS[0]}" = 0 ] && [ "$(cat piped.txt)" = AB ] || { cat err >&2; fail "-o /dev/stdout into a pipe"; }
  "$v4conv" decode --set 20 -o /dev/stderr ab.ebc 2>stderr.txt && [ "$(cat stderr.txt)" = AB ] || fail "-o /dev/stderr"
  "$v4conv" decode --set 20 -o /dev/fd/3 ab.ebc 3>fd3.txt && [ "$(cat fd3.txt)" = AB ] || fail "-o /dev/fd/3"
  [ -L to-stdout ] && [ -z "$(ls -A | grep -e '^log\.' -e '^\.v4conv')" ] || fail "files were left or replaced: $(ls -A)"
  run 1 "$v4conv" decode --set 20 -o /dev/fd/9 ab.ebc; expect_err "cannot write /dev/fd/9: Bad file descriptor"
  run 1 "$v4conv" decode --set 20 -o /dev/fd/0 ab.ebc <ab.ebc; expect_err "cannot write /dev/fd/0: it is open for reading only"
  ;;
output_staged_file)
  # While the run converts, its output is a file of its own that nobody
  # can swap: without a name where the file system allows, else a named
  # temporary file that is checked before it is put in place.
  printf '\xc1\xc2' > ab.ebc; mkfifo in.fifo; echo old > out.txt
  "$v4conv" decode --set 20 -o out.txt in.fifo 2>err & pid=$!
  exec 3>in.fifo; printf '\xc1\xc2' >&3
  for _ in $(seq 200); do holds_output $pid && break; sleep 0.05; done
  holds_output $pid || fail "the run does not hold its output file while it waits for input"
  temporary=$(ls -A | grep -e '^out\.txt\.' -e '^\.v4conv\.')
  if [ -z "$temporary" ]; then
    [ "$(ls -A | sort | tr '\n' ' ')" = "ab.ebc err in.fifo out.txt " ] || fail "a name beside OUT while the run converts: $(ls -A)"
    printf '\xc3' >&3; exec 3>&-; wait $pid || { cat err >&2; fail "the run failed"; }
    [ "$(cat out.txt)" = ABC ] || fail "out.txt reads '$(cat out.txt)'"
  else
    # Another user who may write the directory swaps the temporary file.
    mv "$temporary" stolen; echo theirs > "$temporary"
    printf '\xc3' >&3; exec 3>&-; wait $pid; status=$?
    [ "$status" = 1 ] || fail "a swapped temporary file: the run exited $status"
    expect_err "was replaced by another file before it could be put in place"
    [ "$(cat out.txt)" = old ] || fail "the swapped file was put in place"
  fi
  ;;
output_long_names)
  # The temporary name fits wherever OUT's name fits: a new file, a
  # replaced one and a file with several links, at the longest name.
  printf '\xc1\xc2' > ab.ebc
  long=$(head -c 251 /dev/zero | tr '\0' 'n').txt
  run 0 "$v4conv" decode --set 20 -o $long ab.ebc; [ "$(cat $long)" = AB ] || fail "a new file of a long name"
  echo old > $long; run 0 "$v4conv" decode --set 20 -o $long ab.ebc; [ "$(cat $long)" = AB ] || fail "a replaced file of a long name"
  echo old > $long; ln $long other.txt
  run 0 "$v4conv" decode --set 20 -o $long ab.ebc; [ "$(cat other.txt)" = AB ] || fail "a linked file of a long name"
  [ "$(ls -A | sort | tr '\n' ' ')" = "ab.ebc err $long other.txt out " ] || fail "files left: $(ls -A)"
  ;;
output_linked_rewrite)
  skip_on_windows "the rewrite is slowed by strace delaying pwrite64 and stopped by POSIX signals; the Windows program writes with WriteFile and Wine turns only SIGINT into a console event"
  # While a file with several links is rewritten in place, the whole output
  # is on disk beside it: SIGKILL leaves it there. A stop signal waits until
  # the rewrite is done, and the run then ends as the success it is.
  command -v strace >/dev/null && strace -o /dev/null true 2>/dev/null || { echo "skipped: no strace, or no ptrace"; exit 77; }
  head -c 3000000 /dev/zero | tr '\0' '\301' > big.ebc; head -c 3000000 /dev/zero | tr '\0' 'A' > expected.txt
  # The copy in place made slow by strace delaying each of its writes.
  # (LeakSanitizer cannot run under ptrace: a sanitized build checks leaks elsewhere.)
  slow_rewrite() {
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" strace -o /dev/null -e trace=pwrite64 -e inject=pwrite64:delay_enter=200ms \
      "$v4conv" decode --set 20 -o linked.txt big.ebc 2>err & tracer=$!
    for _ in $(seq 400); do ls linked.txt.?????? >/dev/null 2>&1 && break; sleep 0.02; done
    ls linked.txt.?????? >/dev/null 2>&1 || fail "no copy of the whole output while the file is rewritten"
    rewriting=$(cat /proc/$tracer/task/$tracer/children)
  }
  echo old > linked.txt; ln linked.txt other.txt
  for signal in TERM INT; do
    slow_rewrite; kill -s $signal $rewriting; wait $tracer; status=$?
    [ "$status" = 0 ] || { cat err >&2; fail "SIG$signal during the rewrite: the run exited $status"; }
    expect_err "SIG$signal came while linked.txt was being put in place and waited until it was: linked.txt holds the whole output"
    cmp -s other.txt expected.txt || fail "SIG$signal: the rewrite was not finished"
    [ -z "$(ls -A | grep '^linked\.txt\.')" ] || fail "SIG$signal: the copy was left"
    echo old > linked.txt
  done
  slow_rewrite; kill -KILL $rewriting; wait $tracer
  kept=$(ls linked.txt.??????)
  cmp -s "$kept" expected.txt || fail "SIGKILL during the rewrite: $kept is not the whole output"
  [ "$(stat -c %i linked.txt)" = "$(stat -c %i other.txt)" ] || fail "the hard link was broken"
  ;;
output_fifo_and_device)
  # A FIFO or a device is written straight into and stays what it is.
  printf '\xc1\xc2' > ab.ebc
  mkfifo out.fifo
  timeout 20 cat out.fifo > from-fifo.txt & reader=$!  # gives up if the FIFO is replaced
  run 0 "$v4conv" decode --set 20 -o out.fifo ab.ebc
  wait $reader
  [ -p out.fifo ] || fail "the FIFO was replaced"
  [ "$(cat from-fifo.txt)" = AB ] || fail "the FIFO's reader got '$(cat from-fifo.txt)'"
  if [ "$(id -u)" = 0 ] && mknod null c 1 3 2>/dev/null; then
    run 0 "$v4conv" decode --set 20 -o null ab.ebc
    [ -c null ] || fail "the device node was replaced"
  fi
  [ -z "$(ls -A | grep -e '\.fifo\.' -e '^null\.')" ] || fail "temporary files left: $(ls -A)"
  ;;
output_directory)
  printf '\xc1\xc2' > ab.ebc; mkdir -p result.d
  run 1 "$v4conv" decode --set 20 -o result.d ab.ebc; expect_err "cannot write result.d: it is a directory"
  [ -d result.d ] && [ -z "$(ls -A result.d)" ] && [ "$(ls -A | grep -c '^result\.d\.')" = 0 ] || fail "the directory was touched"
  ;;
output_signals)
  # A run stopped by a signal while it waits for input leaves no file of
  # its output and dies of the signal.
  set -m  # background runs keep the default action of SIGINT
  mkfifo in.fifo
  signals="INT TERM HUP"
  # Wine turns SIGINT into the console's Ctrl-C event; the run then ends with
  # STATUS_CONTROL_C_EXIT (0xC000013A), of which a Unix parent sees 0x3A.
  # SIGTERM and SIGHUP end Wine itself, as TerminateProcess would end the
  # run, without the handler; Ctrl-Break cannot be sent here.
  [ -z "$windows" ] || signals=INT
  for signal in $signals; do
    "$v4conv" decode --set 20 -o out.txt in.fifo 2>err & pid=$!
    exec 3>in.fifo; printf '\xc1\xc2' >&3
    for _ in $(seq 200); do holds_output $pid && break; sleep 0.05; done
    holds_output $pid || fail "the run does not hold its output file while it waits for input"
    kill -s $signal $pid; wait $pid; status=$?; exec 3>&-
    expected=$((128 + $(kill -l $signal))); [ -z "$windows" ] || expected=58
    [ "$status" = $expected ] || fail "SIG$signal: the run exited $status"
    [ -z "$(ls -A | grep '^out\.txt')" ] || fail "SIG$signal left $(ls -A | grep '^out\.txt')"
  done
  ;;
output_write_limit)
  skip_on_windows "a write limit (ulimit -f) kills Wine itself with SIGXFSZ; Windows has no such limit"
  # A write limit fails the run with a message instead of killing it, and
  # its temporary file goes.
  head -c 1048576 /dev/zero | tr '\0' '\301' > big.ebc
  ( ulimit -f 64; "$v4conv" decode --set 20 -o out.txt big.ebc ) >out 2>err; status=$?
  [ "$status" = 1 ] || fail "under a write limit the run exited $status"
  expect_err "cannot write out.txt: File too large"
  [ -z "$(ls -A | grep '^out\.txt')" ] || fail "the write limit left $(ls -A | grep '^out\.txt')"
  ;;
long_records)
  # Records longer than a read chunk: shift state across the cut, and
  # blanks inside a record kept while its trailing blanks go.
  head -c 1800000 /dev/zero | tr '\0' 'x' | sed 's/x/漢/g' > ja.utf8; printf 'ABC' >> ja.utf8
  iconv -f UTF-8 -t IBM930 ja.utf8 > ja.930 || fail "iconv cannot make IBM-930 text"
  length=$(( $(stat -c %s ja.930) + 1500000 ))
  { cat ja.930; head -c 1500000 /dev/zero | tr '\0' '\100'; } > expected.rec
  { cat ja.utf8; echo; } > line.utf8
  run 0 "$v4conv" encode --set 47 --record-length $length -o ja.rec line.utf8
  cmp ja.rec expected.rec || fail "a line longer than a chunk does not encode as one record"
  run 0 "$v4conv" decode --set 47 --record-length $length -o ja.back ja.rec
  cmp ja.back line.utf8 || fail "a record longer than a chunk does not decode whole"
  { printf '\xc1'; head -c 2000000 /dev/zero | tr '\0' '\100'; printf '\xc2'; head -c 2000000 /dev/zero | tr '\0' '\100'; } > blanks.rec
  run 0 "$v4conv" decode --set 20 --record-length 4000002 blanks.rec
  { printf 'A'; head -c 2000000 /dev/zero | tr '\0' ' '; printf 'B\n'; } | cmp - out || fail "blanks inside a long record are not kept"
  run 2 "$v4conv" decode --set 20 --record-length 1048577 --to session blanks.rec; expect_err "at most 1048576 bytes"
  ;;
huge_record_length)
  # Memory stays small whatever the record length (peak resident set size).
  if [ -n "${V4CONV_SANITIZED:-}" ]; then echo "skipped: the sanitizers' own memory"; exit 77; fi
  if [ -n "${V4CONV_EMULATOR:-}" ]; then echo "skipped: the emulator's own memory (qemu-user)"; exit 77; fi
  [ -x /usr/bin/time ] || { echo "skipped: no /usr/bin/time"; exit 77; }
  limit_kb=49152
  printf 'A' > one.bin; head -c 3000000 /dev/zero | tr '\0' 'A' > few.bin
  peak() { /usr/bin/time -f %M -o rss.txt "$@" >/dev/null 2>err; tail -1 rss.txt; }
  for input in one.bin few.bin; do
    for command in decode encode; do
      kb=$(peak "$v4conv" $command --set 20 --record-length 1073741824 $input)
      [ "$kb" -lt $limit_kb ] || fail "$command of $input with --record-length 1073741824 peaked at $kb KiB"
    done
  done
  ;;
bash_completion)
  # Commands, options and the values of options complete; set names come
  # from the program's own listing.
  source "$source/tools/v4conv/v4conv.bash-completion"
  complete_words() { COMP_WORDS=("$v4conv" "$@"); COMP_CWORD=$#; COMPREPLY=(); _v4conv; printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '; }
  expect_completion() { local want=$1; shift; [ "$(complete_words "$@")" = "$want" ] || fail "'v4conv $*' completes as '$(complete_words "$@")', not '$want'"; }
  expect_completion "decode " de
  expect_completion "--set --strict --substitute " decode --s
  expect_completion "--out-order " reals --ou
  expect_completion "EUC-CN EUC-JP EUC-KR EUC-TW " encode --set EUC-
  expect_completion "IBM930 IBM932 IBM933 IBM943 " decode --set IBM9
  expect_completion "Shift_JIS " decode --set Sh
  expect_completion "CPIE930 CPIE933 " decode --file CPIE93
  expect_completion "utf-16be utf-16le " encode --from utf-16
  expect_completion "ibm ieee " reals --from ""
  expect_completion "big little native " reals --out-order ""
  expect_completion "bdw fixed rdw " records --format ""
  expect_completion "csv jsonl " records --to ""
  expect_completion "--copybook " records --cop
  # Without regard to case, as --set takes names; after --set= however bash
  # splits the word; iconv's form.
  expect_completion "IBM930 IBM932 IBM933 IBM943 " decode --set ibm9
  expect_completion "Shift_JIS " decode --set sHiFt
  expect_completion "IBM930 IBM932 IBM933 IBM943 " decode --set = IBM9
  expect_completion "IBM930 IBM932 IBM933 IBM943 " decode --set=IBM9
  expect_completion "IBM-1047 " encode --set = ibm-104
  expect_completion "utf-16be utf-16le " encode --from = UTF-16
  expect_completion "UTF-16BE UTF-16LE " -f IBM037 -t utf-16
  expect_completion "cp930 cp932 cp933 " -f cp93
  expect_completion "--from-code= " -f x --fr
  ;;
binary_bytes)
  # Bytes go through as they are, through pipes and files alike: CR, LF and
  # 0x1A (which a Windows text stream would turn into CR LF or read as the
  # end) decode and encode byte for byte.
  printf 'A\r\nB\x1aC\r\n\x1a' > text.bin; printf '\xc1\x0d\x25\xc2\x3f\xc3\x0d\x25\x3f' > text.ebc
  run 0 "$v4conv" decode --set 59 text.bin; cmp out text.bin || fail "decode from a file: $(hex out)"
  run 0 "$v4conv" decode --set 59 < text.bin; cmp out text.bin || fail "decode through a pipe: $(hex out)"
  cat text.bin | run 0 "$v4conv" encode --set 20; cmp out text.ebc || fail "encode through a pipe: $(hex out)"
  run 0 "$v4conv" encode --set 20 -o back.ebc text.bin; cmp back.ebc text.ebc || fail "encode -o: $(hex back.ebc)"
  cat text.ebc | run 0 "$v4conv" decode --set 20 -o back.txt; cmp back.txt text.bin || fail "decode -o: $(hex back.txt)"
  run 0 "$v4conv" decode --set 20 --to utf-16le text.ebc
  [ "$(hex out)" = 41000d000a0042001a0043000d000a001a00 ] || fail "UTF-16 with CR, LF and 0x1A: $(hex out)"
  # Reals whose bytes are CR, LF and 0x1A come back the same.
  printf '\x41\x1a\x0d\x0a\x42\x1a\x0a\x0d' > reals.ibm
  cat reals.ibm | run 0 "$v4conv" reals --from ibm --to ieee --width 4 --quiet -o reals.ieee
  run 0 "$v4conv" reals --from ieee --to ibm --width 4 --quiet < reals.ieee; cmp out reals.ibm || fail "reals: $(hex out)"
  ;;
non_ascii_names)
  # Input and output files named outside ASCII (on Windows the program
  # gets them in UTF-16) are opened and named in messages as they are.
  printf '\xc1\xc2' > 'データ.ebc'
  run 0 "$v4conv" decode --set 20 -o 'Ausgabe-äöü-出力.txt' 'データ.ebc'
  [ "$(cat 'Ausgabe-äöü-出力.txt')" = AB ] || fail "the output of a non-ASCII name reads '$(cat 'Ausgabe-äöü-出力.txt')'"
  [ "$(ls -A | sort | tr '\n' ' ')" = "Ausgabe-äöü-出力.txt err out データ.ebc " ] || fail "files: $(ls -A)"
  run 1 "$v4conv" decode --set 20 'なし.ebc'; expect_err "cannot open なし.ebc"
  mkdir 'フォルダ'; printf 'AB' > 'フォルダ/ä.utf8'
  run 0 "$v4conv" encode --set 20 -o 'フォルダ/ä.ebc' 'フォルダ/ä.utf8'; [ "$(hex 'フォルダ/ä.ebc')" = c1c2 ] || fail "a file in a folder of a non-ASCII name"
  ;;
output_kept_on_failure)
  # -o OUT over an existing file is all or nothing: an input that fails
  # late (past the first chunk, and in a second input) leaves OUT as it was
  # and no temporary file; a run that succeeds replaces it whole.
  echo "the old content" > out.txt; cp out.txt old.txt
  { head -c 3000000 /dev/zero | tr '\0' 'a'; printf '\377'; } > late-bad.utf8; printf 'ok' > good.utf8
  for inputs in late-bad.utf8 "good.utf8 late-bad.utf8"; do
    # shellcheck disable=SC2086
    run 1 "$v4conv" encode --set 20 -o out.txt $inputs; expect_err "not UTF-8 at byte offset 3000000"
    cmp out.txt old.txt || fail "a failed run ($inputs) changed out.txt"
    [ "$(ls -A | grep -c -e '^out\.txt\.' -e '^\.v4conv')" = 0 ] || fail "temporary files left: $(ls -A)"
  done
  run 1 "$v4conv" encode --set 20 --strict -o out.txt good.utf8 late-bad.utf8; cmp out.txt old.txt || fail "--strict changed out.txt"
  run 0 "$v4conv" encode --set 20 -o out.txt good.utf8; [ "$(hex out.txt)" = 9692 ] || fail "out.txt is not replaced whole: $(hex out.txt)"
  # Nothing is left beside it either (on Windows the old file's backup name).
  [ "$(ls -A | grep -c -e '^out\.txt\.' -e '^\.v4conv')" = 0 ] || fail "files left beside out.txt: $(ls -A)"
  if [ -n "$windows" ]; then
    # A device is written into and no file of its name is made.
    run 0 "$v4conv" encode --set 20 -o NUL good.utf8
    [ "$(ls -A | grep -ci '^nul')" = 0 ] || fail "-o NUL made a file: $(ls -A)"
  fi
  ;;
installed)
  # Installed under a prefix, the program finds its libraries and the table
  # files installed beside it.
  "$V4CONV_CMAKE" --install "$V4CONV_BUILD_DIR" --prefix "$work/prefix" >install.log 2>&1 || { cat install.log >&2; fail "install failed"; }
  # (A cross build's program runs through the emulator, V4CONV_EMULATOR;
  # Wine names the program's folder by its drive, Z: for /.)
  program=$work/prefix/bin/v4conv${windows:+.exe}
  # shellcheck disable=SC2086
  run 0 ${V4CONV_EMULATOR:-} "$program" sets; with_slashes
  expect_out "reference path: ${windows:+Z:}$work/prefix/bin/../share/ZETV4DataAdmin/reffiles"
  # shellcheck disable=SC2086
  run 0 ${V4CONV_EMULATOR:-} "$program" decode --set 80 "$examples/korean-euckr.txt"
  [ "$(cat out)" = "부품 목록: 볼트와 너트 123개" ] || fail "the installed program decodes '$(cat out)'"
  # Its own sets from the folder installed beside it.
  # shellcheck disable=SC2086
  run 0 ${V4CONV_EMULATOR:-} "$program" sets IBM-1047; with_slashes
  expect_out "${windows:+Z:}$work/prefix/bin/../share/ZETV4DataAdmin/reffiles-v4conv/NLS/codepage/CPIE1047.codepage"
  printf '\x82\xa0\x1a' > ja.w31j
  # shellcheck disable=SC2086
  run 0 ${V4CONV_EMULATOR:-} "$program" decode --set cp932 ja.w31j
  [ "$(hex out)" = e381821a ] || fail "the installed program decodes cp932 as $(hex out)"
  libdir=${V4CONV_INSTALL_LIBDIR:-lib}  # lib, lib64 or a multiarch lib/TRIPLET
  [ -f "$work/prefix/$libdir/pkgconfig/ZETV4DataAdmin.pc" ] || fail "no pkg-config file in $libdir"
  [ -f "$work/prefix/$libdir/cmake/ZETV4DataAdmin/ZETV4DataAdminConfig.cmake" ] || fail "no CMake package in $libdir"
  [ -f "$work/prefix/share/bash-completion/completions/v4conv" ] || fail "no bash completion installed"
  # The man page, when the build had help2man.
  if grep -q '^HELP2MAN_EXECUTABLE:FILEPATH=/' "$V4CONV_BUILD_DIR/CMakeCache.txt"; then
    page="$work/prefix/share/man/man1/v4conv.1"
    [ -f "$page" ] || fail "no man page installed"
    for text in '.SH SYNOPSIS' '.SH "EXIT STATUS"' '.SS "v4conv decode"' '.SS "v4conv -f FROM -t TO"' '--out-order ORDER' '.SH ENVIRONMENT'; do
      grep -qF -- "$text" "$page" || fail "the man page lacks $text"
    done
  fi
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "ok: $case_name"
