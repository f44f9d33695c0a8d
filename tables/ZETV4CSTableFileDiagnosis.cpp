// Why a table file is missing or refused, for tools that tell a user: the
// same search and the same reader as the loaders, with the reason kept. A
// candidate that exists but does not open (no permission, a directory, a
// device, a broken link) is unreadable rather than not found.
#include <cstring>
#include <new>

#include "ZETFoundation.h"
#include "tables/ZETV4CSTableEntry.h"
#include "tables/ZETV4CSTableFile.h"
#include "tables/ZETV4CSTableProblem.h"

namespace {

struct Diagnosing {
  int size;
  int index;  // of the candidate being visited
  ZETV4CSTableFileDiagnosis* diagnosis;
};

bool Diagnose(const char* candidate, void* context) {
  Diagnosing& state = *static_cast<Diagnosing*>(context);
  const int index = state.index++;
  unsigned int handle = 0;
  ZETUnicodeString path(candidate);
  if (ZETFOpen(&path, "r", &handle) >= 0 && handle != 0) {
    ZETV4CSTableFileDiagnosis& diagnosis = *state.diagnosis;
    diagnosis.candidate = index;
    ReadTableLines(&handle, state.size, nullptr, nullptr, &diagnosis);
    ZETFClose(handle);
    return true;
  }
  if (handle != 0) ZETFClose(handle);
  if (state.diagnosis->candidate < 0 && EntryExists(candidate)) {
    state.diagnosis->problem = ZETV4CS_TABLE_FILE_UNREADABLE;
    state.diagnosis->candidate = index;
  }
  return false;
}

}  // namespace

int DiagnoseTableFile(const char* name, int size, ZETV4CSTableFileDiagnosis* diagnosis) {
  if (diagnosis == nullptr) return 0;
  *diagnosis = ZETV4CSTableFileDiagnosis{ZETV4CS_TABLE_FILE_NOT_FOUND, 0, -1, 0};
  if (name == nullptr || size < 1) return 0;
  Diagnosing state{size, 0, diagnosis};
  ListTableFileCandidates(name, Diagnose, &state);
  return diagnosis->problem == ZETV4CS_TABLE_FILE_READ ? 1 : 0;
}

namespace {

// Directories named in a not-found line; the rest are counted. A path of
// thousands of directories must not become a message of hundreds of KiB.
const int kDirectoriesNamed = 3;

struct CandidateName {
  int wanted;
  int index;
  char* name;  // new[], as the file system knows it (EntryName); null until found
};

bool TakeCandidate(const char* candidate, void* context) {
  CandidateName& state = *static_cast<CandidateName*>(context);
  if (state.index++ != state.wanted) return false;
  state.name = EntryName(candidate);
  return true;
}

void SetNotFoundProblem(const char* name) {
  const ZETV4CSSearchDirectories path = CurrentTableDirectories();
  if (path.directories == nullptr) {
    SetTableProblem("%s not found: ZETReffilesPath is not set and there is no installed table folder beside the library",
                    name);
    return;
  }
  if (!path.isList) {
    SetTableProblem("%s not found in the installed table folder %s", name, path.directories);
    return;
  }
  // The first few non-empty elements as they are written, then how many more.
  const char* named = nullptr;
  size_t namedLength = 0;
  int count = 0;
  for (const char* element = path.directories; *element != '\0';) {
    const char* end = std::strchr(element, ';');
    if (end == nullptr) end = element + std::strlen(element);
    if (end > element) {
      if (++count == 1) named = element;
      if (count <= kDirectoriesNamed) namedLength = static_cast<size_t>(end - named);
    }
    element = *end == ';' ? end + 1 : end;
  }
  if (count == 0) {
    SetTableProblem("%s not found: ZETReffilesPath names no directory", name);
  } else if (count <= kDirectoriesNamed) {
    SetTableProblem("%s not found in ZETReffilesPath: %.*s", name, static_cast<int>(namedLength), named);
  } else {
    SetTableProblem("%s not found in ZETReffilesPath: %.*s and %d more directories", name,
                    static_cast<int>(namedLength), named, count - kDirectoriesNamed);
  }
}

}  // namespace

void SetTableFileProblem(const char* name, int size) {
  if (name == nullptr) {
    SetTableProblem("no table file named");
    return;
  }
  ZETV4CSTableFileDiagnosis diagnosis;
  DiagnoseTableFile(name, size, &diagnosis);
  if (diagnosis.problem == ZETV4CS_TABLE_FILE_NOT_FOUND) {
    SetNotFoundProblem(name);
    return;
  }
  CandidateName candidate{diagnosis.candidate, 0, nullptr};
  if (diagnosis.candidate >= 0) ListTableFileCandidates(name, TakeCandidate, &candidate);
  const char* where = candidate.name != nullptr ? candidate.name : name;
  switch (diagnosis.problem) {
    case ZETV4CS_TABLE_FILE_READ:
      // Read whole now: it changed after the load tried it, or memory ran out.
      SetTableProblem("%s could not be loaded from %s (out of memory, or the file changed meanwhile)", name, where);
      break;
    case ZETV4CS_TABLE_FILE_UNREADABLE:
      SetTableProblem("%s exists but cannot be opened as a regular file", where);
      break;
    case ZETV4CS_TABLE_FILE_NO_START_MARKER:
      SetTableProblem("%s: no line starts with *START CP*", where);
      break;
    case ZETV4CS_TABLE_FILE_TRUNCATED:
      SetTableProblem("%s ends at line %d, before its *END CP* line", where, diagnosis.line);
      break;
    case ZETV4CS_TABLE_FILE_CODE_TOO_LARGE:
      SetTableProblem("line %d of %s: code 0x%X does not fit a table of %d codes", diagnosis.line, where,
                      diagnosis.number, size);
      break;
    case ZETV4CS_TABLE_FILE_VALUE_TOO_LARGE:
      SetTableProblem("line %d of %s: value 0x%X above 0xFFFF", diagnosis.line, where, diagnosis.number);
      break;
    default:
      SetTableProblem("line %d of %s: %s", diagnosis.line, where, DescribeTableFileProblem(diagnosis.problem));
      break;
  }
  delete[] candidate.name;
}
