// Reading the data lines of an open code-page table file into a forward or an
// inverse table, or as a list of lines. A line is parsed in place in the line buffer: nothing is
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

enum NumberRead { kNoDigits, kNumber, kTooWide };

// Reads one hexadecimal number the way strtoul with base 16 does: white space,
// an optional "0x"/"0X" (only when a digit follows), the digits. *end is where
// the digits stopped. A number that does not fit 32 bits is never wrapped.
NumberRead ParseHexNumber(const char* text, const char** end, unsigned int* number) {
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
  *end = reinterpret_cast<const char*>(p);
  *number = fits ? static_cast<unsigned int>(value) : 0;
  if (p == digits) return kNoDigits;
  return fits ? kNumber : kTooWide;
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

int Refuse(ZETV4CSTableFileDiagnosis* why, int problem, int line, unsigned int code = 0, unsigned int value = 0) {
  if (why != nullptr) {
    why->problem = problem;
    why->line = line;
    why->number = problem == ZETV4CS_TABLE_FILE_CODE_TOO_LARGE ? code : value;
  }
  return 0;
}

int Accept(ZETV4CSTableFileDiagnosis* why) {
  if (why != nullptr) {
    why->problem = ZETV4CS_TABLE_FILE_READ;
    why->line = 0;
    why->number = 0;
  }
  return 1;
}

// Walks the data lines of an open file, handing each code and value to store
// (which answers a problem, or ZETV4CS_TABLE_FILE_READ to take the line). 1 at
// the end marker or once count lines were stored; 0 when a line is refused or
// the file ends before either: a truncated file must not pass for a whole
// one. Lines are numbered from 1 for the report in *why.
template <class Store>
int ReadDataLines(unsigned int handle, int count, Store store, ZETV4CSTableFileDiagnosis* why) {
  char line[ZETV4CS_TABLE_LINE_SIZE];
  int lineNumber = 0;
  do {
    if (!ReadLine(handle, line)) return Refuse(why, ZETV4CS_TABLE_FILE_NO_START_MARKER, 0);
    ++lineNumber;
  } while (std::strncmp(line, kStartMarker, kStartMarkerLength) != 0);
  for (int skipped = 0; skipped < kLinesAfterStartMarker; ++skipped) {
    if (!ReadLine(handle, line)) return Refuse(why, ZETV4CS_TABLE_FILE_TRUNCATED, lineNumber);
    ++lineNumber;
  }
  int stored = 0;
  while (ReadLine(handle, line)) {
    ++lineNumber;
    if (std::strncmp(line, kEndMarker, kEndMarkerLength) == 0) return Accept(why);
    const char* end = line;
    unsigned int code = 0;
    unsigned int value = 0;
    const NumberRead codeRead = ParseHexNumber(line, &end, &code);
    if (codeRead == kNoDigits) continue;  // a blank or comment line: no data
    if (codeRead == kTooWide) return Refuse(why, ZETV4CS_TABLE_FILE_NUMBER_TOO_WIDE, lineNumber);
    const NumberRead valueRead = ParseHexNumber(end, &end, &value);
    if (valueRead == kNoDigits) return Refuse(why, ZETV4CS_TABLE_FILE_NO_VALUE, lineNumber);
    if (valueRead == kTooWide) return Refuse(why, ZETV4CS_TABLE_FILE_NUMBER_TOO_WIDE, lineNumber);
    const int problem = store(code, value);
    if (problem != ZETV4CS_TABLE_FILE_READ) return Refuse(why, problem, lineNumber, code, value);
    if (++stored == count) return Accept(why);
  }
  return Refuse(why, ZETV4CS_TABLE_FILE_TRUNCATED, lineNumber);
}

// A line as a forward table of limit entries takes it.
int ForwardProblemOf(unsigned int code, unsigned int value, unsigned int limit) {
  if (code >= limit) return ZETV4CS_TABLE_FILE_CODE_TOO_LARGE;
  if (value >= kUcs2Limit) return ZETV4CS_TABLE_FILE_VALUE_TOO_LARGE;
  return ZETV4CS_TABLE_FILE_READ;
}

}  // namespace

