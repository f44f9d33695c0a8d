// Locating a code-page table file: every directory of ZETReffilesPath is tried
// in turn, "NLS\codepage\<name>.codepage" before "NLS\fontcode\<name>.fontcode".
#include <cstring>
#include <new>

#include "ZETFoundation.h"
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

// The stored path, asking the environment until the variable was found set.
const char* ReferencePath() {
  ZETV4CSReferencePath& path = ZETV4CSReferencePathState;
  if (path.found) return path.value;
  delete[] path.value;
  path.value = nullptr;
  const char* value = ZETGetEnv(kPathVariable);
  if (value == nullptr) return nullptr;
  size_t length = std::strlen(value);
  char* copy = new (std::nothrow) char[length + 1];
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, value, length + 1);
  path.value = copy;
  path.found = true;
  return path.value;
}

// Tries one candidate name; true when it opened.
bool OpenCandidate(const char* candidate, unsigned int* handle) {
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
  const char* path = ReferencePath();
  if (path == nullptr) return 0;

  size_t longestForm = 0;
  for (const CandidateForm& form : kCandidateForms) {
    size_t formLength = std::strlen(form.folder) + std::strlen(form.extension);
    if (formLength > longestForm) longestForm = formLength;
  }
  // Room for the longest element, its added backslash, the name and the terminator.
  char* candidate = new (std::nothrow) char[std::strlen(path) + 1 + longestForm + std::strlen(name) + 1];
  if (candidate == nullptr) return 0;

  int opened = 0;
  const char* element = path;
  while (!opened && *element != '\0') {
    const char* elementEnd = std::strchr(element, kPathSeparator);
    if (elementEnd == nullptr) elementEnd = element + std::strlen(element);
    size_t elementLength = static_cast<size_t>(elementEnd - element);
    if (elementLength > 0) {
      std::memcpy(candidate, element, elementLength);
      size_t directoryLength = elementLength;
      if (candidate[directoryLength - 1] != kDirectorySeparator) candidate[directoryLength++] = kDirectorySeparator;
      for (const CandidateForm& form : kCandidateForms) {
        char* tail = candidate + directoryLength;
        const char* const parts[] = {form.folder, name, form.extension};
        for (const char* part : parts) {
          size_t partLength = std::strlen(part);
          std::memcpy(tail, part, partLength);
          tail += partLength;
        }
        *tail = '\0';
        if (OpenCandidate(candidate, handle)) {
          opened = 1;
          break;
        }
      }
    }
    element = *elementEnd == kPathSeparator ? elementEnd + 1 : elementEnd;
  }
  delete[] candidate;
  if (!opened) CloseTableFile(handle);
  return opened;
}
