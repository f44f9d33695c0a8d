/*
 * Builds repeatable benchmark inputs from seeded random choices. For text, candidate characters
 * are first filtered through iconv, then strung into UTF-8 items, and BuildText or BuildFields
 * encodes those items and packs them to an exact length. The accessors keep each result in a
 * function-local static map, keyed by set and size, and hand out pointers into it; a failed build
 * leaves its entry null, so the next call tries again. SessionFields is derived from Ucs2Fields,
 * so both describe the same characters. The maps have no lock, so calls must not overlap between
 * threads.
 */
#include "BenchInputs.h"

#include <string.h>

#include <cmath>
#include <map>
#include <memory>

#include "IconvPeer.h"
#include "ZETV4DataAdminEntries.h"

// label, V4 set, iconv, ICU, repertoire, double-byte, EBCDIC, session code page, its iconv name
const BenchCodeSet kBenchCodeSets[4] = {
    {"EBCDIC-PV-US", 20, "IBM037", "ibm-37", Repertoire::Latin, false, true, "1252", "WINDOWS-1252"},
    {"IBM-930", 47, "IBM930", "ibm-930", Repertoire::Japanese, true, true, "932", "CP932"},
    {"IBM-932", 33, "IBM943", "ibm-943_P15A-2003", Repertoire::Japanese, true, false, "932", "CP932"},
    {"EUC-KR", 80, "EUC-KR", "EUC-KR", Repertoire::Korean, true, false, "949", "CP949"},
};

// The label must match exactly, case included; an unknown one gives null, which the caller has to
// check.
const BenchCodeSet* FindBenchCodeSet(const char* label) {
  for (const BenchCodeSet& set : kBenchCodeSets)
    if (strcmp(set.label, label) == 0) return &set;
  return nullptr;
}

namespace {

// splitmix64: the same sequence on every machine and library version.
class Random {
 public:
  explicit Random(uint64_t seed) : _state(seed) {}
  uint64_t Next() {
    uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Gives 0 to n - 1. n must not be zero, so lists are checked to be non-empty before their size
  // is passed here.
  size_t Below(size_t n) { return static_cast<size_t>(Next() % n); }
  // The shift leaves 53 random bits, as many as a double holds exactly, and the divisor is 2 to
  // the 53rd, so the result is at least 0 and below 1.
  double Unit() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }

