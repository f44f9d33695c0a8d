// What decode writes (UTF-8, UTF-16, session text) and how it counts or
// refuses what it replaced.
#include <cstdio>
#include <cstring>

#include <vector>

#include "DecodeRun.h"
#include "ZETFoundation.h"
#include "ZETUtf8.h"

namespace v4conv {
namespace decoding {

long long OffsetOf(const DecodeRun& run, const SubString& text, size_t unit) {
  std::vector<unsigned short> units(text.size);
  std::vector<size_t> offsets(text.size);
  zetv4::DecodeOutcome outcome;
  const bool converted = DecodeInto(run, text, units.data(), outcome, offsets.data());
  const size_t at = converted && unit < outcome.units ? offsets[unit] : 0;
  return text.offset + static_cast<long long>(at);
}

namespace {

// --strict: a code of text that the table maps to a surrogate, which is no
// character, and which UTF-8 and UTF-16 carry only as U+FFFD.
bool FailSurrogate(DecodeRun& run, const SubString& text, size_t count) {
  size_t unit = 0;
  while (unit + 1 < count && !IsSurrogate(run.units[unit])) ++unit;
  run.error = "the code at byte " + run.At(OffsetOf(run, text, unit)) + " reads as " + UnitName(run.units[unit]) +
              ", a lone surrogate that the output cannot carry (--strict)";
  return false;
}

// run.units[0, count) as UTF-16 code units in the output's byte order, a
// surrogate as U+FFFD.
bool AppendUtf16(DecodeRun& run, const SubString& text, size_t count, ByteBuffer& out) {
  unsigned char* at = out.Room(2 * count);
  bool surrogates = false;
  for (size_t i = 0; i < count; ++i, at += 2) {
    const unsigned short unit = run.units[i];
    surrogates |= IsSurrogate(unit);
    PutUtf16Unit(run.encoding, IsSurrogate(unit) ? 0xFFFD : unit, at);
  }
  if (surrogates && run.strict) return FailSurrogate(run, text, count);
  out.Commit(2 * count);
  return true;
}

}  // namespace

bool DecodeInto(const DecodeRun& run, const SubString& text, unsigned short* units, zetv4::DecodeOutcome& outcome,
                size_t* unitOffsets) {
  zetv4::DecodeCall call;
  call.startsShiftedOut = text.startsShiftedOut;
  call.moreFollows = text.moreFollows;
  call.unitOffsets = unitOffsets;
  return zetv4::DecodeLegacyText(run.set.decoder, text.bytes, text.size, units, outcome, call);
}

bool DecodeUnits(DecodeRun& run, const SubString& text, zetv4::DecodeOutcome& outcome) {
  if (run.units.size() < text.size) run.units.resize(text.size);
  return DecodeInto(run, text, run.units.data(), outcome);
}

std::string UnitName(unsigned short unit) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(unit));
  return name;
}

bool NoteStandIns(DecodeRun& run, long long first, size_t count) {
  if (run.strict) {
    run.error = "the code at byte " + run.At(first) + " has no character in " + run.set.Describe() + " (--strict)";
    return false;
  }
  if (run.firstSubstituted.empty()) run.firstSubstituted = "byte " + run.At(first);
  run.substituted += static_cast<long long>(count);
  return true;
}

size_t LostInSession(const unsigned short* units, size_t count, const char* session, size_t& first) {
  first = kNoOffset;
  size_t marks = 0, markUnits = 0;
  for (const char* c = session; *c != '\0'; ++c) marks += *c == '?';
  for (size_t i = 0; i < count; ++i) markUnits += units[i] == u'?';
  if (marks <= markUnits) return 0;
  // Where: the session text read back, unit for unit, up to the first "?"
  // that stands for another character (or the first place they part, where
  // a stateful page has joined a base character and its mark).
  const ZETUnicodeString back(session);
  const unsigned short* read = back.ConvertToUCChar();
  const size_t readCount = static_cast<size_t>(back.GetLengthInChar());
  for (size_t i = 0; i < count && first == kNoOffset; ++i) {
    if (i >= readCount || (read[i] == u'?' && units[i] != u'?')) first = i;
  }
  if (first == kNoOffset) first = 0;
  return marks - markUnits;
}

bool FormsThatDoNotComeBack(const LegacySet& set, const unsigned short* units, size_t count, const char* session,
                            std::vector<unsigned short>& adjusted) {
  if (set.inverse == nullptr) return false;
  const ZETUnicodeString back(session);
  const unsigned short* read = back.ConvertToUCChar();
  if (static_cast<size_t>(back.GetLengthInChar()) != count) return false;
  auto codeOf = [&set](unsigned short unit) {
    return static_cast<unsigned>(set.inverse[2u * unit]) << 8 | set.inverse[2u * unit + 1];
  };
  bool any = false;
  for (size_t i = 0; i < count; ++i) {
    if (read[i] == units[i] || read[i] == u'?' || codeOf(read[i]) == codeOf(units[i])) continue;
    if (!any) adjusted.assign(units, units + count);
    adjusted[i] = u'?';
    any = true;
  }
  return any;
}

size_t FirstLostInSession(const unsigned short* units, size_t count, const char* session) {
  size_t first = kNoOffset;
  LostInSession(units, count, session, first);
  return first;
}

bool FailLostInSession(DecodeRun& run, const SubString& text, size_t unit) {
  run.error = "the character " + UnitName(run.units[unit]) + " at byte " + run.At(OffsetOf(run, text, unit)) +
              " has no code in the session's code page (--strict)";
  return false;
}

// The units of run.units[0, count), decoded from text, appended in the chosen
// output encoding.
bool AppendEncoded(DecodeRun& run, const SubString& text, size_t count, ByteBuffer& out) {
  if (run.toSession) {
    ZETUnicodeString session;
    if (!session.BuildFromUCChar(run.units.data(), static_cast<int>(count))) {
      run.error = "cannot make session text of " + std::to_string(count) + " characters";
      return false;
    }
    const char* bytes = session.ConvertToChar();
    std::vector<unsigned short> adjusted;
    ZETUnicodeString again;
    if (FormsThatDoNotComeBack(run.set, run.units.data(), count, bytes, adjusted)) {
      if (!again.BuildFromUCChar(adjusted.data(), static_cast<int>(count))) {
        run.error = "cannot make session text of " + std::to_string(count) + " characters";
        return false;
      }
      bytes = again.ConvertToChar();
    }
    size_t first = kNoOffset;
    const size_t lost = LostInSession(run.units.data(), count, bytes, first);
    if (lost > 0) {
      if (run.strict) return FailLostInSession(run, text, first);
      if (run.firstLost.empty()) run.firstLost = "byte " + run.At(OffsetOf(run, text, first));
      run.lost += static_cast<long long>(lost);
    }
    out.Append(bytes, std::strlen(bytes));
    return true;
  }
  if (IsUtf16(run.encoding)) return AppendUtf16(run, text, count, out);
  // A table may map a code to a surrogate, which is no character: U+FFFD.
  const zethost::utf8::Result written = zethost::utf8::FromUcs2(
      run.units.data(), count, out.Room(zethost::utf8::MaxUtf8Bytes(count)), zethost::utf8::Mode::kReplace);
  if (run.strict && written.replaced > 0) return FailSurrogate(run, text, count);
  out.Commit(written.written);
  return true;
}

}  // namespace decoding
}  // namespace v4conv
