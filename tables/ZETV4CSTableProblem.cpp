// The calling thread's last table problem. A load on one thread never
// changes what another thread reads. The text lives in a buffer of the
// thread's own, grown as a line needs and freed when the thread ends; its
// length is kept apart so that a successful load looks at one integer.
#include "tables/ZETV4CSTableProblem.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

struct ProblemText {
  char* text = nullptr;
  int capacity = 0;
  ~ProblemText() { delete[] text; }
};

thread_local ProblemText problemText;
thread_local int problemLength = 0;

// Room for length characters and the terminator; false without memory.
bool Reserve(int length) {
  if (length < problemText.capacity) return true;
  char* grown = new (std::nothrow) char[static_cast<size_t>(length) + 1];
  if (grown == nullptr) return false;
  delete[] problemText.text;
  problemText.text = grown;
  problemText.capacity = length + 1;
  return true;
}

const char kNoMemory[] = "out of memory while recording why a table did not load";

}  // namespace

void ClearTableProblem() {
  if (problemLength != 0) problemLength = 0;
}

void SetTableProblem(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  va_list again;
  va_copy(again, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, arguments);
  va_end(arguments);
  if (length >= 0 && Reserve(length)) {
    std::vsnprintf(problemText.text, static_cast<size_t>(length) + 1, format, again);
    problemLength = length;
  } else if (Reserve(static_cast<int>(sizeof kNoMemory) - 1)) {
    std::memcpy(problemText.text, kNoMemory, sizeof kNoMemory);
    problemLength = static_cast<int>(sizeof kNoMemory) - 1;
  } else {
    problemLength = 0;  // nothing to show, and no memory to show it in
  }
  va_end(again);
}

int CopyTableProblem(char* text, int capacity) {
  const int length = problemLength;
  if (text != nullptr && capacity > 0) {
    const int copied = length < capacity ? length : capacity - 1;
    if (copied > 0) std::memcpy(text, problemText.text, static_cast<size_t>(copied));
    text[copied] = '\0';
  }
  return length;
}
