// Translation tables for the engine's fuzz targets: built once, of exactly the
// size the engine may index (256 or 65536 forward entries, 65536 two-byte
// inverse entries), with every kind of entry the engine treats differently,
// and patched per input by a few (index, value) pairs that are undone after
// the run.
#ifndef ZETV4FUZZTABLES_H
#define ZETV4FUZZTABLES_H

#include <fuzzer/FuzzedDataProvider.h>

#include <utility>
#include <vector>

#include "FuzzSupport.h"

namespace zetv4fuzz {

constexpr unsigned short kLowLine = 0x005F;
constexpr unsigned short kForbidden = 0xFFFE;

// Single-byte values: ASCII below 0x80 (0x7F included, which the ISO 646
// restriction refuses), half-width katakana at 0xA1..0xDF, Latin letters
// above, and one code that must not occur.
inline unsigned short SingleByteValue(unsigned code, unsigned variant) {
  if (variant == 1) code ^= 0xC0;  // an EBCDIC-like order: letters high, controls low
  if (code == 0xFF) return kForbidden;
  if (code < 0x80) return static_cast<unsigned short>(code);
  if (code >= 0xA1 && code <= 0xDF) return static_cast<unsigned short>(0xFF61 + (code - 0xA1));
  if (code >= 0xE0) return kLowLine;  // unmapped
  return static_cast<unsigned short>(0x00C0 + (code - 0x80));
}

// Double-byte values: lead bytes 0x81..0x9F and 0xE0..0xEF with trail bytes
// 0x40..0xFC give ideographs, FULLWIDTH LOW LINE sits at 0x8151, and a few
// codes must not occur; every other pair is no double-byte character.
inline unsigned short DoubleByteValue(unsigned lead, unsigned trail) {
  if (lead == 0xEF && trail >= 0xF0) return kForbidden;
  if (lead == 0x81 && trail == 0x51) return 0xFF3F;
  const bool leadOk = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEF);
  if (!leadOk || trail < 0x40 || trail > 0xFC) return kLowLine;
  return static_cast<unsigned short>(0x4E00 + ((lead * 191 + trail) % 0x5000));
}

class ForwardTables {
 public:
  ForwardTables() {
    for (unsigned variant = 0; variant < 2; ++variant) {
      singleByte_[variant] = std::make_unique<ExactBuffer>(256 * sizeof(unsigned short));
      doubleByte_[variant] = std::make_unique<ExactBuffer>(65536 * sizeof(unsigned short));
      unsigned short* single = Entries(*singleByte_[variant]);
      unsigned short* pairs = Entries(*doubleByte_[variant]);
      for (unsigned code = 0; code < 256; ++code) single[code] = SingleByteValue(code, variant);
      for (unsigned code = 0; code < 65536; ++code)
        pairs[code] = code < 256 ? single[code] : DoubleByteValue(code >> 8, code & 0xFF);
    }
  }

  // The table for a set of nByteMax bytes, patched from the input.
  unsigned short* Take(bool doubleByte, unsigned variant, FuzzedDataProvider& input) {
    ExactBuffer& buffer = doubleByte ? *doubleByte_[variant & 1] : *singleByte_[variant & 1];
    unsigned short* table = Entries(buffer);
    const unsigned mask = doubleByte ? 0xFFFF : 0xFF;
    for (int patches = input.ConsumeIntegralInRange<int>(0, 6); patches > 0; --patches) {
      const unsigned index = input.ConsumeIntegral<uint16_t>() & mask;
      patched_.emplace_back(&table[index], table[index]);
      table[index] = input.ConsumeIntegral<uint16_t>();
    }
    return table;
  }

  void Restore() {
    for (auto it = patched_.rbegin(); it != patched_.rend(); ++it) *it->first = it->second;
    patched_.clear();
  }

 private:
  static unsigned short* Entries(ExactBuffer& buffer) { return reinterpret_cast<unsigned short*>(buffer.data()); }

  std::unique_ptr<ExactBuffer> singleByte_[2];
  std::unique_ptr<ExactBuffer> doubleByte_[2];
  std::vector<std::pair<unsigned short*, unsigned short>> patched_;
};

// Inverse tables: variant 0 a single-byte set (ASCII and Latin letters),
// variant 1 a double-byte set whose ASCII letters are single-byte codes and
// whose ideographs and FULLWIDTH LOW LINE are double-byte codes, variant 2
// the same without FULLWIDTH LOW LINE. U+005F has a code in all of them;
// patches can take it away.
class InverseTables {
 public:
  InverseTables() {
    for (unsigned variant = 0; variant < 3; ++variant) {
      tables_[variant] = std::make_unique<ExactBuffer>(2 * 65536);
      unsigned char* table = reinterpret_cast<unsigned char*>(tables_[variant]->data());
      std::memset(table, 0xFF, 2 * 65536);
      for (unsigned code = 0; code < 0x80; ++code) Set(table, code, 0, static_cast<unsigned char>(code));
      for (unsigned code = 0xC0; code < 0x100; ++code) Set(table, code, 0, static_cast<unsigned char>(code ^ 0x40));
      if (variant == 0) continue;
      for (unsigned ucs = 0x4E00; ucs < 0x5E00; ucs += 3)
        Set(table, ucs, static_cast<unsigned char>(0x88 + (ucs - 0x4E00) / 0x100),
            static_cast<unsigned char>(0x40 + (ucs & 0xFF) % 0xBC));
      Set(table, 0x3042, 0x82, 0xA0);
      Set(table, 0x3044, 0x82, 0xA2);
      if (variant == 1) Set(table, 0xFF3F, 0x81, 0x51);
    }
  }

  unsigned char* Take(unsigned variant, FuzzedDataProvider& input) {
    unsigned char* table = reinterpret_cast<unsigned char*>(tables_[variant % 3]->data());
    for (int patches = input.ConsumeIntegralInRange<int>(0, 6); patches > 0; --patches) {
      const unsigned ucs = input.ConsumeIntegral<uint16_t>();
      patched_.emplace_back(&table[2 * ucs], std::make_pair(table[2 * ucs], table[2 * ucs + 1]));
      table[2 * ucs] = input.ConsumeIntegral<uint8_t>();
      table[2 * ucs + 1] = input.ConsumeIntegral<uint8_t>();
    }
    return table;
  }

  void Restore() {
    for (auto it = patched_.rbegin(); it != patched_.rend(); ++it) {
      it->first[0] = it->second.first;
      it->first[1] = it->second.second;
    }
    patched_.clear();
  }

 private:
  static void Set(unsigned char* table, unsigned ucs, unsigned char first, unsigned char second) {
    table[2 * ucs] = first;
    table[2 * ucs + 1] = second;
  }

  std::unique_ptr<ExactBuffer> tables_[3];
  std::vector<std::pair<unsigned char*, std::pair<unsigned char, unsigned char>>> patched_;
};

}  // namespace zetv4fuzz

#endif
