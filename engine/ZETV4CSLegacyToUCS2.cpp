// V4CStoUCS2, the engine's own entry for legacy text to UCS-2: a codec built
// from the class statics, and a result buffer of its own. Also the small
// helpers of the class: shift-byte search, UCS-2 buffer growth and the
// NUL-separated sub-strings of a field.
#include <cstring>
#include <new>

#include "ZETV4CSInstance.h"
#include "catalogue/ZETV4Codes.h"
#include "codec/ZETV4CSCodec.h"
#include "codec/ZETV4CSLoadedTable.h"
#include "engine/ZETV4CSResultBuffers.h"

using namespace zetv4;

namespace {

// Bytes before the first 0 byte, at most length.
inline int TextLength(const unsigned char* bytes, int length) {
  const void* terminator = std::memchr(bytes, 0, static_cast<size_t>(length));
  return terminator == nullptr ? length : static_cast<int>(static_cast<const unsigned char*>(terminator) - bytes);
}

Restriction RestrictionOf(int iso646Only, int keepKatakana) {
  if (iso646Only == 0) return Restriction::None;
  return keepKatakana == 0 ? Restriction::Iso646 : Restriction::Iso646KeepKatakana;
}

}  // namespace

int ZETV4CSInstance::V4CStoUCS2(const char* text, int length, unsigned short*& out, int& outLength) {
  delete[] out;
  out = nullptr;
  if (text == nullptr || length < 0 || _V4CSSRCNByteMax < 1 || _TransTable == nullptr) return 0;
  if (length == 0) {
    outLength = 0;
    return 1;
  }

  // The statics name no table file, so a double-byte table without shift
  // bytes tells its lead and trail bytes itself, read afresh at every call
  // (the caller may change the table between calls): callers that convert
  // many short texts build a codec once and call the kernel.
  DecodeCodec codec;
  codec.table = _TransTable;
  codec.width = _V4CSSRCNByteMax == 1 ? 1 : 2;
  codec.ebcdic = _V4CSSRCBaseCoding == kEbcdicBase;
  codec.restriction = RestrictionOf(_ISO646Only, _V4CSKeepKATAKANA);
  codec.lowLineByte = LowLineByteOf(_V4CSSRCBaseCoding);
  ByteClasses classes;
  if (codec.width == 2 && !codec.ebcdic) {
    DeriveByteClasses(_TransTable, classes);
    codec.classes = &classes;
  }

  // A result never has more units than the text has bytes: sized so, the
  // buffer never grows and the cost stays linear in the length.
  out = new (std::nothrow) unsigned short[static_cast<size_t>(length) + 1];
  if (out == nullptr) return 0;
  AdviseLongResultBuffer(out, (static_cast<size_t>(length) + 1) * sizeof(unsigned short));

  DecodeOutcome outcome;
  if (!DecodeLegacyText(codec, reinterpret_cast<const unsigned char*>(text), static_cast<size_t>(length), out,
                        outcome))
    return 0;
  out[outcome.units] = 0;
  outLength = static_cast<int>(outcome.units);
  return 1;
}

int ZETV4CSInstance::FindSOorSI(const char* text, int length, int& position) {
  if (text == nullptr || position < 0) return 0;
  while (position < length) {
    const unsigned char byte = static_cast<unsigned char>(text[position]);
    if (byte == kShiftOut) return 1;
    if (byte == kShiftIn) return 2;
    ++position;
  }
  return 0;
}

void ZETV4CSInstance::ReallocUCS2(unsigned short*& buffer, int& capacity) {
  const size_t kept = capacity > 0 ? static_cast<size_t>(capacity) : 0;
  unsigned short* grown = new (std::nothrow) unsigned short[kept + 257];
  if (grown == nullptr) return;  // buffer and capacity stay as they were
  if (buffer != nullptr && kept > 0) std::memcpy(grown, buffer, kept * sizeof(unsigned short));
  delete[] buffer;
  buffer = grown;
  capacity += 256;
}

int ZETV4CSInstance::FindSubString(const char*& text, int& length, int& skipped) {
  if (text == nullptr || length == 0) return 0;
  skipped = 0;
  if (length < 0) return 0;
  while (skipped < length && *text == 0) {
    ++skipped;
    ++text;
  }
  if (skipped >= length) return 0;
  length -= skipped;
  const int count = TextLength(reinterpret_cast<const unsigned char*>(text), length);
  length -= count;
  return count;
}