int ReadTransTable(unsigned int* handle, int size, unsigned short* table) {
  if (handle == nullptr || *handle == 0 || size < 1 || table == nullptr) return 0;
  const unsigned int limit = static_cast<unsigned int>(size);
  return ReadDataLines(
      *handle, size,
      [table, limit](unsigned int code, unsigned int value) {
        const int problem = ForwardProblemOf(code, value, limit);
        if (problem == ZETV4CS_TABLE_FILE_READ) table[code] = static_cast<unsigned short>(value);
        return problem;
      },
      nullptr);
}

int ReadTransTableInvers(unsigned int* handle, int count, unsigned char* table) {
  if (handle == nullptr || *handle == 0 || count < 1 || table == nullptr) return 0;
  return ReadDataLines(
      *handle, count,
      [table](unsigned int code, unsigned int value) {
        // Only the code's low 16 bits matter.
        if (value >= kUcs2Limit) return static_cast<int>(ZETV4CS_TABLE_FILE_VALUE_TOO_LARGE);
        table[2 * value] = static_cast<unsigned char>((code >> 8) & 0xFF);
        table[2 * value + 1] = static_cast<unsigned char>(code & 0xFF);
        return static_cast<int>(ZETV4CS_TABLE_FILE_READ);
      },
      nullptr);
}

int ReadTableLines(unsigned int* handle, int size, ZETV4CSTableLine* lines, int* lineCount,
                   ZETV4CSTableFileDiagnosis* why) {
  if (lineCount != nullptr) *lineCount = 0;
  if (handle == nullptr || *handle == 0 || size < 1 || size > ZETV4CS_INVERSE_ENTRIES) return 0;
  const unsigned int limit = static_cast<unsigned int>(size);
  int count = 0;
  const int read = ReadDataLines(
      *handle, size,
      [lines, limit, &count](unsigned int code, unsigned int value) {
        const int problem = ForwardProblemOf(code, value, limit);
        if (problem == ZETV4CS_TABLE_FILE_READ && lines != nullptr) {
          lines[count] = ZETV4CSTableLine{static_cast<unsigned short>(code), static_cast<unsigned short>(value)};
        }
        if (problem == ZETV4CS_TABLE_FILE_READ) ++count;
        return problem;
      },
      why);
  if (lineCount != nullptr) *lineCount = count;
  return read;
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

int ReadTableLinesFile(const char* name, int size, ZETV4CSTableLine* lines, int* lineCount) {
  if (lineCount != nullptr) *lineCount = 0;
  return ReadWholeFile(name, [=](unsigned int* handle) { return ReadTableLines(handle, size, lines, lineCount); });
}

const char* DescribeTableFileProblem(int problem) {
  switch (problem) {
    case ZETV4CS_TABLE_FILE_READ: return "read";
    case ZETV4CS_TABLE_FILE_NOT_FOUND: return "not found";
    case ZETV4CS_TABLE_FILE_UNREADABLE: return "exists but cannot be opened as a regular file";
    case ZETV4CS_TABLE_FILE_NO_START_MARKER: return "no line starts with *START CP*";
    case ZETV4CS_TABLE_FILE_TRUNCATED: return "the file ends before its *END CP* line";
    case ZETV4CS_TABLE_FILE_NUMBER_TOO_WIDE: return "a number wider than 32 bits";
    case ZETV4CS_TABLE_FILE_NO_VALUE: return "a code without a value";
    case ZETV4CS_TABLE_FILE_CODE_TOO_LARGE: return "a code that does not fit the table";
    case ZETV4CS_TABLE_FILE_VALUE_TOO_LARGE: return "a value of 0x10000 or more";
    default: return "unknown problem";
  }
}
