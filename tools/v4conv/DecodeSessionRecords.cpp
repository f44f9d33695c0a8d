// Records into session text through the library's field conversion, with
// the replacements it made counted, or refused under --strict.
#include <cstring>
#include <vector>

#include "DecodeRun.h"
#include "ZETFoundation.h"
#include "ZETV4CSInstance.h"
#include "ZETV4DataAdminEntries.h"
#include "catalogue/ZETV4Codes.h"

namespace v4conv {
namespace decoding {

namespace {

// The sub-strings of a record, each starting in single-byte state, until
// visit returns false.
template <typename Visit>
void ForEachSubString(const unsigned char* record, size_t recordLength, long long offset, Visit visit) {
  for (size_t start = 0; start < recordLength;) {
    const void* zero = std::memchr(record + start, 0, recordLength - start);
    const size_t end = zero ? static_cast<size_t>(static_cast<const unsigned char*>(zero) - record) : recordLength;
    if (end > start && !visit(SubString{record + start, end - start, false, offset + static_cast<long long>(start)}))
      return;
    start = end + 1;
  }
}

// The first character of a record that a double-byte session's ISO 646
// restriction replaces: above U+007E and no half-width katakana, else the
// first half-width katakana (which only a Japanese session keeps). Where
// each came from, the kernel says.
bool FirstRestricted(const DecodeRun& run, const unsigned char* record, size_t recordLength, long long offset,
                     long long& at, unsigned short& value) {
  long long katakanaAt = -1;
  unsigned short katakana = 0;
  bool found = false;
  std::vector<unsigned short> units(recordLength);
  std::vector<size_t> offsets(recordLength);
  ForEachSubString(record, recordLength, offset, [&](const SubString& text) {
    zetv4::DecodeOutcome outcome;
    if (!DecodeInto(run, text, units.data(), outcome, offsets.data())) return true;
    for (size_t k = 0; k < outcome.units && !found; ++k) {
      const unsigned short unit = units[k];
      if (unit <= zetv4::kIso646Last) continue;
      const long long where = text.offset + static_cast<long long>(offsets[k]);
      if (unit >= zetv4::kHalfwidthKatakanaFirst && unit <= zetv4::kHalfwidthKatakanaLast) {
        if (katakanaAt < 0) katakanaAt = where, katakana = unit;
        continue;
      }
      at = where, value = unit, found = true;
    }
    return !found;
  });
  if (!found && katakanaAt >= 0) at = katakanaAt, value = katakana, found = true;
  return found;
}

// After the field conversion of a record replaced count codes: counted, or
// under --strict an error. The first is a code the set cannot convert, else
// a character the session's single bytes cannot hold.
bool NoteRecordStandIns(DecodeRun& run, const unsigned char* record, size_t recordLength, long long offset,
                        size_t count) {
  long long own = -1;
  ForEachSubString(record, recordLength, offset, [&](const SubString& text) {
    zetv4::DecodeOutcome outcome;
    if (DecodeUnits(run, text, outcome) && outcome.substituted > 0)
      own = text.offset + static_cast<long long>(outcome.firstSubstitute);
    return own < 0;
  });
  if (own >= 0) return NoteStandIns(run, own, count);
  long long at = offset;
  unsigned short value = 0;
  FirstRestricted(run, record, recordLength, offset, at, value);
  if (run.strict) {
    run.error = "the character " + UnitName(value) + " at byte " + run.At(at) +
                " becomes LOW LINE in session text, whose single bytes keep to ISO 646 (--strict)";
    return false;
  }
  if (run.firstSubstituted.empty()) run.firstSubstituted = "byte " + run.At(at);
  run.substituted += static_cast<long long>(count);
  run.restricted = true;
  return true;
}

// --strict: a character of the record that session text cannot hold.
bool RecordHeldInSession(DecodeRun& run, const unsigned char* record, size_t recordLength, long long offset) {
  bool held = true;
  ForEachSubString(record, recordLength, offset, [&](const SubString& text) {
    zetv4::DecodeOutcome outcome;
    if (!DecodeUnits(run, text, outcome)) return true;  // the field conversion took it
    ZETUnicodeString session;
    if (!session.BuildFromUCChar(run.units.data(), static_cast<int>(outcome.units))) return true;
    const size_t lost = FirstLostInSession(run.units.data(), outcome.units, session.ConvertToChar());
    if (lost == kNoOffset) return true;
    held = FailLostInSession(run, text, lost);
    return false;
  });
  return held;
}

}  // namespace

// One record through the library's own field conversion, as legacy model
// code uses it; records are at most kMaxSessionRecord bytes here.
bool RecordToSession(DecodeRun& run, const unsigned char* record, size_t recordLength, long long offset,
                     std::vector<char>& field, std::vector<char>& converted) {
  std::memcpy(field.data(), record, recordLength);
  field[recordLength] = 0;
  char* target = converted.data();
  const int length = static_cast<int>(recordLength);
  if (ZETV4CSInstance::ConvertV4TextToV5Text(run.set.number, field.data(), length, target, length)) {
    // One line per record: a line end inside one would split it.
    for (int i = 0; i < length; ++i) {
      if (target[i] >= 0x0A && target[i] <= 0x0D) {
        run.error = "record " + std::to_string(offset / static_cast<long long>(recordLength) + 1) + " at byte " +
                    run.At(offset) + " holds a line end in session text: its line would split in two (records " +
                    "of numbers and text: 'v4conv records --copybook')";
        return false;
      }
    }
    const int replaced = ZETV4LastSubstitutions();
    if (replaced > 0 && !NoteRecordStandIns(run, record, recordLength, offset, static_cast<size_t>(replaced)))
      return false;
    return !run.strict || RecordHeldInSession(run, record, recordLength, offset);
  }
  run.error = "the record at " + run.At(offset) + " does not convert in " + run.set.Describe();
  // Which byte: the record's sub-strings through the set's own codec, which
  // fails where the field conversion does (at a shift byte out of place too).
  const zetv4::MisplacedShift recovery = run.set.decoder.options.misplacedShift;
  run.set.decoder.options.misplacedShift = zetv4::MisplacedShift::Fail;
  ForEachSubString(record, recordLength, offset, [&](const SubString& text) {
    zetv4::DecodeOutcome outcome;
    if (DecodeUnits(run, text, outcome)) return true;
    run.error += " (byte at offset " + std::to_string(text.offset + static_cast<long long>(outcome.failedAt)) + ")";
    return false;
  });
  run.set.decoder.options.misplacedShift = recovery;
  return false;
}

}  // namespace decoding
}  // namespace v4conv
