// Reading the data lines of an open code-page table file into a forward or an
// inverse table. A line is parsed in place in the line buffer: nothing is
// allocated per line, the largest files having some twenty thousand lines.
#include <cstring>

#include "ZETFoundation.h"
#include "tables/ZETV4CSTableFile.h"

namespace {

const char kStartMarker[] = "*START CP*";
const char kEndMarker[] = "*END CP*";
const size_t kStartMarkerLength = sizeof kStartMarker - 1;
const size_t kEndMarkerLength = sizeof kEndMarker - 1;
const int kLinesAfterStartMarker = 2;
const unsigned int kUcs2Limit = 0x10000;

const unsigned char kNoDigit = 0xFF;
// Value of each byte as a hexadecimal digit, kNoDigit for any other byte.
const unsigned char kHexDigitValue[256] = {
#define N kNoDigit
    N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N,  // 0x00
    N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N,  // 0x10
    N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N,  // 0x20
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, N, N, N, N, N, N,  // 0x30 '0'..'9'
    N, 10, 11, 12, 13, 14, 15, N, N, N, N, N, N, N, N, N,  // 0x40 'A'..'F'
    N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N,  // 0x50
    N, 10, 11, 12, 13, 14, 15, N, N, N, N, N, N, N, N, N,  // 0x60 'a'..'f'
    N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N,  // 0x70
    N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N,  // 0x80
    N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N,  // 0x90
    N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N,  // 0xA0
    N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N,  // 0xB0
    N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N,  // 0xC0
    N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N,  // 0xD0
    N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N,  // 0xE0
    N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N,  // 0xF0
#undef N
};

bool IsBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Reads one hexadecimal number the way strtoul with base 16 does: white space,
// an optional "0x"/"0X" (only when a digit follows), the digits. *end is where
// the digits stopped, or text itself when there were none (the number is then
// 0). False when the number does not fit 32 bits: it is never wrapped.
bool ParseHexNumber(const char* text, const char** end, unsigned int* number) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (IsBlank(*p)) ++p;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && kHexDigitValue[p[2]] != kNoDigit) p += 2;
  const unsigned char* digits = p;
  unsigned long long value = 0;
  bool fits = true;
  for (unsigned char digit; (digit = kHexDigitValue[*p]) != kNoDigit; ++p) {
    if (fits) {
      value = value * 16 + digit;
      if (value > 0xFFFFFFFFull) fits = false;
    }
  }
  *end = p == digits ? text : reinterpret_cast<const char*>(p);
  *number = fits ? static_cast<unsigned int>(value) : 0;
  return fits;
}

// Reads the next line into line (at most its first 79 characters). The rest
// of a longer line is dropped: read as a line of its own, a trailing comment
// would become a data line that maps some code to a wrong value.
bool ReadLine(unsigned int handle, char (&line)[ZETV4CS_TABLE_LINE_SIZE]) {
  if (ZETFGets(line, ZETV4CS_TABLE_LINE_SIZE, handle) == nullptr) return false;
  size_t length = std::strlen(line);
  if (length + 1 < ZETV4CS_TABLE_LINE_SIZE || line[length - 1] == '\n') return true;
  char rest[ZETV4CS_TABLE_LINE_SIZE];
  do {
    if (ZETFGets(rest, ZETV4CS_TABLE_LINE_SIZE, handle) == nullptr) break;
    length = std::strlen(rest);
  } while (length + 1 == ZETV4CS_TABLE_LINE_SIZE && rest[length - 1] != '\n');
  return true;
}

