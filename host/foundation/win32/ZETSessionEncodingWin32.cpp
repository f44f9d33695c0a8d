// Session text on Windows is in the default ANSI code page of the thread
// locale, as GetLocaleInfoW reports it (never CP_ACP: the system's page may
// differ from the locale's), worked out once, at first use. A page the system
// cannot convert, or no answer, gives ASCII, as on Linux.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

#include "../ZETFoundationInternal.h"
#include "ZETHostControl.h"
#include "../ZETSpareBuffers.h"

namespace {

using zethost::detail::CodePageCodec;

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

CodePageCodec& Current() {
  static CodePageCodec* codec = [] {
    unsigned page = 0;
    CPINFO info;
    if (!LocaleCodePage(page) || page == 0 || !GetCPInfo(page, &info)) page = 0;
    return new CodePageCodec(page);  // outlives every static user
  }();
  return *codec;
}

constexpr unsigned short kReplacement = 0xFFFD;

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
  const int written = MultiByteToWideChar(_codePage, 0, reinterpret_cast<const char*>(bytes),
                                          static_cast<int>(length), reinterpret_cast<wchar_t*>(units),
                                          static_cast<int>(length));
  return written > 0 ? static_cast<size_t>(written) : 0;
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
    out += static_cast<size_t>(written);
    i = end;
  }
  buffer[out] = '\0';
  return out;
}

SessionTextCodec& SessionCodec() { return Current(); }

}  // namespace detail

std::string SessionTextEncoding() { return Current().name(); }

std::string CurrentAnsiCodePage() {
  unsigned page = 0;
  return LocaleCodePage(page) ? std::to_string(page) : std::string();
}

}  // namespace zethost
