// Candidate names of a table file along ZETReffilesPath, in search order.
#include "TableFileLocation.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace v4conv {

std::string ReferencePath() {
  const char* value = std::getenv("ZETReffilesPath");
  return value ? value : "";
}

TableFileSearch LocateTableFile(const std::string& baseName) {
  TableFileSearch search;
  const std::string path = ReferencePath();
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(';', start);
    if (end == std::string::npos) end = path.size();
    std::string directory = path.substr(start, end - start);
    start = end + 1;
    if (directory.empty()) continue;
    if (directory.back() != '\\' && directory.back() != '/') directory += '/';
    for (const char* kind : {"codepage", "fontcode"}) {
      std::string candidate = directory + "NLS/" + kind + "/" + baseName + "." + kind;
      for (char& c : candidate) {
        if (c == '\\') c = '/';
      }
      search.tried.push_back(candidate);
      // The library opens regular files only.
      struct stat status;
      if (search.found.empty() && stat(candidate.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
          access(candidate.c_str(), R_OK) == 0) {
        search.found = candidate;
        return search;
      }
    }
  }
  return search;
}

}  // namespace v4conv
