// The library's candidate names of a table file and the first one it would
// open, on Windows: the names are session text with the system's
// backslashes, shown as UTF-8.
#include "TableFileLocation.h"

#include <stdio.h>
#include <sys/stat.h>

#include <cstdlib>

#include "ZETFoundation.h"
#include "tables/ZETV4CSTableFile.h"
#include "win32/WideNames.h"

namespace v4conv {

std::string ReferencePath() {
  const char* value = std::getenv("ZETReffilesPath");
  return value ? Utf8FromSessionText(value) : "";
}

namespace {

struct Candidates {
  std::vector<std::string> session;  // as the library builds them
  std::vector<std::string> shown;    // the same in UTF-8
};

bool Collect(const char* candidate, void* context) {
  Candidates& candidates = *static_cast<Candidates*>(context);
  candidates.session.push_back(candidate);
  candidates.shown.push_back(Utf8FromSessionText(candidate));
  return false;  // every candidate, for the message
}

// The library opens regular files only, by their UTF-16 names.
bool OpensAsRegularFile(const std::string& sessionName) {
  ZETUnicodeString name(sessionName.c_str(), sessionName.size());
  const unsigned short* units = name.ConvertToUCChar();
  if (units == nullptr) return false;
  std::wstring wide;
  for (; *units != 0; ++units) wide.push_back(static_cast<wchar_t>(*units));
  FILE* file = _wfopen(wide.c_str(), L"rb");
  if (file == nullptr) return false;
  struct _stat64 status;
  const bool regular = _fstat64(_fileno(file), &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG;
  fclose(file);
  return regular;
}

}  // namespace

TableFileSearch LocateTableFile(const std::string& baseName) {
  Candidates candidates;
  ListTableFileCandidates(baseName.c_str(), Collect, &candidates);
  TableFileSearch search;
  search.tried = candidates.shown;
  for (size_t i = 0; i < candidates.session.size(); ++i) {
    if (OpensAsRegularFile(candidates.session[i])) {
      search.found = candidates.shown[i];
      break;
    }
  }
  return search;
}

}  // namespace v4conv
