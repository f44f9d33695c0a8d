# Writes the help2man include file of v4conv's man page from the program's
# own help: the examples of `v4conv --help` as written, the exit statuses,
# and each command's `--help` under COMMANDS, so the page says what the
# program says.
# Usage: cmake -DV4CONV=program -DOUT=file -P ManPageInclude.cmake

# Text as roff lines kept as written: backslashes escaped, and a line that
# starts with a dot or a quote not taken for a request.
function(as_roff text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(help_of command out)
  execute_process(COMMAND ${V4CONV} ${command} --help OUTPUT_VARIABLE text RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "'${V4CONV} ${command} --help' failed: ${status}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

help_of("" main)
string(REGEX MATCH "\nExamples:\n(.*)\n\nExit status: ([^\n]*\n[^\n]*\n[^\n]*)" found "${main}")
if(NOT found)
  message(FATAL_ERROR "'v4conv --help' has no Examples and Exit status paragraphs")
endif()
as_roff("${CMAKE_MATCH_1}" examples)
string(REPLACE "\n" " " exit_status "${CMAKE_MATCH_2}")

set(page "[=EXAMPLES]\n.nf\n${examples}\n.fi\n\n[EXIT STATUS]\n${exit_status}\n\n[COMMANDS]\n")
foreach(command sets decode encode reals records)
  help_of(${command} help)
  as_roff("${help}" help)
  string(APPEND page ".SS \"v4conv ${command}\"\n.nf\n${help}.fi\n")
endforeach()
# iconv's form, described by 'v4conv -f --help'.
help_of("-f" help)
as_roff("${help}" help)
string(APPEND page ".SS \"v4conv -f FROM -t TO\"\n.nf\n${help}.fi\n")
string(APPEND page "
[ENVIRONMENT]
.TP
.B ZETReffilesPath
Directories of table files, separated by ';', searched left to right; in each,
NLS/codepage/NAME.codepage before NLS/fontcode/NAME.fontcode. Unset or empty:
the table files installed with v4conv.
.TP
.B LC_ALL, LC_CTYPE, LANG
The locale, whose ANSI code page session text is in.
.TP
.B ZETSettingsPath
The directory of Interoperability.settings, whose Code_page names the
national PV code page.

[SEE ALSO]
.BR iconv (1),
.BR uconv (1)
")
file(WRITE ${OUT} "${page}")
