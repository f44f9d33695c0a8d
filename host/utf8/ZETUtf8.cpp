// UTF-8 <-> UCS-2 with an ASCII fast path (see ZETUtf8.h for the contract).
#include "ZETUtf8.h"

#include <stdint.h>
#include <string.h>

#include "ZETAsciiBlocks.h"
#include "ZETUtf8WideBlocks.h"

namespace zethost {
namespace utf8 {
namespace {

using zethost::ascii::kBlock;
using zethost::ascii::NarrowAsciiBlock;
using zethost::ascii::WidenAsciiBlock;

constexpr char16_t kReplacement = 0xFFFD;


// The sequence at p (p[0] >= 0x80, avail >= 1 bytes there). Well-formed: its
// length, code its value. Otherwise 0, with bad the length of its maximal
// subpart and truncated whether that subpart runs to the end of the input.
inline size_t Sequence(const unsigned char* p, size_t avail, char32_t& code, size_t& bad, bool& truncated) {
  const unsigned char lead = p[0];
  size_t length;
  unsigned char low = 0x80, high = 0xBF;  // range of the second byte
  if (lead < 0xC2) {  // a continuation byte, or an overlong lead C0/C1
    bad = 1;
    return 0;
  } else if (lead < 0xE0) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead < 0xF0) {
    length = 3;
    code = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead < 0xF5) {
    length = 4;
    code = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    bad = 1;
    return 0;
  }
  for (size_t k = 1; k < length; ++k) {
    if (k == avail) {
      bad = k;
      truncated = true;
      return 0;
    }
    const unsigned char next = p[k];
    if (k == 1 ? (next < low || next > high) : (next & 0xC0) != 0x80) {
      bad = k;
      return 0;
    }
    code = (code << 6) | (next & 0x3F);
  }
  return length;
}

template <typename Unit>
Result Decode(const unsigned char* in, size_t length, Unit* out, Mode mode, const wide::BlockPath* blocks) {
  static_assert(sizeof(Unit) == 2, "UCS-2 units");
  Result result;
  size_t i = 0, o = 0;  // o <= i throughout, so a block store stays inside the output
  size_t portableUntil = 0;  // where the wide blocks may be tried again
  while (i < length) {
    if (blocks != nullptr && i >= portableUntil && length - i >= blocks->window) {
      const size_t from = i;
      blocks->decode(in, length, i, out, o);
      // Something in the next block is not for the blocks: the loop below
      // takes it, and a few characters after it, one by one.
      if (i == from) portableUntil = i + blocks->window / 2;
      continue;
    }
    const unsigned char lead = in[i];
    if (lead < 0x80) {
      if (length - i >= kBlock) {
        const size_t ascii = WidenAsciiBlock(in + i, out + o);
        i += ascii;
        o += ascii;
      } else {
        out[o++] = lead;
        ++i;
      }
      continue;
    }
    // The common well-formed two- and three-byte characters first; whatever
    // else (four bytes, anything ill-formed) goes through Sequence.
    if (length - i >= 3) {
      const unsigned second = in[i + 1], third = in[i + 2];
      if (lead >= 0xE0 && lead < 0xF0 && ((second & 0xC0) | ((third & 0xC0) >> 2)) == 0xA0) {
        const unsigned value = ((lead & 0x0Fu) << 12) | ((second & 0x3Fu) << 6) | (third & 0x3Fu);
        if (value >= 0x800 && (value & 0xF800) != 0xD800) {  // not overlong, not a surrogate
          out[o++] = static_cast<Unit>(value);
          i += 3;
          continue;
        }
      } else if (lead >= 0xC2 && lead < 0xE0 && (second & 0xC0) == 0x80) {
        out[o++] = static_cast<Unit>(((lead & 0x1Fu) << 6) | (second & 0x3Fu));
        i += 2;
        continue;
      }
    }
    char32_t code = 0;
    size_t bad = 0;
    bool truncated = false;
    const size_t size = Sequence(in + i, length - i, code, bad, truncated);
    if (size != 0) {
      if (code > 0xFFFF) {
        out[o++] = kReplacement;
        ++result.outsideBmp;
      } else {
        out[o++] = static_cast<Unit>(code);
      }
      i += size;
      continue;
    }
    if (mode == Mode::kStrict) {
      result.status = truncated ? Status::kTruncated : Status::kInvalid;
      result.read = i;
      result.written = o;
      return result;
    }
    out[o++] = kReplacement;
    ++result.replaced;
    i += bad;
  }
  result.read = length;
  result.written = o;
  return result;
}

template <typename Unit>
Result Encode(const Unit* in, size_t count, unsigned char* out, Mode mode, const wide::BlockPath* blocks) {
  static_assert(sizeof(Unit) == 2, "UCS-2 units");
  Result result;
  size_t i = 0, o = 0;  // o <= 3 x i throughout
  size_t portableUntil = 0;  // where the wide blocks may be tried again
  while (i < count) {
    if (blocks != nullptr && i >= portableUntil && count - i >= blocks->unitWindow) {
      const size_t from = i;
      blocks->encode(in, count, i, out, o);
      // A surrogate in the next block: the loop below takes that block.
      if (i == from) portableUntil = i + blocks->unitWindow / 2;
      continue;
    }
    const unsigned unit = in[i];
    if (unit < 0x80) {
      if (count - i >= kBlock) {
        const size_t ascii = NarrowAsciiBlock(in + i, out + o);
        i += ascii;
        o += ascii;
      } else {
        out[o++] = static_cast<unsigned char>(unit);
        ++i;
      }
      continue;
    }
    unsigned code = unit;
    if ((unit & 0xF800) == 0xD800) {  // a surrogate is no UCS-2 character
      if (mode == Mode::kStrict) {
        result.status = Status::kInvalid;
        result.read = i;
        result.written = o;
        return result;
      }
      code = kReplacement;
      ++result.replaced;
    }
    if (code < 0x800) {
      out[o] = static_cast<unsigned char>(0xC0 | (code >> 6));
      out[o + 1] = static_cast<unsigned char>(0x80 | (code & 0x3F));
      o += 2;
    } else {
      out[o] = static_cast<unsigned char>(0xE0 | (code >> 12));
      out[o + 1] = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
      out[o + 2] = static_cast<unsigned char>(0x80 | (code & 0x3F));
      o += 3;
    }
    ++i;
  }
  result.read = count;
  result.written = o;
  return result;
}

// The blocks of path, null for the portable loops or a family this
// processor does not run.
const wide::BlockPath* BlocksOf(DecodePath path) {
  switch (path) {
    case DecodePath::kAvx512:
      return wide::Avx512Blocks();
    case DecodePath::kAvx2:
      return wide::Avx2Blocks();
    case DecodePath::kNeon:
      return wide::NeonBlocks();
    case DecodePath::kPortable:
      break;
  }
  return nullptr;
}

// The widest blocks that run, asked once.
const wide::BlockPath* BestBlocks() {
  static const wide::BlockPath* const best = [] {
    if (const wide::BlockPath* blocks = wide::Avx512Blocks()) return blocks;
    if (const wide::BlockPath* blocks = wide::Avx2Blocks()) return blocks;
    return wide::NeonBlocks();
  }();
  return best;
}

}  // namespace

bool DecodePathRuns(DecodePath path) { return path == DecodePath::kPortable || BlocksOf(path) != nullptr; }

Result ToUcs2On(DecodePath path, const unsigned char* bytes, size_t length, char16_t* units, Mode mode) {
  return Decode(bytes, length, units, mode, BlocksOf(path));
}

Result ToUcs2(const unsigned char* bytes, size_t length, char16_t* units, Mode mode) {
  return Decode(bytes, length, units, mode, BestBlocks());
}

Result ToUcs2(const unsigned char* bytes, size_t length, unsigned short* units, Mode mode) {
  return Decode(bytes, length, units, mode, BestBlocks());
}

Result FromUcs2On(DecodePath path, const char16_t* units, size_t count, unsigned char* bytes, Mode mode) {
  return Encode(units, count, bytes, mode, BlocksOf(path));
}

Result FromUcs2(const char16_t* units, size_t count, unsigned char* bytes, Mode mode) {
  return Encode(units, count, bytes, mode, BestBlocks());
}

Result FromUcs2(const unsigned short* units, size_t count, unsigned char* bytes, Mode mode) {
  return Encode(units, count, bytes, mode, BestBlocks());
}

size_t CompletePrefix(const unsigned char* bytes, size_t length) {
  // The last byte that is no continuation byte, among the last three: a
  // character cut short there has at most three of its four bytes.
  for (size_t back = 1; back <= 3 && back <= length; ++back) {
    const size_t start = length - back;
    if ((bytes[start] & 0xC0) == 0x80) continue;
    if (bytes[start] < 0x80) return length;
    char32_t code = 0;
    size_t bad = 0;
    bool truncated = false;
    const bool cut = Sequence(bytes + start, back, code, bad, truncated) == 0 && truncated && bad == back;
    return cut ? start : length;
  }
  return length;
}

}  // namespace utf8
}  // namespace zethost
