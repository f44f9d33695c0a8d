// Conversions of one code page through glibc iconv, and the tables read out
// of it for stateless pages (see ZETIconvCodec.h).
#include "ZETIconvCodec.h"

#include <errno.h>
#include <string.h>

#include "ZETAsciiBlocks.h"
#include "ZETSameCharacterForms.h"
#include "ZETSpareBuffers.h"

namespace zethost {
namespace detail {
namespace {

constexpr unsigned short kReplacementUnit = 0xFFFD;
constexpr char kReplacementByte = '?';
const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);
const size_t kIconvFailed = static_cast<size_t>(-1);

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr const char* kUcs2 = "UCS-2LE";
#else
constexpr const char* kUcs2 = "UCS-2BE";
#endif

// Table entries; 0 is "not probed yet". A pair entry holds its unit; a unit
// entry its code's bytes, and the code's length alone in the top byte, so
// that encoding moves on by entry >> kLengthShift.
constexpr uint32_t kProbed = 0x80000000u;       // pair entry
constexpr uint32_t kInvalidPair = 0x40000000u;  // pair entry: the lead byte does not decode with this trail
constexpr uint32_t kUnitProbed = 0x00010000u;   // unit entry
constexpr uint32_t kNoCode = 0x00020000u;       // unit entry: no code in the page
constexpr int kLengthShift = 24;                // unit entry: code length (1, 2)
constexpr uint32_t kInvalidPairEntry = kProbed | kInvalidPair;
constexpr uint32_t kNoCodeEntry =
    kUnitProbed | kNoCode | (uint32_t{1} << kLengthShift) | static_cast<unsigned char>(kReplacementByte);

void ResetShiftState(iconv_t descriptor) { iconv(descriptor, nullptr, nullptr, nullptr, nullptr); }

// One conversion of a whole input from a reset state; false unless all of it
// converted.
bool ConvertWhole(iconv_t descriptor, const void* input, size_t inputBytes, void* output, size_t outputBytes,
                  size_t& written) {
  ResetShiftState(descriptor);
  char* in = const_cast<char*>(static_cast<const char*>(input));
  char* out = static_cast<char*>(output);
  size_t inLeft = inputBytes, outLeft = outputBytes;
  errno = 0;  // callers tell an incomplete input (EINVAL) from the rest
  bool whole = iconv(descriptor, &in, &inLeft, &out, &outLeft) != kIconvFailed && inLeft == 0;
  written = outputBytes - outLeft;
  return whole;
}

bool AllAscii(const unsigned char* bytes, size_t length) {
  for (size_t i = 0; i < length; ++i)
    if (bytes[i] >= 0x80) return false;
  return true;
}

bool AllAscii(const unsigned short* units, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (units[i] >= 0x80) return false;
  return true;
}

// Text buffers come from the thread's spares (ZETSpareBuffers.h).
void Reserve(char*& buffer, size_t& capacity, size_t needed) {
  if (capacity >= needed) return;
  GiveBackTextBuffer(buffer, capacity);
  buffer = TakeTextBuffer(needed, capacity);
}

void Grow(char*& buffer, size_t& capacity, size_t written) {
  size_t larger = 0;
  char* grown = TakeTextBuffer(capacity * 2 + 16, larger);
  memcpy(grown, buffer, written);
  GiveBackTextBuffer(buffer, capacity);
  buffer = grown;
  capacity = larger;
}

using Entries = std::unique_ptr<std::atomic<uint32_t>[]>;

// Both bytes of a unit entry, first byte first, as one store.
inline void StoreCodeBytes(unsigned char* at, uint32_t entry) {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  const uint16_t bytes = static_cast<uint16_t>(entry);
  memcpy(at, &bytes, sizeof bytes);
#else
  at[0] = static_cast<unsigned char>(entry & 0xFF);
  at[1] = static_cast<unsigned char>((entry >> 8) & 0xFF);
#endif
}

// Stores a probe's answer in its entry. A probe that found no descriptor to
// ask with (0) gives the fallback this time and leaves the entry to be
// probed again.
inline uint32_t Remember(std::atomic<uint32_t>& slot, uint32_t probed, uint32_t fallback) {
  if (probed == 0) return fallback;
  slot.store(probed, std::memory_order_relaxed);
  return probed;
}

// A table of not-yet-probed entries, one per unit or byte pair.
Entries Zeroed() {
  Entries entries(new std::atomic<uint32_t>[0x10000]);
  for (size_t i = 0; i < 0x10000; ++i) entries[i].store(0, std::memory_order_relaxed);
  return entries;
}

}  // namespace

// A pair of descriptors borrowed for one conversion, given back when it goes.
class IconvCodec::Borrowed {
 public:
  explicit Borrowed(IconvCodec& codec) : _codec(codec), _held(codec.Borrow(_descriptors)) {}
  ~Borrowed() {
    if (_held) _codec.GiveBack(_descriptors);
  }
  Borrowed(const Borrowed&) = delete;
  Borrowed& operator=(const Borrowed&) = delete;