 private:
  uint64_t _state;
};

// Writes one to three bytes, which covers code points up to U+FFFF; a higher one would need a
// fourth byte. U+3042, for example, takes the last branch and becomes E3 81 82.
void AppendUtf8(std::string& text, unsigned codePoint) {
  if (codePoint < 0x80) {
    text += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    text += static_cast<char>(0xC0 | (codePoint >> 6));
    text += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    text += static_cast<char>(0xE0 | (codePoint >> 12));
    text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

std::string Utf8Of(unsigned codePoint) {
  std::string text;
  AppendUtf8(text, codePoint);
  return text;
}

// Converts whole texts with one descriptor; an empty result on failure.
class Encoder {
 public:
  Encoder(const char* to, const char* from) : _peer(to, from) {}
  bool ok() const { return _peer.ok(); }
  const std::string& error() const { return _peer.error(); }
  // On failure output keeps its former content, so callers must test the result before reading it.
  // Each call starts and ends in the initial shift state, which makes the encoded pieces fit to be
  // joined in any order.
  bool Encode(const std::string& input, std::string& output) {
    // The buffer only grows and is reused, so repeated short conversions allocate nothing. Four
    // bytes for each input byte plus 16 leaves room for wider codes and shift bytes, and keeps the
    // buffer non-empty for empty input.
    if (_buffer.size() < 4 * input.size() + 16) _buffer.resize(4 * input.size() + 16);
    const long written = _peer.Convert(input.data(), input.size(), _buffer.data(), _buffer.size());
    if (written < 0) return false;
    output.assign(_buffer.data(), static_cast<size_t>(written));
    return true;
  }

 private:
  IconvPeer _peer;
  std::vector<char> _buffer;
};

const unsigned kIdeographicSpace = 0x3000;
const unsigned kIdeographicComma = 0x3001;
const unsigned kIdeographicFullStop = 0x3002;

// The characters of a repertoire that the set holds as double-byte codes and
// the session text can carry, as UTF-8.
bool CollectDoubleByte(const BenchCodeSet& set, const std::vector<std::string>& candidates,
                       std::vector<std::string>& kept, std::string* why) {
  Encoder legacy(set.iconvName, "UTF-8");
  Encoder session(set.sessionIconvName, "UTF-8");
  if (!legacy.ok() || !session.ok()) {
    *why = !legacy.ok() ? legacy.error() : session.error();
    return false;
  }
  // Each candidate is encoded alone, so in an EBCDIC set its own pair of shift bytes counts
  // towards the length.
  const size_t doubleByteLength = set.ebcdic ? 4 : 2;  // SO lead trail SI, or lead trail
  std::string bytes;
  for (const std::string& candidate : candidates) {
    // The order matters: the session conversion overwrites bytes, so the legacy length has to be
    // tested before it. The length test drops characters that the set holds as single bytes.
    if (legacy.Encode(candidate, bytes) && bytes.size() == doubleByteLength && session.Encode(candidate, bytes))
      kept.push_back(candidate);
  }
  // An empty list must fail here, because the generator later draws an index below the list's size
  // and would divide by zero.
  if (kept.empty()) {
    *why = std::string("no usable characters in ") + set.iconvName;
    return false;
  }
  return true;
}

// Characters of a double-byte row range of an EUC set: JIS X 0208 level-1
// kanji (EUC-JP rows 16..47) or the KS X 1001 Hangul syllables (EUC-KR rows
// 16..40).
std::vector<std::string> EucRows(const char* euc, unsigned firstLead, unsigned lastLead) {
  // If this converter cannot be opened the list stays empty, and CollectDoubleByte then reports
  // that there are no usable characters.
  Encoder decoder("UTF-8", euc);
  std::vector<std::string> characters;
  std::string pair(2, '\0'), character;
  for (unsigned lead = firstLead; lead <= lastLead; ++lead) {
    // Each row has 94 cells, A1 to FE. Leads B0 to CF thus give 32 * 94 = 3008 pairs to try, and
    // unassigned cells drop out because their conversion fails.
    for (unsigned trail = 0xA1; trail <= 0xFE; ++trail) {
      pair[0] = static_cast<char>(lead);
      pair[1] = static_cast<char>(trail);
      if (decoder.ok() && decoder.Encode(pair, character) && !character.empty()) characters.push_back(character);
    }
  }
  return characters;
}

// Both ends are included.
std::vector<std::string> CodePointRange(unsigned first, unsigned last) {
  std::vector<std::string> characters;
  for (unsigned codePoint = first; codePoint <= last; ++codePoint) characters.push_back(Utf8Of(codePoint));
  return characters;
}

// Items of generated text, as UTF-8. Mixed items put single-byte words
// (blanks, digits, Latin capitals) between double-byte text; items of one
// width hold double-byte characters only in the double-byte sets.
class TextGenerator {
 public:
  // The seed depends on the set alone, so each new generator for a set replays the same sequence
  // whatever size is asked for. The set is held by reference and must outlive the generator.
  explicit TextGenerator(const BenchCodeSet& set) : _set(set), _random(0x5EED0000u + static_cast<unsigned>(set.v4Set)) {}

  // Must succeed before NextItem is called for a double-byte repertoire, since it fills the lists
  // the items are drawn from. The chain stops at the first list that fails, so why names that one.
  bool Prepare(std::string* why) {
    switch (_set.repertoire) {
      case Repertoire::Latin:
        return true;
      case Repertoire::Japanese:
        return CollectDoubleByte(_set, EucRows("EUC-JP", 0xB0, 0xCF), _kanji, why) &&
               CollectDoubleByte(_set, CodePointRange(0x3041, 0x3093), _hiragana, why) &&
               CollectDoubleByte(_set, CodePointRange(0x30A1, 0x30F6), _katakana, why);
      case Repertoire::Korean:
        return CollectDoubleByte(_set, EucRows("EUC-KR", 0xB0, 0xC8), _hangul, why);
    }
    return false;
  }

  // Latin ignores oneWidth because its characters are single-byte anyway.
  std::string NextItem(bool oneWidth) {
    switch (_set.repertoire) {
      case Repertoire::Latin:
        return LatinWord();
      case Repertoire::Japanese:
        return JapaneseClause(oneWidth);
      case Repertoire::Korean:
        return KoreanWord(oneWidth);
    }
    return std::string();
  }

 private:
  std::string LatinWord() {
    static const unsigned kAccented[] = {0xE9, 0xE8, 0xE0, 0xFC, 0xF6, 0xE4, 0xE7, 0xF1, 0xDF, 0xE2, 0xEA, 0xF4};
    std::string word;
    // Gives 2 to 9 letters. Adding two draws favours the middle: 5 and 6 letters each come from 4
    // of the 20 combinations, 2 and 9 from just one.
    const size_t letters = 2 + _random.Below(4) + _random.Below(5);
    for (size_t i = 0; i < letters; ++i) {
      // About one letter in 50 is accented, so that the text also uses codes outside ASCII. An
      // accented first letter stays lower case.
      if (_random.Below(50) == 0) {
        AppendUtf8(word, kAccented[_random.Below(sizeof kAccented / sizeof kAccented[0])]);
      } else {
        const char letter = static_cast<char>('a' + _random.Below(26));
        word += i == 0 && _capitalise ? static_cast<char>(letter - 'a' + 'A') : letter;
      }
    }
    _capitalise = false;
    // Draws 0 to 5 add a comma, 6 to 13 a full stop, and the remaining 86 of 100 nothing. After a
    // full stop _capitalise carries over to the next call, so the next word starts a sentence.
    const size_t punctuation = _random.Below(100);
    if (punctuation < 6) {
      word += ',';
    } else if (punctuation < 14) {
      word += '.';
      _capitalise = true;
    }
    word += ' ';
    return word;
  }

  // Half the tokens are 1 to 4 digits, the others 2 to 5 capitals. In an EBCDIC set such a token
  // forces a shift out of double-byte text and back again.
  std::string SingleByteToken() {
    std::string token(" ");
    const bool digits = _random.Below(2) == 0;
    const size_t length = digits ? 1 + _random.Below(4) : 2 + _random.Below(4);
    for (size_t i = 0; i < length; ++i)
      token += digits ? static_cast<char>('0' + _random.Below(10)) : static_cast<char>('A' + _random.Below(26));
    token += ' ';
    return token;
  }

  // Takes 2 to 12 characters, about 35% kanji, 55% hiragana and 10% katakana, then closes the
  // clause with ideographic punctuation, which is double-byte as well.
  std::string JapaneseClause(bool oneWidth) {
    std::string clause;
    const size_t characters = 2 + _random.Below(11);
    for (size_t i = 0; i < characters; ++i) {
      const size_t kind = _random.Below(100);
      const std::vector<std::string>& from = kind < 35 ? _kanji : kind < 90 ? _hiragana : _katakana;
      clause += from[_random.Below(from.size())];
    }
    AppendUtf8(clause, _random.Below(4) == 0 ? kIdeographicFullStop : kIdeographicComma);
    // One-width text may gain only a double-byte space here; mixed text gets a single-byte token
    // after about three clauses in ten.
    if (oneWidth) {
      if (_random.Below(5) == 0) AppendUtf8(clause, kIdeographicSpace);
    } else if (_random.Below(10) < 3) {
      clause += SingleByteToken();
    }
    return clause;
  }

  std::string KoreanWord(bool oneWidth) {
    std::string word;
    const size_t syllables = 1 + _random.Below(4);
    for (size_t i = 0; i < syllables; ++i) word += _hangul[_random.Below(_hangul.size())];
    // The separator decides the width: an ideographic space keeps the word wholly double-byte,
    // while the mixed form below uses a plain blank, at times with a full stop or a number.
    if (oneWidth) {
      AppendUtf8(word, kIdeographicSpace);
      return word;
    }
    if (_random.Below(20) == 0) word += '.';
    word += ' ';
    if (_random.Below(10) == 0) {
      for (size_t i = 0, digits = 1 + _random.Below(4); i < digits; ++i)
        word += static_cast<char>('0' + _random.Below(10));
      word += ' ';
    }
    return word;
  }

  const BenchCodeSet& _set;
  Random _random;
  // Starts true so that the first word of a text gets a capital. The state belongs to the
  // generator, not to a word.
  bool _capitalise = true;
  std::vector<std::string> _kanji, _hiragana, _katakana, _hangul;
};

// Text built of items and converted by iconv into exactly length bytes of
// to: whole batches while they fit, then single items, then padding.
bool BuildText(const BenchCodeSet& set, const char* to, bool oneWidth, size_t length, size_t unitBytes,
               const std::string& padding, std::string& text, std::string* why) {
  TextGenerator generator(set);
  if (!generator.Prepare(why)) return false;
  Encoder encoder(to, "UTF-8");
  if (!encoder.ok()) {
    *why = encoder.error();
    return false;
  }
  text.clear();
  text.reserve(length);
  std::vector<std::string> items;
  std::string batch, encoded;
  bool full = false;
  while (!full) {
    items.clear();
    batch.clear();
    // Encoding about 16 KiB of UTF-8 at once saves a conversion call for each item. The items are
    // kept as well, because the last batch has to be taken apart again.
    while (batch.size() < 16384) {
      items.push_back(generator.NextItem(oneWidth));
      batch += items.back();
    }
    // One character that cannot be encoded fails the whole build rather than being dropped.
    if (!encoder.Encode(batch, encoded)) {
      *why = std::string("iconv cannot encode the generated text in ") + to;
      return false;
    }
    if (text.size() + encoded.size() <= length) {
      text += encoded;
      continue;
    }
    // The first batch that is too long is added item by item until one does not fit. Items are
    // encoded separately, so the cut never splits a character or leaves an EBCDIC shift open.
    for (const std::string& item : items) {
      if (!encoder.Encode(item, encoded) || text.size() + encoded.size() > length) break;
      text += encoded;
    }
    full = true;
  }
  // Whole units of padding up to length.
  while (text.size() + padding.size() <= length) text += padding;
  // One-byte padding can fill any length. Two-byte padding cannot fill an odd one: with length 81
  // the text stops at 80 and is refused here.
  if (text.size() != length || text.size() % unitBytes != 0) {
    *why = "generated text does not fill its length";
    return false;
  }
  return true;
}

// count fields of fieldBytes bytes of to, each packed with whole items and padded.
bool BuildFields(const BenchCodeSet& set, const char* to, bool oneWidth, size_t count, size_t fieldBytes,
                 const std::string& padding, std::string& fields, std::string* why) {
  TextGenerator generator(set);
  if (!generator.Prepare(why)) return false;
  Encoder encoder(to, "UTF-8");
  if (!encoder.ok()) {
    *why = encoder.error();
    return false;
  }
  fields.clear();
  fields.reserve(count * fieldBytes);
  // pending holds an encoded item that did not fit the last field and opens the next one, so no
  // item is lost at a field boundary.
  std::string field, encoded, pending;
  for (size_t i = 0; i < count; ++i) {
    field.clear();
    for (;;) {
      if (pending.empty() && !encoder.Encode(generator.NextItem(oneWidth), pending)) {
        *why = std::string("iconv cannot encode the generated text in ") + to;
        return false;
      }
      // With 76 of 80 bytes filled, a 6-byte item waits in pending and the field gets 4 bytes of
      // padding.
      if (field.size() + pending.size() > fieldBytes) {
        // Without this the oversized item would stay pending and leave every later field blank; as
        // it is, only the current field becomes all padding.
        if (field.empty()) pending.clear();  // an item longer than a field is left out
        break;
      }
      field += pending;
      pending.clear();
    }
    while (field.size() + padding.size() <= fieldBytes) field += padding;
    if (field.size() != fieldBytes) {
      *why = "generated field does not fill its length";
      return false;
    }
    fields += field;
  }
  return true;
}

// Low byte first, to match kIconvUcs2: U+3000 becomes 00 30. The unit must fit in 16 bits.
std::string Ucs2Unit(unsigned unit) {
  std::string bytes(2, '\0');
  bytes[0] = static_cast<char>(unit & 0xFF);
  bytes[1] = static_cast<char>(unit >> 8);
  return bytes;
}

// The bytes pass through unsigned char because a negative char would be sign-extended and spoil
// the other half of the unit. An odd last byte would be dropped; callers build even lengths.
std::u16string Ucs2FromBytes(const std::string& bytes) {
  std::u16string units(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                     (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  return units;
}

// The padding has to have the width of the text around it, or a one-width legacy result would end
// in single-byte blanks.
std::string Ucs2Padding(const BenchCodeSet& set) { return Ucs2Unit(set.doubleByte ? kIdeographicSpace : ' '); }

// A null pointer marks an entry that is not built yet. The values sit behind their own pointers
// and entries are not removed, so addresses handed out stay valid as the map grows.
template <typename Value>
using Inputs = std::map<std::string, std::unique_ptr<Value>>;

// The number is a byte length in some maps and a field count in others; each accessor has its own
// map, so they cannot clash.
std::string KeyOf(const BenchCodeSet& set, size_t size) { return std::string(set.label) + "/" + std::to_string(size); }

}  // namespace

// The text is made aside and moved into the map only when complete, so a failed build never leaves
// a partial text to be returned later.
const std::string* LegacyText(const BenchCodeSet& set, size_t bytes, std::string* why) {
  static Inputs<std::string> built;
  std::unique_ptr<std::string>& text = built[KeyOf(set, bytes)];
  if (!text) {
    auto made = std::make_unique<std::string>();
    if (!BuildText(set, set.iconvName, false, bytes, 1, std::string(1, static_cast<char>(LegacyBlank(set))), *made,
                   why))
      return nullptr;
    text = std::move(made);
  }
  return text.get();
}

const std::string* LegacyFields(const BenchCodeSet& set, size_t count, std::string* why) {
  static Inputs<std::string> built;
  std::unique_ptr<std::string>& fields = built[KeyOf(set, count)];
  if (!fields) {
    auto made = std::make_unique<std::string>();
    if (!BuildFields(set, set.iconvName, false, count, kFieldLength,
                     std::string(1, static_cast<char>(LegacyBlank(set))), *made, why))
      return nullptr;
    fields = std::move(made);
  }
  return fields.get();
}

const std::u16string* Ucs2Text(const BenchCodeSet& set, size_t legacyBytes, std::string* why) {
  static Inputs<std::u16string> built;
  std::unique_ptr<std::u16string>& text = built[KeyOf(set, legacyBytes)];
  if (!text) {
    // For 65536 legacy bytes a double-byte set gets 32768 units and a single-byte set 65536. Shift
    // bytes are not deducted, so the EBCDIC result comes out slightly longer.
    const size_t units = set.doubleByte ? legacyBytes / 2 : legacyBytes;
    std::string bytes;
    if (!BuildText(set, kIconvUcs2, true, 2 * units, 2, Ucs2Padding(set), bytes, why)) return nullptr;
    text = std::make_unique<std::u16string>(Ucs2FromBytes(bytes));
  }
  return text.get();
}

// Single-byte sets get 80 units. Double-byte sets get 40, or 39 in EBCDIC, where one shift pair
// takes 2 bytes: 2 + 39 * 2 = 80.
size_t Ucs2FieldUnits(const BenchCodeSet& set) {
  if (!set.doubleByte) return kFieldLength;
  return (kFieldLength - (set.ebcdic ? 2 : 0)) / 2;
}

const std::u16string* Ucs2Fields(const BenchCodeSet& set, size_t count, std::string* why) {
  static Inputs<std::u16string> built;
  std::unique_ptr<std::u16string>& fields = built[KeyOf(set, count)];
  if (!fields) {
    std::string bytes;
    if (!BuildFields(set, kIconvUcs2, true, count, 2 * Ucs2FieldUnits(set), Ucs2Padding(set), bytes, why))
      return nullptr;
    fields = std::make_unique<std::u16string>(Ucs2FromBytes(bytes));
  }
  return fields.get();
}

const std::string* SessionFields(const BenchCodeSet& set, size_t count, std::string* why) {
  static Inputs<std::string> built;
  std::unique_ptr<std::string>& fields = built[KeyOf(set, count)];
  if (!fields) {
    // Builds and caches the UCS-2 fields if no case has asked for them yet.
    const std::u16string* units = Ucs2Fields(set, count, why);
    if (units == nullptr) return nullptr;
    IconvPeer toSession(set.sessionIconvName, kIconvUcs2);
    if (!toSession.ok()) {
      *why = toSession.error();
      return nullptr;
    }
    const size_t fieldUnits = Ucs2FieldUnits(set);
    // Every slot starts out blank, so a short field needs no padding step: 39 units of two session
    // bytes each fill 78 bytes and leave 2 blanks.
    auto made = std::make_unique<std::string>(count * kFieldLength, static_cast<char>(kAsciiBlank));
    std::vector<char> buffer(4 * fieldUnits + 16);
    for (size_t i = 0; i < count; ++i) {
      const long written = toSession.Convert(units->data() + i * fieldUnits, 2 * fieldUnits, buffer.data(),
                                             buffer.size());
      // Has to come before the copy, which would otherwise run into the next field's slot or past
      // the end.
      if (written < 0 || static_cast<size_t>(written) > kFieldLength) {
        *why = std::string("session text of a field does not fit ") + std::to_string(kFieldLength) + " bytes";
        return nullptr;
      }
      memcpy(&(*made)[i * kFieldLength], buffer.data(), static_cast<size_t>(written));
    }
    fields = std::move(made);
  }
  return fields.get();
}

namespace {

// A value of the kind a model stores: zero now and then, else a few
// significant digits over eight decades, either sign.
double ModelValue(Random& random) {
  if (random.Below(100) == 0) return 0.0;
  // The first factor lies between 1 and 10 and the exponent runs from -4 to 4, so magnitudes go
  // from 0.0001 to about 100000.
  const double magnitude = (1.0 + 9.0 * random.Unit()) * std::pow(10.0, static_cast<double>(random.Below(9)) - 4.0);
  return random.Below(2) == 0 ? magnitude : -magnitude;
}

}  // namespace

// Nothing is reported on failure, hence no why. The fixed seed makes a shorter array equal the
// start of a longer one.
const std::vector<uint32_t>* BigEndianIbmSingles(size_t count) {
  static std::map<size_t, std::unique_ptr<std::vector<uint32_t>>> built;
  std::unique_ptr<std::vector<uint32_t>>& values = built[count];
  if (!values) {
    values = std::make_unique<std::vector<uint32_t>>(count);
    Random random(0x1B3F10A7u);
    const int toIbm = 1;
    for (uint32_t& value : *values) {
      const float real = static_cast<float>(ModelValue(random));
      uint32_t word;
      memcpy(&word, &real, sizeof word);
      int status = 0;
      trans4(&word, &toIbm, &status);
      // trans4 has replaced the word in place in host order. Swapped, a word 0x41100000 lies in
      // the little-endian host's memory as 41 10 00 00, the big-endian layout.
      value = __builtin_bswap32(word);
    }
  }
  return values.get();
}

const std::vector<uint64_t>* BigEndianIbmDoubles(size_t count) {
  static std::map<size_t, std::unique_ptr<std::vector<uint64_t>>> built;
  std::unique_ptr<std::vector<uint64_t>>& values = built[count];
  if (!values) {
    values = std::make_unique<std::vector<uint64_t>>(count);
    Random random(0x1B3F10A8u);
    const int toIbm = 1;
    for (uint64_t& value : *values) {
      const double real = ModelValue(random);
      uint64_t word;  // on the little-endian host: the low word at offset 0, the high at 4
      memcpy(&word, &real, sizeof word);
      int status = 0;
      trans8(&word, &toIbm, &status);
      // Swapping all 64 bits at once also exchanges the two halves, so the high word comes first
      // in memory.
      value = __builtin_bswap64(word);
    }
  }
  return values.get();
}
