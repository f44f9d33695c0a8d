// The conversion kernels and the codecs that steer them. A codec says
// everything a kernel needs about one legacy set: its table, its width, its
// byte structure and what happens to its single-byte values; a kernel writes
// into its caller's buffer and reports where it failed, how many codes it
// replaced by a stand-in and where the first was, how far it read, and the
// state at the end. Nothing here reads or
// writes process-wide state, so any number of conversions run at once.
// For the library's own callers (not installed).
#ifndef ZETV4CSCODEC_H
#define ZETV4CSCODEC_H

#include <cstddef>

#include "catalogue/ZETV4CSDoubleByteStructure.h"
#include "catalogue/ZETV4Codes.h"
#include "catalogue/ZETV4PrivateExport.h"
#include "codec/ZETV4CSByteClasses.h"
#include "codec/ZETV4CSCodecOptions.h"

namespace zetv4 {

// What happens to values that come from single bytes: the ISO 646
// restriction of a double-byte session turns every value above 0x007E into
// LOW LINE, except half-width katakana when they are kept.
enum class Restriction : unsigned char { None, Iso646, Iso646KeepKatakana };

class SingleByteLookup;

// Legacy text to UCS-2 through a forward table.
struct DecodeCodec {
  const unsigned short* table = nullptr;  // 256 entries when width is 1, 65536 when 2
  int width = 1;                          // 1 single-byte set, 2 double-byte set
  bool ebcdic = false;                    // EBCDIC: shift bytes (refused in single-byte text)
  Restriction restriction = Restriction::None;
  // Double-byte text without shift bytes: its lead and trail bytes and, in
  // an EUC file, its single shifts (which the classes mark as such). Required
  // on that path.
  const ByteClasses* classes = nullptr;
  EucKind euc = EucKind::None;
  // The catalogued structure the classes were made from, when they were:
  // its byte ranges let the kernel tell where characters start 64 bytes at a
  // time. Null for classes derived from a table (the byte-by-byte loop).
  const DoubleByteStructure* structure = nullptr;
  // The set's own LOW LINE byte: it converts to LOW LINE without being a stand-in.
  unsigned char lowLineByte = kAsciiLowLineByte;
  // The table's 256 single-byte entries prepared under this codec's
  // restriction (single-byte text: for the vector lookup), or null to
  // restrict the plain table's values as they are met.
  const SingleByteLookup* prepared = nullptr;
  DecodeOptions options;  // choices beyond the table (ZETV4CSCodecOptions.h), today's by default
};

// How one call reads its text. The defaults read one whole text from
// single-byte state.
struct DecodeCall {
  bool startsShiftedOut = false;  // EBCDIC double-byte text: it starts in double-byte state
  // The text goes on after bytes[length) (a long text read in parts): a
  // character that the bytes end inside is not converted but left for the
  // next call (a lead byte without its trail, an EUC single shift without
  // all of its code, a shift-out as the last byte); outcome.read says where
  // it starts. A 0 byte before length still ends the text.
  bool moreFollows = false;
  // When not null, room for length: the offset of the first byte of each
  // unit written. Asked for, double-byte text takes the byte-by-byte path.
  size_t* unitOffsets = nullptr;
};

constexpr size_t kNoSubstitute = ~size_t{0};

struct DecodeOutcome {
  size_t units = 0;         // units written
  size_t failedAt = 0;      // on failure: offset of the byte that fails
  size_t substituted = 0;   // codes that became LOW LINE stand-ins
  bool shiftedOut = false;  // EBCDIC double-byte text: in double-byte state at the end
  // Bytes read: the end of the last whole character converted and of the
  // shift bytes after it (not a shift-out that open text ends with; the
  // first 0 byte is not read). Converting
  // bytes[0, read) and then the text from read on, starting in shiftedOut,
  // gives what converting the whole text would. On failure, failedAt.
  size_t read = 0;
  // Offset of the first byte of the first stand-in (a code the table has no
  // value for, or a value the restriction replaced; never the set's own LOW
  // LINE byte), or kNoSubstitute when substituted is 0.
  size_t firstSubstitute = kNoSubstitute;
};

// Converts bytes[0, length) up to their first 0 byte into out, which has room
// for length units (no more are ever written; no terminator). False on a
// code that must not occur or a shift byte out of place.
ZETV4_PRIVATE_API bool DecodeLegacyText(const DecodeCodec& codec, const unsigned char* bytes, size_t length,
                                        unsigned short* out, DecodeOutcome& outcome, const DecodeCall& call);

// One whole text; EBCDIC double-byte text starts in double-byte state when
// startsShiftedOut.
inline bool DecodeLegacyText(const DecodeCodec& codec, const unsigned char* bytes, size_t length, unsigned short* out,
                             DecodeOutcome& outcome, bool startsShiftedOut = false) {
  DecodeCall call;
  call.startsShiftedOut = startsShiftedOut;
  return DecodeLegacyText(codec, bytes, length, out, outcome, call);
}

// UCS-2 to legacy text through an inverse table.
struct EncodeCodec {
  const unsigned char* inverse = nullptr;  // 65536 two-byte entries
  int width = 1;                           // of the set: 2 has a FULLWIDTH LOW LINE stand-in
  bool ebcdic = false;                     // an EBCDIC set: SUB is 0x3F, shift bytes around double-byte runs
  bool singleCodesOnly = false;            // the result holds single-byte codes only
  // The inverse table's first 256 units prepared for the vector lookup
  // (ZETV4CSPreparedLookups.h), or null: text whose units all have
  // single-byte codes there is encoded many units at a time.
  const SingleByteLookup* firstPage = nullptr;
  EncodeOptions options;  // choices beyond the table (ZETV4CSCodecOptions.h), today's by default
};

struct EncodeOutcome {
  size_t bytes = 0;        // bytes written
  int width = 0;           // 1 single-byte result, 2 double-byte result, 0 for no units
  size_t failedAt = 0;     // on failure: offset of the unit that fails
  size_t substituted = 0;  // characters written as a stand-in
};

// Converts units[0, length) up to their first 0 unit into out, which has room
// for length bytes with single codes only, else 2 * length. The result is of
// one width; false when the characters that have codes change width, or when
// the set has no stand-in code (failedAt 0).
ZETV4_PRIVATE_API bool EncodeLegacyText(const EncodeCodec& codec, const unsigned short* units, size_t length,
                                        unsigned char* out, EncodeOutcome& outcome);

// Room the encoder needs for length units.
inline size_t EncodeCapacity(const EncodeCodec& codec, size_t length) {
  return codec.singleCodesOnly ? length : 2 * length;
}

// Text of both widths in one pass, as a legacy text or field holds it (the
// letters and kanji of a double-byte set). units[0, length) up to their first
// 0 unit are cut into runs of one width as EndOfWidthRun cuts them
// (ZETV4CSLegacyRuns.h: a character without a code goes with the run it
// stands in, a leading one with the first run), and each run is written as
// EncodeLegacyText writes it; in an EBCDIC set (codec.ebcdic) each
// double-byte run stands between shift-out and shift-in, written here, not
// by the caller (ShiftBytes::ByCaller is EncodeLegacyText's). out has room for
// MixedWidthCapacity(codec, length). False only when the set has no stand-in
// code.
struct MixedWidthOutcome {
  size_t bytes = 0;                        // bytes written, shift bytes among them
  size_t substituted = 0;                  // characters written as a stand-in
  size_t firstSubstitute = kNoSubstitute;  // index of the first of them
};

ZETV4_PRIVATE_API bool EncodeMixedWidthText(const EncodeCodec& codec, const unsigned short* units, size_t length,
                                            unsigned char* out, MixedWidthOutcome& outcome);

// Room EncodeMixedWidthText needs for length units: two shift bytes for each
// double-byte run, and runs alternate in width.
inline size_t MixedWidthCapacity(const EncodeCodec& codec, size_t length) {
  return EncodeCapacity(codec, length) + length + 2;
}

}  // namespace zetv4

#endif
