// Session text is 8-bit text in the process's ANSI code page as the locale
// service reports it; no answer, or a page not listed here, gives ASCII.
// Codecs are opened once per code page and kept for the life of the process.
// The encoding in use follows the locale service's answer: it is worked out
// again after every change of the service's override.
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "ZETFoundationInternal.h"
#include "ZETHostControl.h"
#include "ZETIconvCodec.h"

namespace {

using zethost::detail::IconvCodec;

struct CodePageEncoding {
  const char* codePage;
  const char* iconvNames[2];  // tried in order; null ends the list
  bool stateful;              // the converter holds back base characters for combining marks
};

constexpr CodePageEncoding kCodePageEncodings[] = {
    {"874", {"WINDOWS-874", "CP874"}, false},    {"932", {"CP932", nullptr}, false},
    {"936", {"CP936", "GBK"}, false},            {"949", {"CP949", nullptr}, false},
    {"950", {"CP950", "BIG5"}, false},           {"1250", {"WINDOWS-1250", nullptr}, false},
    {"1251", {"WINDOWS-1251", nullptr}, false},  {"1252", {"WINDOWS-1252", nullptr}, false},
    {"1253", {"WINDOWS-1253", nullptr}, false},  {"1254", {"WINDOWS-1254", nullptr}, false},
    {"1255", {"WINDOWS-1255", nullptr}, true},   {"1256", {"WINDOWS-1256", nullptr}, false},
    {"1257", {"WINDOWS-1257", nullptr}, false},  {"1258", {"WINDOWS-1258", nullptr}, true},
};

// Every thread asks for the current codec at every conversion: the answer is
// read without a lock while the locale service's answer is the one it was
// worked out from, and worked out again under the lock after a change.
struct SessionEncodingState {
  std::mutex lock;
  std::vector<IconvCodec*> opened;  // guarded by lock; every codec opened so far, never closed
  std::atomic<IconvCodec*> current{nullptr};
  std::atomic<unsigned> localeGeneration{0};  // of the answer current was worked out from; 0: none yet
};

SessionEncodingState& State() {
  static SessionEncodingState* state = new SessionEncodingState;  // outlives every static user
  return *state;
}

IconvCodec* Opened(SessionEncodingState& state, const char* name, bool stateful) {
  for (IconvCodec* codec : state.opened)
    if (codec->name() == name) return codec;
  IconvCodec* codec = IconvCodec::Open(name, stateful);
  if (codec != nullptr) state.opened.push_back(codec);
  return codec;
}

IconvCodec* CodecForCodePage(SessionEncodingState& state, const std::string& codePage) {
  for (const CodePageEncoding& row : kCodePageEncodings) {
    if (codePage != row.codePage) continue;
    for (const char* name : row.iconvNames) {
      if (name == nullptr) break;
      if (IconvCodec* codec = Opened(state, name, row.stateful)) return codec;
    }
  }
  return nullptr;
}

IconvCodec& Current() {
  SessionEncodingState& state = State();
  const unsigned localeGeneration = zethost::detail::LocaleGeneration();
  if (state.localeGeneration.load(std::memory_order_acquire) == localeGeneration)
    return *state.current.load(std::memory_order_acquire);
  std::lock_guard<std::mutex> guard(state.lock);
  if (state.localeGeneration.load(std::memory_order_relaxed) == localeGeneration)
    return *state.current.load(std::memory_order_relaxed);  // another thread worked it out meanwhile
  std::string codePage;
  IconvCodec* codec = nullptr;
  if (zethost::detail::AnsiCodePageText(codePage)) codec = CodecForCodePage(state, codePage);
  if (codec == nullptr) codec = IconvCodec::Ascii();
  state.current.store(codec, std::memory_order_release);
  state.localeGeneration.store(localeGeneration, std::memory_order_release);
  return *codec;
}

}  // namespace

namespace zethost {

std::string SessionTextEncoding() { return Current().name(); }

namespace detail {

IconvCodec& SessionCodec() { return Current(); }

// The list of codecs cannot change while the lock is held, so the pools
// released are the ones taken.
void HoldSessionEncodingForFork() {
  SessionEncodingState& state = State();
  state.lock.lock();
  for (IconvCodec* codec : state.opened) codec->HoldPoolForFork();
}

void ReleaseSessionEncodingAfterFork() {
  SessionEncodingState& state = State();
  for (IconvCodec* codec : state.opened) codec->ReleasePoolAfterFork();
  state.lock.unlock();
}

}  // namespace detail
}  // namespace zethost
