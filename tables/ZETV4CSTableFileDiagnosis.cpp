// Why a table file is missing or refused, for tools that tell a user: the
// same search and the same reader as the loaders, with the reason kept. A
// candidate that exists but does not open (no permission, a directory, a
// device, a broken link) is unreadable rather than not found.
#include <sys/stat.h>

#include <cstring>
#include <new>

#include "ZETFoundation.h"
#include "tables/ZETV4CSTableFile.h"

namespace {

struct Diagnosing {
  int size;
  int index;  // of the candidate being visited
  ZETV4CSTableFileDiagnosis* diagnosis;
};

// The name the foundation library opens for a candidate: "\" is "/".
bool EntryExists(const char* candidate) {
  const size_t length = std::strlen(candidate);
  char* name = new (std::nothrow) char[length + 1];
  if (name == nullptr) return false;
  for (size_t i = 0; i <= length; ++i) name[i] = candidate[i] == '\\' ? '/' : candidate[i];
  struct stat status;
  const bool exists = lstat(name, &status) == 0;
  delete[] name;
  return exists;
}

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
  *diagnosis = ZETV4CSTableFileDiagnosis{ZETV4CS_TABLE_FILE_NOT_FOUND, 0, -1};
  if (name == nullptr || size < 1) return 0;
  Diagnosing state{size, 0, diagnosis};
  ListTableFileCandidates(name, Diagnose, &state);
  return diagnosis->problem == ZETV4CS_TABLE_FILE_READ ? 1 : 0;
}
