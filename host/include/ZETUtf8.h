// UTF-8 <-> UCS-2: the project's one UTF-8 codec, used by the foundation
// stand-in (file names, test helpers) and by the tools. Static library
// ZETUtf8; nothing here is exported from the stand-in's shared library.
//
// The caller sizes the output once: MaxUcs2Units(length) units for decoding
// length bytes, MaxUtf8Bytes(count) bytes for encoding count units. Text
// goes a block at a time (see DecodePath below), and the conversions may
// write anywhere inside that maximum (not only the first `written`
// elements), never beyond it.
//
// Malformed UTF-8 (RFC 3629: no overlong forms, no encoded surrogates,
// nothing above U+10FFFF):
//   kStrict   stops at the first byte of the first ill-formed sequence;
//             Result::read is its offset, status kInvalid, or kTruncated when
//             the bytes there begin a character that the end of the input
//             cuts short (a stream can keep them for its next piece).
//   kReplace  writes one U+FFFD per maximal subpart of the ill-formed input
//             (Unicode's recommended practice, as the WHATWG Encoding
//             Standard, ICU and Python do) and goes on to the end.
//
// Outside the BMP: UCS-2 has no room for characters above U+FFFF, and the
// library's text is UCS-2 throughout. Decoding writes one U+FFFD for each
// such character in both modes (it is well-formed UTF-8) and counts it in
// Result::outsideBmp. Encoding takes every unit as a character of its own: a
// unit D800..DFFF (a surrogate, no UCS-2 character) stops kStrict (kInvalid
// at its index) and becomes U+FFFD (EF BF BD) in kReplace; pairs are not
// combined.
#ifndef ZETUTF8_H
#define ZETUTF8_H

#include <stddef.h>

namespace zethost {
namespace utf8 {

enum class Mode { kStrict, kReplace };

enum class Status {
  kOk,         // the whole input was converted
  kInvalid,    // kStrict: ill-formed input at `read`
  kTruncated,  // kStrict: an incomplete character at `read` ends the input
};

struct Result {
  Status status = Status::kOk;
  size_t read = 0;        // input consumed: all of it, or up to the offset where kStrict stopped
  size_t written = 0;     // units or bytes written
  size_t replaced = 0;    // kReplace: U+FFFD written for ill-formed input or surrogate units
  size_t outsideBmp = 0;  // decoding: characters above U+FFFF written as U+FFFD
};

// Every byte gives at most one unit, also when it is replaced.
constexpr size_t MaxUcs2Units(size_t utf8Bytes) { return utf8Bytes; }
// Every unit gives at most three bytes. (count is at most SIZE_MAX / 3.)
constexpr size_t MaxUtf8Bytes(size_t ucs2Units) { return 3 * ucs2Units; }

// bytes[0, length) into units, which has room for MaxUcs2Units(length).
Result ToUcs2(const unsigned char* bytes, size_t length, char16_t* units, Mode mode);
Result ToUcs2(const unsigned char* bytes, size_t length, unsigned short* units, Mode mode);

// units[0, count) into bytes, which has room for MaxUtf8Bytes(count).
Result FromUcs2(const char16_t* units, size_t count, unsigned char* bytes, Mode mode);
Result FromUcs2(const unsigned short* units, size_t count, unsigned char* bytes, Mode mode);

// The ways the conversions can run: kPortable, the loops that take ASCII 16
// at a time and every other character on its own, on any processor; the
// others add blocks of characters of up to three bytes (units without
// surrogates) of one kernel family: kAvx512 (32 character starts decoded,
// 16 units encoded at a time), kAvx2 (the same with shuffles), kNeon
// (16 characters of one width). ToUcs2 and FromUcs2 take the widest the
// processor runs; all give the same results, and the tests run each.
enum class DecodePath { kPortable, kAvx2, kAvx512, kNeon };
bool DecodePathRuns(DecodePath path);
// ToUcs2 and FromUcs2 on path; a path the processor does not run falls back
// to kPortable.
Result ToUcs2On(DecodePath path, const unsigned char* bytes, size_t length, char16_t* units, Mode mode);
Result FromUcs2On(DecodePath path, const char16_t* units, size_t count, unsigned char* bytes, Mode mode);

// Length of the longest prefix of bytes[0, length) that does not end inside
// a character: an incomplete but so far well-formed character at the end is
// left out, so that a reader of pieces can keep it for the next piece.
size_t CompletePrefix(const unsigned char* bytes, size_t length);

}  // namespace utf8
}  // namespace zethost

#endif
