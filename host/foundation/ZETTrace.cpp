// Trace channels keep their arguments and write nothing; tests see how many
// were made and destroyed and what the last one was given.
#include <string.h>

#include <mutex>

#include "ZETFoundation.h"
#include "ZETFoundationInternal.h"
#include "ZETHostControl.h"

namespace {

struct TraceState {
  std::mutex lock;  // guards the rest
  int created = 0;
  int destroyed = 0;
  zethost::TraceRecord last;
};

// Never destroyed: a trace channel may be a static object of a library that
// is torn down after this one.
TraceState& State() {
  static TraceState* state = new TraceState;
  return *state;
}

char* Copy(const char* text) {
  if (text == nullptr) return nullptr;
  size_t length = strlen(text);
  char* copy = new char[length + 1];
  memcpy(copy, text, length + 1);
  return copy;
}

}  // namespace

ZETTrace::ZETTrace(const char* name, char* text, ZETTraMode mode, const char* output, int size)
    : _name(Copy(name)), _text(Copy(text)), _mode(mode), _output(Copy(output)), _size(size) {
  TraceState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  ++state.created;
  state.last.name = _name != nullptr ? _name : "";
  state.last.text = _text != nullptr ? _text : "";
  state.last.output = _output != nullptr ? _output : "";
  state.last.mode = static_cast<int>(_mode);
  state.last.size = _size;
}

ZETTrace::~ZETTrace() {
  {
    TraceState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    ++state.destroyed;
  }
  delete[] _name;
  delete[] _text;
  delete[] _output;
}

namespace zethost {
namespace detail {

void HoldTraceForFork() { State().lock.lock(); }

void ReleaseTraceAfterFork() { State().lock.unlock(); }

}  // namespace detail

int TraceObjectsCreated() {
  TraceState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  return state.created;
}

int TraceObjectsDestroyed() {
  TraceState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  return state.destroyed;
}

TraceRecord LastTrace() {
  TraceState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  return state.last;
}

}  // namespace zethost