  bool held() const { return _held; }
  iconv_t toUcs2() const { return _descriptors.toUcs2; }
  iconv_t fromUcs2() const { return _descriptors.fromUcs2; }

 private:
  IconvCodec& _codec;
  Descriptors _descriptors{kNoDescriptor, kNoDescriptor};
  bool _held;
};

IconvCodec::IconvCodec() {
  static std::atomic<unsigned> nextId{1};
  _id = nextId.fetch_add(1, std::memory_order_relaxed);
}

bool IconvCodec::Borrow(Descriptors& descriptors) {
  {
    std::lock_guard<std::mutex> guard(_poolLock);
    if (!_idle.empty()) {
      descriptors = _idle.back();
      _idle.pop_back();
      return true;
    }
  }
  descriptors.toUcs2 = iconv_open(kUcs2, _name.c_str());
  if (descriptors.toUcs2 == kNoDescriptor) return false;
  descriptors.fromUcs2 = iconv_open(_name.c_str(), kUcs2);
  if (descriptors.fromUcs2 == kNoDescriptor) {
    iconv_close(descriptors.toUcs2);
    return false;
  }
  return true;
}

void IconvCodec::GiveBack(const Descriptors& descriptors) {
  std::lock_guard<std::mutex> guard(_poolLock);
  _idle.push_back(descriptors);
}

IconvCodec* IconvCodec::Ascii() {
  static IconvCodec* ascii = [] {
    IconvCodec* codec = new IconvCodec;
    codec->_name = "ASCII";
    codec->_asciiIdentity = true;
    return codec;
  }();
  return ascii;
}

IconvCodec* IconvCodec::Open(const char* name, bool stateful) {
  iconv_t toUcs2 = iconv_open(kUcs2, name);
  if (toUcs2 == kNoDescriptor) return nullptr;
  iconv_t fromUcs2 = iconv_open(name, kUcs2);
  if (fromUcs2 == kNoDescriptor) {
    iconv_close(toUcs2);
    return nullptr;
  }
  IconvCodec* codec = new IconvCodec;
  codec->_name = name;
  codec->_iconv = true;

  unsigned char ascii[128];
  unsigned short units[128];
  for (int i = 0; i < 128; ++i) ascii[i] = static_cast<unsigned char>(i);
  size_t written = 0;
  codec->_asciiIdentity = ConvertWhole(toUcs2, ascii, sizeof ascii, units, sizeof units, written) &&
                          written == sizeof units;
  for (int i = 0; codec->_asciiIdentity && i < 128; ++i) codec->_asciiIdentity = units[i] == i;

  if (!stateful) {
    bool anyLead = false;
    for (int byte = 0; byte < 256; ++byte) {
      unsigned char in = static_cast<unsigned char>(byte);
      unsigned short unit = 0;
      if (ConvertWhole(toUcs2, &in, 1, &unit, sizeof unit, written) && written == sizeof unit) {
        codec->_singleUnit[byte] = unit;
      } else if (errno == EINVAL) {  // incomplete: the byte begins a pair
        codec->_leadByte[byte] = true;
        anyLead = true;
      } else {
        codec->_singleUnit[byte] = kReplacementUnit;
      }
    }
    if (anyLead) codec->_pairUnit = Zeroed();
    codec->_unitCode = Zeroed();
    codec->_tabled = true;
  }
  codec->_idle.push_back(Descriptors{toUcs2, fromUcs2});  // the first thread to convert takes these
  return codec;
}

uint32_t IconvCodec::ProbePair(unsigned char lead, unsigned char trail) {
  Borrowed descriptors(*this);
  if (!descriptors.held()) return 0;
  unsigned char in[2] = {lead, trail};
  unsigned short unit = 0;
  size_t written = 0;
  if (ConvertWhole(descriptors.toUcs2(), in, 2, &unit, sizeof unit, written) && written == sizeof unit)
    return kProbed | unit;
  return kInvalidPairEntry;
}

// The unit's code when the page holds it as itself: iconv's answer read back
// gives the unit again (iconv writes some characters the page lacks as a
// look-alike that reads back as another one).
uint32_t IconvCodec::OwnCode(const Borrowed& descriptors, unsigned short unit) {
  unsigned char out[4] = {};
  size_t written = 0;
  // Pages converted by table have at most two bytes per character.
  // The entry holds the bytes in text order (first byte lowest) and their
  // count, so that encoding stores two bytes and moves on by the count.
  if (!ConvertWhole(descriptors.fromUcs2(), &unit, sizeof unit, out, sizeof out, written) || written == 0 ||
      written > 2)
    return kNoCodeEntry;
  unsigned short back = 0;
  size_t backBytes = 0;
  if (!ConvertWhole(descriptors.toUcs2(), out, written, &back, sizeof back, backBytes) || backBytes != sizeof back ||
      back != unit)
    return kNoCodeEntry;
  const uint32_t bytes = written == 1 ? out[0] : out[0] | (uint32_t{out[1]} << 8);
  return kUnitProbed | (static_cast<uint32_t>(written) << kLengthShift) | bytes;
}

// A character the page lacks is written as its other form when the page has
// that (ZETSameCharacterForms.h).
uint32_t IconvCodec::ProbeUnit(unsigned short unit) {
  Borrowed descriptors(*this);
  if (!descriptors.held()) return 0;
  const uint32_t own = OwnCode(descriptors, unit);
  const unsigned short otherForm = OtherFormOf(unit);
  return own != kNoCodeEntry || otherForm == 0 ? own : OwnCode(descriptors, otherForm);
}

// Tabled pages take their ASCII 16 bytes or units at a time in the table
// loops themselves: a scan for all-ASCII text first would read most text twice.
size_t IconvCodec::Decode(const unsigned char* bytes, size_t length, unsigned short* units) {
  if (_tabled) return DecodeByTable(bytes, length, units);
  if (_asciiIdentity && AllAscii(bytes, length)) {
    for (size_t i = 0; i < length; ++i) units[i] = bytes[i];
    return length;
  }
  if (!_iconv) {  // ASCII: every other byte is undecodable
    for (size_t i = 0; i < length; ++i) units[i] = bytes[i] < 0x80 ? bytes[i] : kReplacementUnit;
    return length;
  }
  return DecodeByIconv(bytes, length, units);
}

size_t IconvCodec::Encode(const unsigned short* units, size_t count, char*& buffer, size_t& capacity) {
  if (_tabled) {
    Reserve(buffer, capacity, count * 2 + 1);
    size_t written = EncodeByTable(units, count, buffer);
    buffer[written] = '\0';
    return written;
  }
  if (_asciiIdentity && AllAscii(units, count)) {
    Reserve(buffer, capacity, count + 1);
    for (size_t i = 0; i < count; ++i) buffer[i] = static_cast<char>(units[i]);
    buffer[count] = '\0';
    return count;
  }
  if (!_iconv) {  // ASCII
    Reserve(buffer, capacity, count + 1);
    for (size_t i = 0; i < count; ++i) buffer[i] = units[i] < 0x80 ? static_cast<char>(units[i]) : kReplacementByte;
    buffer[count] = '\0';
    return count;
  }
  return EncodeByIconv(units, count, buffer, capacity);
}

// Where bytes 0x00..0x7F are U+0000..U+007F both ways, whole blocks of 16
// ASCII characters go at once (ZETAsciiBlocks.h), and after a block that is
// not all ASCII the next 16 bytes or units go one by one. A unit is written
// at most one place per byte before it, and a byte at most two places per
// unit, so a block store stays inside the output whenever 16 more bytes or
// units of input remain.
size_t IconvCodec::DecodeByTable(const unsigned char* bytes, size_t length, unsigned short* units) {
  // Locals, since the output may alias the tables as far as the compiler knows.
  const unsigned short* single = _singleUnit;
  const bool asciiBlocks = _asciiIdentity;
  if (_pairUnit == nullptr) {
    // A single-byte page: 16 bytes widened at a time, the bytes that are not
    // ASCII then looked up one by one in their places.
    // Text has a letter of its own now and then: the first one of a block is
    // patched without asking whether there is one (a block without any
    // rewrites the first unit of the next, which that block writes again),
    // so that only a block with several takes a branch that depends on the text.
    size_t i = 0;
    for (; asciiBlocks && length - i > ascii::kBlock; i += ascii::kBlock) {
      unsigned others = ascii::WidenBlockMarkingOthers(bytes + i, units + i);
      const size_t first = i + static_cast<size_t>(__builtin_ctz(others | (1u << ascii::kBlock)));
      units[first] = single[bytes[first]];
      for (others &= others - 1; others != 0; others &= others - 1) {
        const size_t k = i + static_cast<size_t>(__builtin_ctz(others));
        units[k] = single[bytes[k]];
      }
    }
    for (; asciiBlocks && length - i >= ascii::kBlock; i += ascii::kBlock) {
      for (unsigned others = ascii::WidenBlockMarkingOthers(bytes + i, units + i); others != 0;
           others &= others - 1) {
        const size_t k = i + static_cast<size_t>(__builtin_ctz(others));
        units[k] = single[bytes[k]];
      }
    }
    for (; i < length; ++i) units[i] = single[bytes[i]];
    return length;
  }
  const bool* lead = _leadByte;
  std::atomic<uint32_t>* pairs = _pairUnit.get();
  size_t count = 0;
  for (size_t i = 0; i < length;) {
    while (asciiBlocks && length - i >= ascii::kBlock &&
           ascii::WidenAsciiBlock(bytes + i, units + count) == ascii::kBlock) {
      i += ascii::kBlock;
      count += ascii::kBlock;
    }
    const size_t end = length - i < ascii::kBlock ? length : i + ascii::kBlock;
    while (i < end) {
      const unsigned char byte = bytes[i];
      if (!lead[byte]) {
        units[count++] = single[byte];
        ++i;
        continue;
      }
      uint32_t entry = kInvalidPairEntry;  // a lead byte at the end is cut short
      if (i + 1 < length) {
        std::atomic<uint32_t>& slot = pairs[(static_cast<size_t>(byte) << 8) | bytes[i + 1]];
        entry = slot.load(std::memory_order_relaxed);
        if (entry == 0) entry = Remember(slot, ProbePair(byte, bytes[i + 1]), kInvalidPairEntry);
      }
      if (entry & kInvalidPair) {
        units[count++] = kReplacementUnit;  // for the lead byte; the next byte starts afresh
        ++i;
      } else {
        units[count++] = static_cast<unsigned short>(entry);
        i += 2;
      }
    }
  }
  return count;
}

size_t IconvCodec::EncodeByTable(const unsigned short* units, size_t count, char* buffer) {
  std::atomic<uint32_t>* codes = _unitCode.get();
  unsigned char* out = reinterpret_cast<unsigned char*>(buffer);
  const bool asciiBlocks = _asciiIdentity;
  size_t i = 0;
  if (_pairUnit == nullptr) {
    // A single-byte page: one byte per unit, each stored at its own place,
    // 16 ASCII units narrowed at a time and the others looked up in their
    // places, until a unit whose code is longer (if there ever is one).
    bool longer = false;
    auto single = [&](size_t at) {
      std::atomic<uint32_t>& slot = codes[units[at]];
      uint32_t entry = slot.load(std::memory_order_relaxed);
      if (entry == 0) entry = Remember(slot, ProbeUnit(units[at]), kNoCodeEntry);
      if ((entry >> kLengthShift) != 1) return false;
      out[at] = static_cast<unsigned char>(entry & 0xFF);
      return true;
    };
    for (; asciiBlocks && !longer && count - i >= ascii::kBlock; i += ascii::kBlock) {
      for (unsigned others = ascii::NarrowBlockMarkingOthers(units + i, out + i); others != 0;
           others &= others - 1) {
        const size_t k = i + static_cast<size_t>(__builtin_ctz(others));
        if (!single(k)) {
          longer = true;
          i = k;  // the loop below goes on from this unit
          break;
        }
      }
      if (longer) break;
    }
    if (!longer)
      while (i < count && single(i)) ++i;
  }
  size_t written = i;
  while (i < count) {
    while (asciiBlocks && count - i >= ascii::kBlock &&
           ascii::NarrowAsciiBlock(units + i, out + written) == ascii::kBlock) {
      i += ascii::kBlock;
      written += ascii::kBlock;
    }
    const size_t end = count - i < ascii::kBlock ? count : i + ascii::kBlock;
    // The buffer has room for two bytes per unit: both bytes are stored, and
    // the count says how many of them belong to the character.
    for (; i < end; ++i) {
      std::atomic<uint32_t>& slot = codes[units[i]];
      uint32_t entry = slot.load(std::memory_order_relaxed);
      if (entry == 0) entry = Remember(slot, ProbeUnit(units[i]), kNoCodeEntry);
      StoreCodeBytes(out + written, entry);
      written += entry >> kLengthShift;
    }
  }
  return written;
}

size_t IconvCodec::DecodeByIconv(const unsigned char* bytes, size_t length, unsigned short* units) {
  Borrowed descriptors(*this);
  if (!descriptors.held()) {  // iconv out of descriptors: nothing decodes
    for (size_t i = 0; i < length; ++i) units[i] = kReplacementUnit;
    return length;
  }
  const iconv_t toUcs2 = descriptors.toUcs2();
  ResetShiftState(toUcs2);
  char* in = const_cast<char*>(reinterpret_cast<const char*>(bytes));
  size_t inLeft = length;
  char* outStart = reinterpret_cast<char*>(units);
  char* out = outStart;
  // Every byte gives at most one unit, so length units always suffice.
  size_t outLeft = length * sizeof(unsigned short);
  while (inLeft > 0) {
    if (iconv(toUcs2, &in, &inLeft, &out, &outLeft) != kIconvFailed) break;
    if (errno != EILSEQ && errno != EINVAL) break;
    // A byte that does not decode, an incomplete sequence at the end, or a
    // character UCS-2 cannot hold: first whatever the converter still holds
    // back, then one replacement for the byte that starts it.
    iconv(toUcs2, nullptr, nullptr, &out, &outLeft);
    if (outLeft < sizeof(unsigned short)) break;
    memcpy(out, &kReplacementUnit, sizeof kReplacementUnit);
    out += sizeof(unsigned short);
    outLeft -= sizeof(unsigned short);
    ++in;
    --inLeft;
  }
  iconv(toUcs2, nullptr, nullptr, &out, &outLeft);
  return static_cast<size_t>(out - outStart) / sizeof(unsigned short);
}

size_t IconvCodec::EncodeByIconv(const unsigned short* units, size_t count, char*& buffer, size_t& capacity) {
  Reserve(buffer, capacity, count * 2 + 1);
  Borrowed descriptors(*this);
  if (!descriptors.held()) {  // iconv out of descriptors: nothing encodes
    for (size_t i = 0; i < count; ++i) buffer[i] = kReplacementByte;
    buffer[count] = '\0';
    return count;
  }
  const iconv_t fromUcs2 = descriptors.fromUcs2();
  ResetShiftState(fromUcs2);
  char* in = const_cast<char*>(reinterpret_cast<const char*>(units));
  size_t inLeft = count * sizeof(unsigned short);
  size_t written = 0;
  bool flushing = false;
  for (;;) {
    char* out = buffer + written;
    size_t outLeft = capacity - 1 - written;  // keeps room for the terminator
    size_t result = flushing ? iconv(fromUcs2, nullptr, nullptr, &out, &outLeft)
                             : iconv(fromUcs2, &in, &inLeft, &out, &outLeft);
    int error = errno;
    written = static_cast<size_t>(out - buffer);
    if (result != kIconvFailed) {
      if (flushing) break;
      flushing = true;  // all input taken: write out what the converter holds back
      continue;
    }
    if (error == E2BIG) {
      Grow(buffer, capacity, written);
    } else if (error == EILSEQ || error == EINVAL) {
      // A unit that does not encode (or a lone surrogate): "?" in its place.
      if (capacity - 1 - written == 0) Grow(buffer, capacity, written);
      buffer[written++] = kReplacementByte;
      in += sizeof(unsigned short);
      inLeft -= sizeof(unsigned short);
    } else {
      break;
    }
  }
  buffer[written] = '\0';
  return written;
}

}  // namespace detail
}  // namespace zethost
