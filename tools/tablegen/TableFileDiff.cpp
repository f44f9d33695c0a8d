/*
 * Compares two table files and reports in words how reading and writing characters changed between
 * them. Each file is loaded into two arrays, code to character and character to code, which are
 * then walked in step. The first walk finds codes added, removed or read differently; the second
 * finds characters whose code changed, which the first cannot see when only the line order
 * differs. An empty report means that both arrays match.
 */
#include "TableFileDiff.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "TableLineOrder.h"

namespace v4tablegen {

namespace {

const unsigned int kCodeSpace = 0x10000;

// A file as the library reads it: the last line of a code decides its
// character, the last line of a character its code.
struct ReadTable {
  std::vector<unsigned int> forward = std::vector<unsigned int>(kCodeSpace, kNoCharacter);
  std::vector<unsigned int> inverse = std::vector<unsigned int>(kCodeSpace, kNoCode);
  size_t codes = 0;
};

// Skips to the start marker and two lines beyond it, then reads pairs of hexadecimal numbers up to
// the end marker. On false, *error is set and the table may be partly filled.
bool ReadTableFile(const std::string& path, ReadTable* table, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read " + path;
    return false;
  }
  std::string line;
  // Also ends at the end of the file; the loops below then read nothing and the missing end marker
  // is reported.
  while (std::getline(in, line) && line.compare(0, 10, "*START CP*") != 0) {
  }
  for (int skipped = 0; skipped < 2 && std::getline(in, line); ++skipped) {
  }
  while (std::getline(in, line)) {
    if (line.compare(0, 8, "*END CP*") == 0) {
      // Counted from the finished array, so a code with several lines counts once.
      for (unsigned int character : table->forward) table->codes += character != kNoCharacter;
      return true;
    }
    char* end = nullptr;
    // end is left just after the code, where the second number is parsed from.
    const unsigned long code = std::strtoul(line.c_str(), &end, 16);
    const unsigned long character = std::strtoul(end, nullptr, 16);
    // Both numbers index arrays of kCodeSpace entries, so this check must precede the stores.
    if (code >= kCodeSpace || character >= kCodeSpace) {
      *error = path + ": line out of range: " + line;
      return false;
    }
    // Later lines overwrite earlier ones. If 0x41 and then 0x42 both give U+0041, both codes read
    // as it, but it is written as 0x42.
    table->forward[code] = static_cast<unsigned int>(character);
    table->inverse[character] = static_cast<unsigned int>(code);
  }
  *error = path + ": no *END CP* line";
  return false;
}

std::string Code(unsigned int code) {
  char text[16];
  std::snprintf(text, sizeof text, code <= 0xFF ? "0x%02X" : "0x%04X", code);
  return text;
}

// "U+9BF5 `鯵`": the character's number and, for a printable one, itself.
std::string Character(unsigned int character) {
  char text[32];
  std::snprintf(text, sizeof text, "U+%04X", character);
  std::string result = text;
  // Controls and private-use characters have no glyph to show.
  if (character < 0x20 || (character >= 0x7F && character < 0xA0)) return result;
  if (character >= 0xE000 && character <= 0xF8FF) return result;
  std::string utf8;
  if (character < 0x80) {
    utf8 += static_cast<char>(character);
  } else if (character < 0x800) {
    utf8 += static_cast<char>(0xC0 | character >> 6);
    utf8 += static_cast<char>(0x80 | (character & 0x3F));
  } else {
    // Three bytes are enough below 0x10000: U+9BF5 becomes E9 AF B5.
    utf8 += static_cast<char>(0xE0 | character >> 12);
    utf8 += static_cast<char>(0x80 | (character >> 6 & 0x3F));
    utf8 += static_cast<char>(0x80 | (character & 0x3F));
  }
  // A backquote would close its own quotes, so it is named in words.
  return result + (character == '`' ? " (backquote)" : " `" + utf8 + "`");
}

// "0x8740-0x875D, 0x875F": the codes as runs of consecutive codes.
std::string Ranges(const std::vector<unsigned int>& codes) {
  std::string text;
  // Needs ascending codes. For 0x41, 0x42, 0x44, j stops at the second entry and gives
  // "0x41-0x42"; i then moves to the third, giving "0x44".
  for (size_t i = 0; i < codes.size();) {
    size_t j = i;
    while (j + 1 < codes.size() && codes[j + 1] == codes[j] + 1) ++j;
    if (!text.empty()) text += ", ";
    text += Code(codes[i]);
    if (j > i) text += "-" + Code(codes[j]);
    i = j + 1;
  }
  return text;
}

std::string Count(size_t count, const char* what) {
  return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

}  // namespace

// Returns false with *error set when either file cannot be read, leaving *report untouched; the
// old file is tried first.
bool DiffTableFiles(const std::string& oldPath, const std::string& newPath, std::string* report, std::string* error) {
  ReadTable before;
  ReadTable after;
  if (!ReadTableFile(oldPath, &before, error) || !ReadTableFile(newPath, &after, error)) return false;

  std::vector<unsigned int> added;
  std::vector<unsigned int> removed;
  std::string changed;
  size_t changedCount = 0;
  for (unsigned int code = 0; code < kCodeSpace; ++code) {
    const unsigned int was = before.forward[code];
    const unsigned int is = after.forward[code];
    // Also skips codes absent from both files.
    if (was == is) continue;
    if (was == kNoCharacter) {
      added.push_back(code);
    } else if (is == kNoCharacter) {
      removed.push_back(code);
    } else {
      ++changedCount;
      changed += "  - " + Code(code) + ": " + Character(was) + " is now " + Character(is) + "\n";
    }
  }
  // Characters that had a code and now have another or none; characters that
  // had none and are now written as a code that reads as another character.
  std::string rewritten;
  size_t rewrittenCount = 0;
  std::string fallbacks;
  size_t fallbackCount = 0;
  for (unsigned int character = 0; character < kCodeSpace; ++character) {
    const unsigned int was = before.inverse[character];
    const unsigned int is = after.inverse[character];
    if (was == is) continue;
    // Covers a character that moved to another code and one that lost its code altogether.
    if (was != kNoCode) {
      ++rewrittenCount;
      rewritten += "  - " + Character(character) + ": " + Code(was) + " is now " +
                   (is == kNoCode ? std::string("none (written as the substitute)") : Code(is)) + "\n";
    } else if (after.forward[is] != character) {
      // The character had no code and the two values differ, so is must be a real code and a valid
      // index. A new character whose code reads back as itself is not listed here, since the first
      // walk already reported that code as added or changed.
      ++fallbackCount;
      fallbacks += "  - " + Character(character) + ": " + Code(is) + ", which reads as " +
                   Character(after.forward[is]) + "\n";
    }
  }

  report->clear();
  if (!changed.empty()) *report += "- " + Count(changedCount, "code") + " read as another character:\n" + changed;
  if (!added.empty()) *report += "- " + Count(added.size(), "code") + " added: " + Ranges(added) + "\n";
  if (!removed.empty()) {
    *report += "- " + Count(removed.size(), "code") + " removed (now read as LOW LINE): " + Ranges(removed) + "\n";
  }
  if (!rewritten.empty()) {
    *report += "- " + Count(rewrittenCount, "character") + " written as another code:\n" + rewritten;
  }
  if (!fallbacks.empty()) {
    *report += "- " + Count(fallbackCount, "character") + " newly written as a code of a similar character" +
               " (the vendor's encode-only fallbacks):\n" + fallbacks;
  }
  // The totals are put in front only when there is a difference, so that identical tables leave
  // the report empty.
  if (!report->empty()) {
    *report = "- " + std::to_string(before.codes) + " codes before, " + std::to_string(after.codes) + " now\n" + *report;
  }
  return true;
}

}  // namespace v4tablegen
