// Deterministic inputs of real character repertoires: Latin text for the
// single-byte set, kana and kanji for the Japanese sets, Hangul for EUC-KR.
// The text is generated as UTF-8 and turned into legacy bytes, UCS-2 and
// session text by glibc iconv, so the library and its peers see the same
// bytes. Each input is built on first use and kept for the process.
#ifndef ZETV4_BENCH_BENCHINPUTS_H
#define ZETV4_BENCH_BENCHINPUTS_H

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

enum class Repertoire { Latin, Japanese, Korean };

// A legacy set as the library numbers it and as its peers name it.
struct BenchCodeSet {
  const char* label;            // the case name
  int v4Set;                    // V4 character-set number
  const char* iconvName;
  const char* icuName;
  Repertoire repertoire;
  bool doubleByte;
  bool ebcdic;                  // double-byte text between shift-out and shift-in
  const char* ansiCodePage;     // session whose text suits the repertoire
  const char* sessionIconvName; // that session's text as iconv names it
};

extern const BenchCodeSet kBenchCodeSets[4];
const BenchCodeSet* FindBenchCodeSet(const char* label);

enum : size_t { kFieldLength = 80 };
const unsigned char kEbcdicBlank = 0x40;
const unsigned char kAsciiBlank = 0x20;
inline unsigned char LegacyBlank(const BenchCodeSet& set) { return set.ebcdic ? kEbcdicBlank : kAsciiBlank; }

// Every accessor returns null when the input cannot be built (a converter
// missing from iconv) and then says why in *why.

// Legacy text of exactly bytes bytes: single-byte words between double-byte
// text in the double-byte sets (in EBCDIC with shift bytes), blank-padded.
const std::string* LegacyText(const BenchCodeSet& set, size_t bytes, std::string* why);
// count legacy fields of kFieldLength bytes each, one after the other; each
// field stands alone (EBCDIC shift state back to single-byte at its end).
const std::string* LegacyFields(const BenchCodeSet& set, size_t count, std::string* why);

// UCS-2 text whose characters all have codes of one width in the set (a
// legacy result never mixes widths): kana and kanji, or Hangul, separated by
// ideographic spaces in the double-byte sets. About legacyBytes long as
// legacy text.
const std::u16string* Ucs2Text(const BenchCodeSet& set, size_t legacyBytes, std::string* why);
// Units of one UCS-2 field: the characters that fill a legacy field of
// kFieldLength bytes (shift bytes included).
size_t Ucs2FieldUnits(const BenchCodeSet& set);
// count UCS-2 fields of Ucs2FieldUnits units each.
const std::u16string* Ucs2Fields(const BenchCodeSet& set, size_t count, std::string* why);
// The UCS-2 fields as session text, each blank-padded to kFieldLength bytes.
const std::string* SessionFields(const BenchCodeSet& set, size_t count, std::string* why);

// Reals as a big-endian IBM model holds them: 32-bit (count values) and
// 64-bit; amplitudes over several decades with some zeros.
const std::vector<uint32_t>* BigEndianIbmSingles(size_t count);
const std::vector<uint64_t>* BigEndianIbmDoubles(size_t count);

#endif
