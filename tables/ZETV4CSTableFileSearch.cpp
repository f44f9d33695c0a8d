// Locating a code-page table file: every directory of ZETReffilesPath is tried
// in turn, "NLS\codepage\<name>.codepage" before "NLS\fontcode\<name>.fontcode".
// Without the variable (or with an empty value) the installed table folder
// beside the library is the one directory searched.
#include <cstring>
#include <new>

#include "ZETFoundation.h"
#include "tables/ZETV4CSInstalledTables.h"
#include "tables/ZETV4CSTableFile.h"

namespace {

const char kPathVariable[] = "ZETReffilesPath";
const char kPathSeparator = ';';
const char kDirectorySeparator = '\\';

struct CandidateForm {
  const char* folder;
  const char* extension;
};
const CandidateForm kCandidateForms[] = {
    {"NLS\\codepage\\", ".codepage"},
    {"NLS\\fontcode\\", ".fontcode"},
};

void CloseTableFile(unsigned int* handle) {
  if (*handle != 0) {
    ZETFClose(*handle);
    *handle = 0;
  }
}

char* CopyText(const char* text) {
  const size_t length = std::strlen(text);
  char* copy = new (std::nothrow) char[length + 1];
  if (copy != nullptr) std::memcpy(copy, text, length + 1);
  return copy;
}

using SearchPath = ZETV4CSSearchDirectories;

}  // namespace

// The installed folder's name may hold any character, so it is one
// directory, never a list. The stored value is asked for until the variable
// is found set and not empty; from then on it is kept and never changes.
ZETV4CSSearchDirectories CurrentTableDirectories() {
  ZETV4CSReferencePath& path = ZETV4CSReferencePathState;
  std::lock_guard<std::mutex> lock(path.mutex);
  if (!path.found) {
    const char* value = ZETGetEnv(kPathVariable);
    if (value != nullptr && *value != '\0') {
      char* copy = CopyText(value);
      if (copy != nullptr) {
        delete[] path.value;
        path.value = copy;
        path.found = true;
      }
    }
  }
  if (path.found) return SearchPath{path.value, true};
  if (!path.installedLookedUp) {
    path.installed = InstalledTableFolder();
    path.installedLookedUp = true;
  }
  return SearchPath{path.installed, false};
}

namespace {

// Builds each candidate name for name in turn and hands it to visit until
// visit returns true; returns how many names it built.
int VisitCandidates(const SearchPath& path, const char* name, ZETV4CSCandidateVisitor visit, void* context) {
  if (path.directories == nullptr) return 0;
  size_t longestForm = 0;
  for (const CandidateForm& form : kCandidateForms) {
    const size_t formLength = std::strlen(form.folder) + std::strlen(form.extension);
    if (formLength > longestForm) longestForm = formLength;
  }
  // Room for the longest element, its added backslash, the name and the terminator.
  char* candidate =
      new (std::nothrow) char[std::strlen(path.directories) + 1 + longestForm + std::strlen(name) + 1];
  if (candidate == nullptr) return 0;

  int visited = 0;
  bool stop = false;
  const char* element = path.directories;
  while (!stop && *element != '\0') {
    const char* elementEnd = path.isList ? std::strchr(element, kPathSeparator) : nullptr;
    if (elementEnd == nullptr) elementEnd = element + std::strlen(element);
    const size_t elementLength = static_cast<size_t>(elementEnd - element);
    if (elementLength > 0) {
      std::memcpy(candidate, element, elementLength);
      size_t directoryLength = elementLength;
      if (candidate[directoryLength - 1] != kDirectorySeparator) candidate[directoryLength++] = kDirectorySeparator;
      for (const CandidateForm& form : kCandidateForms) {
        char* tail = candidate + directoryLength;
        const char* const parts[] = {form.folder, name, form.extension};
        for (const char* part : parts) {
          const size_t partLength = std::strlen(part);
          std::memcpy(tail, part, partLength);
          tail += partLength;
        }
        *tail = '\0';
        ++visited;
        if (visit(candidate, context)) {
          stop = true;
          break;
        }
      }
    }
    element = *elementEnd == kPathSeparator ? elementEnd + 1 : elementEnd;
  }
  delete[] candidate;
  return visited;
}

// Tries one candidate name; true when it opened.
bool OpenCandidate(const char* candidate, void* context) {
  unsigned int* handle = static_cast<unsigned int*>(context);
  CloseTableFile(handle);
  ZETUnicodeString path(candidate);
  if (ZETFOpen(&path, "r", handle) >= 0) return true;
  CloseTableFile(handle);
  return false;
}

}  // namespace

int OpenTableFile(const char* name, unsigned int* handle) {
  if (name == nullptr || handle == nullptr) return 0;
  CloseTableFile(handle);
  VisitCandidates(CurrentTableDirectories(), name, OpenCandidate, handle);
  return *handle != 0 ? 1 : 0;
}

int ListTableFileCandidates(const char* name, ZETV4CSCandidateVisitor visit, void* context) {
  if (name == nullptr || visit == nullptr) return 0;
  return VisitCandidates(CurrentTableDirectories(), name, visit, context);
}
