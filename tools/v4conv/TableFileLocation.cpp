// The library's candidate names of a table file, as the file system names
// them, and the first one the library would open.
#include "TableFileLocation.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "tables/ZETV4CSTableFile.h"

namespace v4conv {

std::string ReferencePath() {
  const char* value = std::getenv("ZETReffilesPath");
  return value ? value : "";
}

namespace {

bool Collect(const char* candidate, void* context) {
  std::string name(candidate);
  for (char& c : name) {
    if (c == '\\') c = '/';  // as the foundation library opens it
  }
  static_cast<TableFileSearch*>(context)->tried.push_back(name);
  return false;  // every candidate, for the message
}

}  // namespace

TableFileSearch LocateTableFile(const std::string& baseName) {
  TableFileSearch search;
  ListTableFileCandidates(baseName.c_str(), Collect, &search);
  for (const std::string& candidate : search.tried) {
    // The library opens regular files only.
    struct stat status;
    if (stat(candidate.c_str(), &status) == 0 && S_ISREG(status.st_mode) && access(candidate.c_str(), R_OK) == 0) {
      search.found = candidate;
      break;
    }
  }
  return search;
}

}  // namespace v4conv
