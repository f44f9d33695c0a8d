// Generated records of one copybook, each field's bytes built here from a
// random integer (or a real of known bytes), with the JSON the decoder is to
// write for it worked out from the same integer: a reference that shares
// nothing with the code under test. Signs are the preferred ones and FILLER
// holds blanks, so encoding the JSON must give the bytes back.
#ifndef RECORDS_RECORDGENERATOR_H
#define RECORDS_RECORDGENERATOR_H

#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "RecordsFixture.h"
#include "support/Ebcdic037.h"

namespace records_test {

// Draws pseudo-random field values for one customer layout and builds each record twice from them,
// as EBCDIC host bytes and as the JSON text expected for those bytes. Next takes an integer,
// appends its encoding through Packed, Zoned or BigEndian, and writes the same integer to the JSON
// in decimal; Framed then joins finished records into a Fixed, Rdw or blocked stream. The layout
// is stated three times, in the copybook, the byte calls and the JSON, so a change to a field must
// be made in all of them, in the same order. The random engine is the only state, so the seed and
// the order of the draws fix the records.
const std::vector<std::string> kCustomerCopybook = {
    "01  CUSTOMER.",
    "    05  CUST-ID        PIC 9(6) COMP-3.",
    "    05  NAME           PIC X(12).",
    "    05  BALANCE        PIC S9(7)V99 COMP-3.",
    "    05  CREDIT         PIC S9(5)V9.",
    "    05  CODE-LEAD      PIC S9(3) SIGN LEADING SEPARATE.",
    "    05  CODE-TRAIL PIC S9(3) SIGN IS TRAILING SEPARATE CHARACTER.",
    "    05  CODE-OVER      PIC S9(4) SIGN LEADING.",
    "    05  PLAIN          PIC 9(4).",
    "    05  VISITS         PIC S9(4) COMP.",
    "    05  TOTAL          PIC 9(9)V99 BINARY.",
    "    05  RATE           COMP-1.",
    "    05  EXACT          COMP-2.",
    "    05  FILLER         PIC X(3).",
    "    05  ORDER-COUNT    PIC 9(2) COMP.",
    "    05  ORDERS OCCURS 0 TO 4 TIMES DEPENDING ON ORDER-COUNT.",
    "        10  ORDER-NO   PIC 9(5).",
    "        10  AMOUNT     PIC S9(5)V99 COMP-3.",
};

// Reals whose IBM bytes are known: COMP-1 and COMP-2 of each decimal.
struct KnownRealBytes {
  // Copied into the JSON unchanged, so the spelling matters as well as the value.
  const char* decimal;
  uint32_t single;
  uint64_t dbl;
};
// For -118.625, C2 is the sign bit plus exponent 66, that is 16^2, and the fraction 76A reads as
// hex 76.A. 0.1 has no finite hex fraction, so its last digit is rounded up from 9 to A.
const KnownRealBytes kKnownReals[] = {
    {"1", 0x41100000u, 0x4110000000000000u},    {"-118.625", 0xC276A000u, 0xC276A00000000000u},
    {"0.1", 0x4019999Au, 0x401999999999999Au},  {"100", 0x42640000u, 0x4264000000000000u},
    {"0.5", 0x40800000u, 0x4080000000000000u},  {"0", 0u, 0u},
};

// Zeros are put in front until one digit is left before the point, and trailing zeros stay: -5 at
// scale 2 becomes "005" and then "-0.05", while 150 becomes "1.50".
inline std::string Scaled(int64_t value, int scale) {
  const bool negative = value < 0;
  std::string digits = std::to_string(negative ? -value : value);
  if (digits.size() <= static_cast<size_t>(scale)) digits.insert(0, static_cast<size_t>(scale) + 1 - digits.size(), '0');
  std::string text = negative ? "-" : "";
  text += digits.substr(0, digits.size() - static_cast<size_t>(scale));
  if (scale > 0) text += "." + digits.substr(digits.size() - static_cast<size_t>(scale));
  return text;
}

// The digits and one sign nibble fill digits / 2 + 1 bytes, so an even digit count gains a leading
// zero: 123456 as 6 unsigned digits gives 01 23 45 6F. The value must fit the field, since the
// padding length is an unsigned subtraction.
inline void Packed(Bytes& out, int64_t value, int digits, bool isSigned) {
  const size_t size = static_cast<size_t>(digits / 2 + 1);
  std::string text = std::to_string(value < 0 ? -value : value);
  text.insert(0, size * 2 - 1 - text.size(), '0');
  const int sign = !isSigned ? 0xF : value < 0 ? 0xD : 0xC;
  for (size_t i = 0; i < size; ++i) {
    const int high = text[2 * i] - '0';
    // The index runs past the text only in the last byte, whose low nibble holds the sign.
    const int low = 2 * i + 1 < text.size() ? text[2 * i + 1] - '0' : sign;
    out.push_back(static_cast<unsigned char>(high << 4 | low));
  }
}

// The Over forms replace the zone nibble of one digit and keep the field's length; the Separate
// forms add a byte.
enum class ZonedSign { None, TrailingOver, LeadingOver, LeadingSeparate, TrailingSeparate };

// With three digits, -42 is F0 F4 D2 for TrailingOver and 60 F0 F4 F2 for LeadingSeparate. The
// value must not have more digits than the field.
inline void Zoned(Bytes& out, int64_t value, int digits, ZonedSign sign) {
  std::string text = std::to_string(value < 0 ? -value : value);
  text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
  Bytes field;
  for (char c : text) field.push_back(static_cast<unsigned char>(0xF0 + (c - '0')));
  const unsigned char over = value < 0 ? 0xD0 : 0xC0;
  if (sign == ZonedSign::TrailingOver) field.back() = static_cast<unsigned char>(over | (field.back() & 0x0F));
  if (sign == ZonedSign::LeadingOver) field.front() = static_cast<unsigned char>(over | (field.front() & 0x0F));
  const unsigned char separate = value < 0 ? 0x60 : 0x4E;  // EBCDIC - and +
  if (sign == ZonedSign::LeadingSeparate) out.push_back(separate);
  out.insert(out.end(), field.begin(), field.end());
  if (sign == ZonedSign::TrailingSeparate) out.push_back(separate);
}

// Keeps the low size bytes, so a negative value cast to uint64_t comes out in two's complement: -2
// in 2 bytes is FF FE.
inline void BigEndian(Bytes& out, uint64_t value, int size) {
  for (int i = size - 1; i >= 0; --i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

struct GeneratedRecord {
  Bytes bytes;
  std::string json;
};

class CustomerGenerator {
 public:
  explicit CustomerGenerator(uint64_t seed) : random_(seed) {}

  // Both ends are included. The range must be narrower than all 64-bit values, or the divisor
  // would wrap to 0.
  int64_t Between(int64_t low, int64_t high) {
    return low + static_cast<int64_t>(random_() % static_cast<uint64_t>(high - low + 1));
  }

  GeneratedRecord Next() {
    GeneratedRecord r;
    Bytes& b = r.bytes;
    std::string& j = r.json;
    const int64_t id = Between(0, 999999);
    Packed(b, id, 6, false);
    j = "{\"CUST-ID\":" + std::to_string(id);
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz0123456789.-_";
    std::string name;
    const int64_t length = Between(0, 12);
    // The array's size counts the terminating NUL and Between includes its upper end, hence minus
    // 2.
    for (int64_t i = 0; i < length; ++i) name.push_back(kLetters[Between(0, sizeof kLetters - 2)]);
    const Bytes nameBytes = Ebcdic037Of(name + std::string(12 - name.size(), ' '));
    b.insert(b.end(), nameBytes.begin(), nameBytes.end());
    while (!name.empty() && name.back() == ' ') name.pop_back();
    // Blanks drawn at the end of the name look the same as padding in the bytes, so the JSON drops
    // them too; leading and inner blanks stay. No character in kLetters needs JSON escaping.
    j += ",\"NAME\":\"" + name + "\"";
    const int64_t balance = Between(-999999999, 999999999);
    Packed(b, balance, 9, true);
    j += ",\"BALANCE\":" + Scaled(balance, 2);
    const int64_t credit = Between(-999999, 999999);
    Zoned(b, credit, 6, ZonedSign::TrailingOver);
    j += ",\"CREDIT\":" + Scaled(credit, 1);
    const int64_t lead = Between(-999, 999), trail = Between(-999, 999), over = Between(-9999, 9999);
    Zoned(b, lead, 3, ZonedSign::LeadingSeparate);
    Zoned(b, trail, 3, ZonedSign::TrailingSeparate);
    Zoned(b, over, 4, ZonedSign::LeadingOver);
    const int64_t plain = Between(0, 9999);
    Zoned(b, plain, 4, ZonedSign::None);
    j += ",\"CODE-LEAD\":" + std::to_string(lead) + ",\"CODE-TRAIL\":" + std::to_string(trail) +
         ",\"CODE-OVER\":" + std::to_string(over) + ",\"PLAIN\":" + std::to_string(plain);
    // A binary value is what its bytes hold, beyond the PICTURE's digits too.
    const int64_t visits = Between(-32768, 32767);
    BigEndian(b, static_cast<uint64_t>(visits), 2);
    j += ",\"VISITS\":" + std::to_string(visits);
    const uint64_t total = random_();
    BigEndian(b, total, 8);
    const std::string totalDigits = std::to_string(total);
    // A total may exceed int64_t, so larger ones are split as text, 12345 giving 123.45. Scaled
    // serves only those below 100, which need leading zeros: 7 gives 0.07.
    j += ",\"TOTAL\":" + (total < 100 ? Scaled(static_cast<int64_t>(total), 2)
                                      : totalDigits.substr(0, totalDigits.size() - 2) + "." + totalDigits.substr(totalDigits.size() - 2));
    const KnownRealBytes& rate = kKnownReals[Between(0, std::size(kKnownReals) - 1)];
    const KnownRealBytes& exact = kKnownReals[Between(0, std::size(kKnownReals) - 1)];
    BigEndian(b, rate.single, 4);
    BigEndian(b, exact.dbl, 8);
    j += std::string(",\"RATE\":") + rate.decimal + ",\"EXACT\":" + exact.decimal;
    // FILLER has bytes but no JSON member.
    b.insert(b.end(), 3, 0x40);
    const int64_t orders = Between(0, 4);
    // This count must equal the number of entries appended below, because ORDERS depends on it; 0
    // leaves an empty array.
    BigEndian(b, static_cast<uint64_t>(orders), 2);
    j += ",\"ORDER-COUNT\":" + std::to_string(orders) + ",\"ORDERS\":[";
    for (int64_t i = 0; i < orders; ++i) {
      const int64_t number = Between(0, 99999), amount = Between(-9999999, 9999999);
      Zoned(b, number, 5, ZonedSign::None);
      Packed(b, amount, 7, true);
      j += (i > 0 ? ",{\"ORDER-NO\":" : "{\"ORDER-NO\":") + std::to_string(number) + ",\"AMOUNT\":" + Scaled(amount, 2) + "}";
    }
    j += "]}";
    return r;
  }

 private:
  std::mt19937_64 random_;
};

// The records framed as a host writes them; blocks are filled while the
// next record fits blockSize, BDW included.
inline Bytes Framed(const std::vector<GeneratedRecord>& records, v4records::Framing framing, size_t fixedLength,
                    size_t blockSize = 32760) {
  // The block collects records with their RDWs but without its own BDW. It stays empty for Fixed
  // and Rdw, so the final flush adds nothing there.
  Bytes out, block;
  for (const GeneratedRecord& record : records) {
    Bytes framed;
    if (framing == v4records::Framing::Fixed) {
      framed = record.bytes;
      // Pads with EBCDIC blanks; a fixedLength below the record's size would cut it off.
      framed.resize(fixedLength, 0x40);
      out.insert(out.end(), framed.begin(), framed.end());
      continue;
    }
    // The length counts the 4-byte descriptor itself and sits in the upper halfword: 100 bytes of
    // data give 00 68 00 00.
    BigEndian(framed, (record.bytes.size() + 4) << 16, 4);
    framed.insert(framed.end(), record.bytes.begin(), record.bytes.end());
    if (framing == v4records::Framing::Rdw) {
      out.insert(out.end(), framed.begin(), framed.end());
      continue;
    }
    // The leading 4 is the BDW still to be written; a record that fills the block exactly still
    // goes in. blockSize must have room for the longest framed record plus those 4 bytes.
    if (4 + block.size() + framed.size() > blockSize) {
      BigEndian(out, (block.size() + 4) << 16, 4);
      out.insert(out.end(), block.begin(), block.end());
      block.clear();
    }
    block.insert(block.end(), framed.begin(), framed.end());
  }
  // Writes the last, partly filled block; with no records the result is empty.
  if (!block.empty()) {
    BigEndian(out, (block.size() + 4) << 16, 4);
    out.insert(out.end(), block.begin(), block.end());
  }
  return out;
}

}  // namespace records_test

#endif