// Walks the data lines of an open file, handing each code and value to store
// (which answers false to fail the read). 1 at the end marker or once count
// lines were stored; 0 when store refuses a line, a number overflows, or the
// file ends before either: a truncated file must not pass for a whole one.
template <class Store>
int ReadDataLines(unsigned int handle, int count, Store store) {
  char line[ZETV4CS_TABLE_LINE_SIZE];
  do {
    if (!ReadLine(handle, line)) return 0;
  } while (std::strncmp(line, kStartMarker, kStartMarkerLength) != 0);
  for (int skipped = 0; skipped < kLinesAfterStartMarker; ++skipped) {
    if (!ReadLine(handle, line)) return 0;
  }
  int stored = 0;
  while (ReadLine(handle, line)) {
    if (std::strncmp(line, kEndMarker, kEndMarkerLength) == 0) return 1;
    const char* end = line;
    unsigned int code = 0;
    unsigned int value = 0;
    if (!ParseHexNumber(line, &end, &code) || !ParseHexNumber(end, &end, &value)) return 0;
    if (!store(code, value)) return 0;
    if (++stored == count) return 1;
  }
  return 0;
}

// The inverse entry of a line: only the code's low 16 bits matter.
bool InversEntryOf(unsigned int code, unsigned int value, ZETV4CSInversEntry* entry) {
  if (value >= kUcs2Limit) return false;
  entry->ucs = static_cast<unsigned short>(value);
  entry->bytes[0] = static_cast<unsigned char>((code >> 8) & 0xFF);
  entry->bytes[1] = static_cast<unsigned char>(code & 0xFF);
  return true;
}

}  // namespace

int ReadTransTable(unsigned int* handle, int size, unsigned short* table) {
  if (handle == nullptr || *handle == 0 || size < 1 || table == nullptr) return 0;
  const unsigned int limit = static_cast<unsigned int>(size);
  return ReadDataLines(*handle, size, [table, limit](unsigned int code, unsigned int value) {
    if (code >= limit) return false;
    table[code] = static_cast<unsigned short>(value & 0xFFFF);
    return true;
  });
}

int ReadTransTableInvers(unsigned int* handle, int count, unsigned char* table) {
  if (handle == nullptr || *handle == 0 || count < 1 || table == nullptr) return 0;
  return ReadDataLines(*handle, count, [table](unsigned int code, unsigned int value) {
    ZETV4CSInversEntry entry;
    if (!InversEntryOf(code, value, &entry)) return false;
    table[2 * entry.ucs] = entry.bytes[0];
    table[2 * entry.ucs + 1] = entry.bytes[1];
    return true;
  });
}

int ReadTransTableInversEntries(unsigned int* handle, int count, ZETV4CSInversEntry* entries, int* entryCount) {
  if (entryCount != nullptr) *entryCount = 0;
  if (handle == nullptr || *handle == 0 || count < 1 || entries == nullptr || entryCount == nullptr) return 0;
  return ReadDataLines(*handle, count, [entries, entryCount](unsigned int code, unsigned int value) {
    if (!InversEntryOf(code, value, &entries[*entryCount])) return false;
    ++*entryCount;
    return true;
  });
}

namespace {

// Opens name, runs read on the handle and closes the file whatever the outcome.
template <class Read>
int ReadWholeFile(const char* name, Read read) {
  unsigned int handle = 0;
  int result = OpenTableFile(name, &handle) && read(&handle);
  if (handle != 0) ZETFClose(handle);
  return result;
}

}  // namespace

int ReadTransTableFile(const char* name, int size, unsigned short* table) {
  return ReadWholeFile(name, [=](unsigned int* handle) { return ReadTransTable(handle, size, table); });
}

int ReadTransTableInversFile(const char* name, int count, unsigned char* table) {
  return ReadWholeFile(name, [=](unsigned int* handle) { return ReadTransTableInvers(handle, count, table); });
}

int ReadTransTableInversEntriesFile(const char* name, int count, ZETV4CSInversEntry* entries, int* entryCount) {
  if (entryCount != nullptr) *entryCount = 0;
  return ReadWholeFile(name, [=](unsigned int* handle) {
    return ReadTransTableInversEntries(handle, count, entries, entryCount);
  });
}
