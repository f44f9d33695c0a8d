// The entry of v4conv on Windows: the arguments come as UTF-16 (wmain) and
// go on as UTF-8; the standard streams carry bytes as they are, with no
// CR-LF translation and no end at a 0x1A byte. No UTF-8 manifest: it would
// change the ANSI code page, which is what session text is read in.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Commands.h"
#include "win32/WideNames.h"

int wmain(int argc, wchar_t** argv) {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  std::vector<std::string> arguments;
  for (int i = 0; i < argc; ++i) arguments.push_back(v4conv::Utf8FromWide(argv[i], wcslen(argv[i])));
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(&argument[0]);
  pointers.push_back(nullptr);
  return v4conv::RunProgram(argc, pointers.data());
}
