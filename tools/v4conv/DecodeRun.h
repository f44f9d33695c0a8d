// The state of one decode run and the pieces of it that the stream, record
// and session-record paths share: the output encodings, and how a replaced
// code or a lost character is counted or, under --strict, reported.
#ifndef V4CONV_DECODERUN_H
#define V4CONV_DECODERUN_H

#include <cstddef>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "LegacySet.h"
#include "Streams.h"
#include "TextEncodings.h"
#include "TextRun.h"
#include "codec/ZETV4CSCodec.h"

namespace v4conv {
namespace decoding {

constexpr size_t kNoOffset = static_cast<size_t>(-1);

struct DecodeRun : TextRun {
  LegacySet set;
  TextEncoding encoding = TextEncoding::kUtf8;
  bool toSession = false;
  std::string zero, blank;  // the output's units for a 0 byte and a blank
  bool strict = false;  // a code replaced, or a character the output cannot carry, fails the run
  long long substituted = 0;
  std::string firstSubstituted;  // where the first replaced code is, once there is one
  bool restricted = false;       // some were characters a double-byte session's single bytes cannot hold
  size_t recordLength = 0;       // records: one line each, so no line end may be inside one
  long long lost = 0;            // characters session text cannot hold, written as "?"
  std::string firstLost;         // where the first of them is, once there is one
  // Sized for the longest sub-string converted at once, a chunk, and reused.
  std::vector<unsigned short> units;
  ByteBuffer text;  // the output of the chunk or record being converted, reused
};

// One sub-string (no 0 bytes) of the input, at its input offset; more
// follows when it goes on in the next chunk.
struct SubString {
  const unsigned char* bytes;
  size_t size;
  bool startsShiftedOut;
  long long offset;
  bool moreFollows = false;
};

// The conversion of text into units, which has room for text.size; false
// with failedAt set when a byte does not convert. unitOffsets, when given,
// gets the offset in text of each unit.
bool DecodeInto(const DecodeRun& run, const SubString& text, unsigned short* units, zetv4::DecodeOutcome& outcome,
                size_t* unitOffsets = nullptr);
// The same into run.units.
bool DecodeUnits(DecodeRun& run, const SubString& text, zetv4::DecodeOutcome& outcome);
// "U+XXXX".
std::string UnitName(unsigned short unit);
// Input offset of the first byte of unit number unit of text (its
// sub-string's start when the text has no such unit), from the kernel's
// offsets of a second conversion; run.units is left as it is.
long long OffsetOf(const DecodeRun& run, const SubString& text, size_t unit);
// count codes replaced by LOW LINE, the first at input offset first: counted,
// or under --strict an error naming it.
bool NoteStandIns(DecodeRun& run, long long first, size_t count);
// The characters of units[0, count) that the session's code page cannot hold
// (session text writes each as "?", and no "?" otherwise: no code page has
// it as a trail byte), and the first of them, kNoOffset when none. The page
// may hold a character as its other form (the Windows forms of some JIS and
// GB symbols): that is no loss.
size_t LostInSession(const unsigned short* units, size_t count, const char* session, size_t& first);
size_t FirstLostInSession(const unsigned short* units, size_t count, const char* session);
// Session text may hold a character in another form (the Windows form of a
// JIS or GB symbol); where that form does not write back to the set's code of
// the character (IBM-930's single-byte POUND SIGN read back as the
// double-byte FULLWIDTH POUND SIGN), the character is a loss: true with
// adjusted a copy of units[0, count) whose such characters are "?", for the
// session text to be made again. units and session must be of one
// character each (no page that joins a base character and its mark).
bool FormsThatDoNotComeBack(const LegacySet& set, const unsigned short* units, size_t count, const char* session,
                            std::vector<unsigned short>& adjusted);
// The --strict error for run.units[unit] of text, lost in session text.
bool FailLostInSession(DecodeRun& run, const SubString& text, size_t unit);
// The units of run.units[0, count), decoded from text, appended to out in the
// chosen output encoding (not session text of a record), written straight
// into it.
bool AppendEncoded(DecodeRun& run, const SubString& text, size_t count, ByteBuffer& out);

// The library converts a field to session text whole: records up to a
// chunk, so that a record always fits the chunk buffer.
constexpr size_t kMaxSessionRecord = kChunkBytes;

// One record through the library's own field conversion into converted, as
// legacy model code uses it; field and converted have room for the record
// and a terminator. Replacements are counted, or fail the run under --strict.
bool RecordToSession(DecodeRun& run, const unsigned char* record, size_t recordLength, long long offset,
                     std::vector<char>& field, std::vector<char>& converted);

}  // namespace decoding
}  // namespace v4conv

#endif
