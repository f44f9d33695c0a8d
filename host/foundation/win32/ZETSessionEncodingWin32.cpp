// Session text on Windows is in the default ANSI code page of the thread
// locale, as GetLocaleInfoW reports it (never CP_ACP: the system's page may
// differ from the locale's), worked out at first use and again whenever
// ClearAnsiCodePageOverride asks for it, from the calling thread's locale. A
// page the system cannot convert, or no answer, gives ASCII, as on Linux.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "../ZETFoundationInternal.h"
#include "ZETHostControl.h"
#include "../ZETSameCharacterForms.h"
#include "../ZETSpareBuffers.h"

namespace {

using zethost::detail::CodePageCodec;

constexpr unsigned short kReplacement = 0xFFFD;

bool LocaleCodePage(unsigned& codePage) {
  wchar_t answer[8] = {};
  if (GetLocaleInfoW(GetThreadLocale(), LOCALE_IDEFAULTANSICODEPAGE, answer, 8) <= 0) return false;
  unsigned page = 0;
  for (const wchar_t* c = answer; *c != L'\0'; ++c) {
    if (*c < L'0' || *c > L'9') return false;
    page = page * 10 + static_cast<unsigned>(*c - L'0');
  }
  codePage = page;
  return true;
}

// These pages reject WC_NO_BEST_FIT_CHARS (WideCharToMultiByte's rule); they
// have no best-fit mappings to refuse.
bool TakesNoFlags(unsigned codePage) {
  return codePage == CP_UTF7 || codePage == CP_UTF8 || codePage == 42 || codePage == 54936 ||
         (codePage >= 50220 && codePage <= 50229) || (codePage >= 57002 && codePage <= 57011);
}

// Every conversion reads the current codec without a lock; a new one is
// worked out under the lock. Codecs are kept for the life of the process, so
// a conversion that read the old one finishes in it.
struct SessionEncodingState {
  std::mutex lock;
  std::vector<CodePageCodec*> made;  // guarded by lock; one per code page so far, never freed
  std::atomic<CodePageCodec*> current{nullptr};
};

SessionEncodingState& State() {
  static SessionEncodingState* state = new SessionEncodingState;  // outlives every static user
  return *state;
}

CodePageCodec* CodecOfThreadLocale(SessionEncodingState& state) {
  unsigned page = 0;
  CPINFO info;
  if (!LocaleCodePage(page) || page == 0 || !GetCPInfo(page, &info)) page = 0;
  for (CodePageCodec* codec : state.made)
    if (codec->codePage() == page) return codec;
  CodePageCodec* codec = new CodePageCodec(page);
  state.made.push_back(codec);
  return codec;
}

CodePageCodec& WorkOutAgain() {
  SessionEncodingState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  CodePageCodec* codec = CodecOfThreadLocale(state);
  state.current.store(codec, std::memory_order_release);
  return *codec;
}

CodePageCodec& Current() {
  SessionEncodingState& state = State();
  if (CodePageCodec* codec = state.current.load(std::memory_order_acquire)) return *codec;
  std::lock_guard<std::mutex> guard(state.lock);
  if (CodePageCodec* codec = state.current.load(std::memory_order_relaxed)) return *codec;  // another thread's
  CodePageCodec* codec = CodecOfThreadLocale(state);
  state.current.store(codec, std::memory_order_release);
  return *codec;
}

bool IsSurrogate(unsigned short unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

}  // namespace

namespace zethost {
namespace detail {

CodePageCodec::CodePageCodec(unsigned codePage)
    : _codePage(codePage),
      _id(codePage + 1),
      _encodeFlags(codePage == 0 || TakesNoFlags(codePage) ? 0 : WC_NO_BEST_FIT_CHARS),
      _name(codePage == 0 ? "ASCII" : "CP" + std::to_string(codePage)) {}

size_t CodePageCodec::Decode(const unsigned char* bytes, size_t length, unsigned short* units) {
  if (length == 0) return 0;
  if (_codePage == 0) {
    for (size_t i = 0; i < length; ++i) units[i] = bytes[i] < 0x80 ? bytes[i] : kReplacement;
    return length;
  }
  // The caller holds the length within an int (ZETUnicodeString's count).
  // Text that decodes whole, the common case, in one call.
  const int written = MultiByteToWideChar(_codePage, MB_ERR_INVALID_CHARS, reinterpret_cast<const char*>(bytes),
                                          static_cast<int>(length), reinterpret_cast<wchar_t*>(units),
                                          static_cast<int>(length));
  if (written > 0) return static_cast<size_t>(written);
  // Else character by character: the system's own replacement is "?" or the
  // page's default character, and after a lead byte with no trail it takes
  // the next byte with it, so a space or a letter would be lost.
  return DecodeEachCharacter(bytes, length, units);
}

// One U+FFFD for each byte that starts no character of the page; the bytes
// after it are read again as themselves.
size_t CodePageCodec::DecodeEachCharacter(const unsigned char* bytes, size_t length, unsigned short* units) {
  size_t out = 0;
  size_t i = 0;
  while (i < length) {
    const size_t size = IsDBCSLeadByteEx(_codePage, bytes[i]) && i + 1 < length ? 2 : 1;
    wchar_t unit[2];
    const int written = MultiByteToWideChar(_codePage, MB_ERR_INVALID_CHARS, reinterpret_cast<const char*>(bytes + i),
                                            static_cast<int>(size), unit, 2);
    if (written == 1 && !(size == 1 && IsDBCSLeadByteEx(_codePage, bytes[i]))) {
      units[out++] = static_cast<unsigned short>(unit[0]);
      i += size;
    } else {
      units[out++] = kReplacement;
      ++i;
    }
  }
  return out;
}

size_t CodePageCodec::Encode(const unsigned short* units, size_t count, char*& buffer, size_t& capacity) {
  // Two bytes per unit is the most a double-byte page needs; MBCS pages with
  // longer codes are asked for their size.
  size_t needed = count * 2 + 1;
  CPINFO info;
  if (_codePage != 0 && GetCPInfo(_codePage, &info) && info.MaxCharSize > 2)
    needed = count * static_cast<size_t>(info.MaxCharSize) + 1;
  if (buffer == nullptr || capacity < needed) {
    GiveBackTextBuffer(buffer, capacity);
    buffer = TakeTextBuffer(needed, capacity);
  }
  size_t out = 0;
  size_t i = 0;
  while (i < count) {
    // Surrogates are no characters of UCS-2 text: one "?" each, as on Linux.
    if (IsSurrogate(units[i]) || (_codePage == 0 && units[i] >= 0x80)) {
      buffer[out++] = '?';
      ++i;
      continue;
    }
    size_t end = i;
    while (end < count && !IsSurrogate(units[end]) && !(_codePage == 0 && units[end] >= 0x80)) ++end;
    if (_codePage == 0) {
      for (; i < end; ++i) buffer[out++] = static_cast<char>(units[i]);
      continue;
    }
    BOOL usedDefault = FALSE;
    // Pages that take no flags take no default character either.
    const bool flagsAllowDefault = !TakesNoFlags(_codePage);
    const int written = WideCharToMultiByte(
        _codePage, _encodeFlags, reinterpret_cast<const wchar_t*>(units + i), static_cast<int>(end - i),
        buffer + out, static_cast<int>(capacity - out), flagsAllowDefault ? "?" : nullptr,
        flagsAllowDefault ? &usedDefault : nullptr);
    if (written <= 0) {
      for (; i < end; ++i) buffer[out++] = '?';
      continue;
    }
    if (!usedDefault) {
      out += static_cast<size_t>(written);
      i = end;
      continue;
    }
    // A character the page lacks: unit by unit again, each such one as its
    // other form where the page holds that (ZETSameCharacterForms.h).
    for (; i < end; ++i) out += EncodeOne(units[i], buffer + out, capacity - out);
  }
  buffer[out] = '\0';
  return out;
}

size_t CodePageCodec::EncodeOne(unsigned short unit, char* at, size_t room) const {
  const unsigned short forms[2] = {unit, OtherFormOf(unit)};
  for (unsigned short form : forms) {
    if (form == 0) break;
    BOOL usedDefault = FALSE;
    const int written = WideCharToMultiByte(_codePage, _encodeFlags, reinterpret_cast<const wchar_t*>(&form), 1, at,
                                            static_cast<int>(room), "?", &usedDefault);
    if (written > 0 && !usedDefault) return static_cast<size_t>(written);
  }
  *at = '?';
  return 1;
}

SessionTextCodec& SessionCodec() { return Current(); }

}  // namespace detail

std::string SessionTextEncoding() { return Current().name(); }

void ClearAnsiCodePageOverride() { WorkOutAgain(); }

std::string CurrentAnsiCodePage() {
  unsigned page = 0;
  return LocaleCodePage(page) ? std::to_string(page) : std::string();
}

}  // namespace zethost
