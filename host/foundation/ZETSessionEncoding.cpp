// Session text is 8-bit text in the process's ANSI code page as the locale
// service reports it; no answer, or a page not listed here, gives ASCII.
// Codecs are opened once per code page and kept for the life of the process.
// The encoding in use follows the locale service's answer: it is worked out
// again after every change of the service's override.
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

struct SessionEncodingState {
  std::vector<IconvCodec*> opened;  // every codec opened so far, never closed
  IconvCodec* current = nullptr;
  unsigned localeGeneration = 0;  // of the answer current was worked out from
  unsigned generation = 0;        // grows whenever current changes
};

SessionEncodingState& State() {
  static SessionEncodingState* state = new SessionEncodingState;  // outlives every static user
  return *state;
}

IconvCodec* Opened(const char* name, bool stateful) {
  SessionEncodingState& state = State();
  for (IconvCodec* codec : state.opened)
    if (codec->name() == name) return codec;
  IconvCodec* codec = IconvCodec::Open(name, stateful);
  if (codec != nullptr) state.opened.push_back(codec);
  return codec;
}

IconvCodec* CodecForCodePage(const std::string& codePage) {
  for (const CodePageEncoding& row : kCodePageEncodings) {
    if (codePage != row.codePage) continue;
    for (const char* name : row.iconvNames) {
      if (name == nullptr) break;
      if (IconvCodec* codec = Opened(name, row.stateful)) return codec;
    }
  }
  return nullptr;
}

IconvCodec& Current() {
  SessionEncodingState& state = State();
  unsigned localeGeneration = zethost::detail::LocaleGeneration();
  if (state.current == nullptr || state.localeGeneration != localeGeneration) {
    std::string codePage;
    IconvCodec* codec = nullptr;
    if (zethost::detail::AnsiCodePageText(codePage)) codec = CodecForCodePage(codePage);
    if (codec == nullptr) codec = IconvCodec::Ascii();
    if (codec != state.current) ++state.generation;
    state.current = codec;
    state.localeGeneration = localeGeneration;
  }
  return *state.current;
}

}  // namespace

namespace zethost {

std::string SessionTextEncoding() { return Current().name(); }

namespace detail {

unsigned SessionEncodingGeneration() {
  Current();
  return State().generation;
}

size_t DecodeSessionText(const unsigned char* bytes, size_t length, unsigned short* units) {
  return Current().Decode(bytes, length, units);
}

size_t EncodeSessionText(const unsigned short* units, size_t count, char*& buffer, size_t& capacity) {
  return Current().Encode(units, count, buffer, capacity);
}

}  // namespace detail
}  // namespace zethost
