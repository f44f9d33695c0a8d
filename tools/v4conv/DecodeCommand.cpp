// v4conv decode: legacy bytes to UTF-8 or session text, as one text whose 0
// bytes separate sub-strings, or as fixed-length records written as lines.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Commands.h"
#include "LegacyCharacters.h"
#include "LegacySet.h"
#include "LegacyText.h"
#include "RecordOutput.h"
#include "Streams.h"
#include "TextEncodings.h"
#include "ZETFoundation.h"
#include "ZETUtf8.h"
#include "ZETV4CSInstance.h"
#include "ZETV4DataAdminEntries.h"
#include "engine/ZETV4CSCodec.h"

namespace v4conv {

namespace {

const char kDecodeHelp[] =
    "Usage: v4conv decode (--set SET | --file NAME) [--to ENCODING] [--record-length L]\n"
    "                     [--strict] [--quiet] [--progress] [-o OUT] [IN...]\n"
    "\n"
    "Converts legacy text to Unicode. Reads each IN in turn (default: standard\n"
    "input; - is standard input) and writes them one after the other to OUT\n"
    "(default: standard output), as iconv does; each input starts anew, in\n"
    "single-byte state and with its first record.\n"
    "\n"
    "  --set SET          the legacy character set: its number, name or alias, in\n"
    "                     any case (20, EBCDIC-PV-US, IBM037, IBM930, Shift_JIS,\n"
    "                     EUC-KR, ...: 'v4conv sets' lists them)\n"
    "  --file NAME        the legacy text by its table file, e.g. CPIA932\n"
    "  --to ENCODING      utf-8 (default), utf-16le, utf-16be, or session: the\n"
    "                     8-bit text of the locale's ANSI code page\n"
    "  --record-length L  the input is fixed-length records of L bytes (1 to\n"
    "                     1073741824; with --to session at most 1048576); each is\n"
    "                     converted as one character field and written as one\n"
    "                     line, without its trailing blanks\n"
    "  --strict           a code the set cannot convert, or a character the output\n"
    "                     cannot carry, is an error\n"
    "  --quiet            no count of replaced codes and no progress line\n"
    "  --progress         a progress line on standard error for any input (else\n"
    "                     only for inputs over 64 MiB when it is a terminal)\n"
    "  -o OUT             the output file, put in place only when the whole run\n"
    "                     succeeded\n"
    "\n"
    "Without --record-length each input is one text whose 0 bytes separate\n"
    "sub-strings; the 0 bytes are kept. The generic PV sets 1 and 2 follow the\n"
    "configured national code page; a double-byte set by number gets its\n"
    "single-byte partner.\n"
    "\n"
    "Codes the set cannot convert: each reads as one LOW LINE (_) and the text\n"
    "after it is intact; their count and the offset of the first go to standard\n"
    "error, and under --strict the first is an error. A character session text\n"
    "cannot hold becomes '?' and a table value that is a lone surrogate U+FFFD,\n"
    "both errors under --strict. A byte that must not occur (a shift byte out of\n"
    "place) is always an error at its offset.\n"
    "\n"
    "Examples:\n"
    "  v4conv decode --set IBM930 japanese.ebc\n"
    "  v4conv decode --set 20 --record-length 80 -o parts.txt parts1.dat parts2.dat\n"
    "  v4conv decode --set EUC-KR --to utf-16le --strict korean.txt > korean.u16\n"
    "\n"
    V4CONV_EXIT_STATUS_HELP;

// The library converts a field to session text whole: records up to a
// chunk, so that a record always fits the chunk buffer.
constexpr size_t kMaxSessionRecord = kChunkBytes;

struct DecodeRun {
  LegacySet set;
  TextEncoding encoding = TextEncoding::kUtf8;
  bool toSession = false;
  std::string zero, blank;  // the output's units for a 0 byte and a blank
  bool strict = false;  // a code replaced, or a character the output cannot carry, fails the run
  long long substituted = 0;
  std::string firstSubstituted;  // where the first replaced code is, once there is one
  Output* output = nullptr;
  Progress* progress = nullptr;
  ChunkReader* chunks = nullptr;  // one buffer for every input
  std::string inputName;    // of the input being read
  bool namesInput = false;  // several inputs: messages name the one they are about
  std::string error;

  // "offset N", and "of FILE" when there are several inputs.
  std::string At(long long offset) const {
    return "offset " + std::to_string(offset) + (namesInput ? " of " + inputName : "");
  }
  // Sized for the longest sub-string converted at once, a chunk, and reused.
  std::vector<unsigned short> units;
  std::vector<unsigned char> utf8;
};

// One sub-string (no 0 bytes) of the input, at its input offset.
struct SubString {
  const unsigned char* bytes;
  size_t size;
  bool startsShiftedOut;
  long long offset;
};

// The conversion of one sub-string (no 0 bytes) into run.units; false with
// failedAt set when a byte does not convert.
bool DecodeUnits(DecodeRun& run, const unsigned char* bytes, size_t size, bool shiftedOut,
                 zetv4::DecodeOutcome& outcome) {
  if (run.units.size() < size) run.units.resize(size);
  return zetv4::DecodeLegacyText(run.set.decoder, bytes, size, run.units.data(), outcome, shiftedOut);
}

std::string UnitName(unsigned short unit) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(unit));
  return name;
}

// Input offset of character number unit of text (its sub-string's start when
// the walk does not reach it).
long long OffsetOf(const DecodeRun& run, const SubString& text, size_t unit) {
  const size_t at = OffsetOfCharacter(run.set, text.bytes, text.size, text.startsShiftedOut, unit);
  return text.offset + static_cast<long long>(at == kNoOffset ? 0 : at);
}

// Codes of text the kernel replaced by LOW LINE: counted with the offset of
// the first, or under --strict an error naming it.
bool NoteStandIns(DecodeRun& run, const SubString& text, size_t count, long long fallbackOffset) {
  long long first = fallbackOffset;
  if (run.strict || run.firstSubstituted.empty()) {
    const size_t at = FirstStandIn(run.set, text.bytes, text.size, text.startsShiftedOut);
    if (at != kNoOffset) first = text.offset + static_cast<long long>(at);
  }
  if (run.strict) {
    run.error = "the code at byte " + run.At(first) + " has no character in " + run.set.Describe() + " (--strict)";
    return false;
  }
  if (run.firstSubstituted.empty()) run.firstSubstituted = "byte " + run.At(first);
  run.substituted += static_cast<long long>(count);
  return true;
}

// --strict: the first of units[0, count) that the session's code page cannot
// hold, found by reading the session text back; kNoOffset when none.
size_t FirstLostInSession(const unsigned short* units, size_t count, const char* session) {
  const ZETUnicodeString back(session);
  const unsigned short* read = back.ConvertToUCChar();
  const size_t readCount = static_cast<size_t>(back.GetLengthInChar());
  for (size_t i = 0; i < count; ++i) {
    if (i >= readCount || read[i] != units[i]) return i;
  }
  return readCount == count ? kNoOffset : count;
}

bool FailLostInSession(DecodeRun& run, const SubString& text, size_t unit) {
  run.error = "the character " + UnitName(run.units[unit]) + " at byte " + run.At(OffsetOf(run, text, unit)) +
              " has no code in the session's code page (--strict)";
  return false;
}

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
bool AppendUtf16(DecodeRun& run, const SubString& text, size_t count, std::string& out) {
  if (run.utf8.size() < 2 * count) run.utf8.resize(2 * count);
  unsigned char* at = run.utf8.data();
  bool surrogates = false;
  for (size_t i = 0; i < count; ++i, at += 2) {
    const unsigned short unit = run.units[i];
    surrogates |= IsSurrogate(unit);
    PutUtf16Unit(run.encoding, IsSurrogate(unit) ? 0xFFFD : unit, at);
  }
  if (surrogates && run.strict) return FailSurrogate(run, text, count);
  out.append(reinterpret_cast<const char*>(run.utf8.data()), 2 * count);
  return true;
}

// The units of run.units[0, count), decoded from text, appended in the chosen
// output encoding.
bool AppendEncoded(DecodeRun& run, const SubString& text, size_t count, std::string& out) {
  if (run.toSession) {
    ZETUnicodeString session;
    if (!session.BuildFromUCChar(run.units.data(), static_cast<int>(count))) {
      run.error = "cannot make session text of " + std::to_string(count) + " characters";
      return false;
    }
    const char* bytes = session.ConvertToChar();
    if (run.strict) {
      const size_t lost = FirstLostInSession(run.units.data(), count, bytes);
      if (lost != kNoOffset) return FailLostInSession(run, text, lost);
    }
    out += bytes;
    return true;
  }
  if (IsUtf16(run.encoding)) return AppendUtf16(run, text, count, out);
  if (run.utf8.size() < zethost::utf8::MaxUtf8Bytes(count)) run.utf8.resize(zethost::utf8::MaxUtf8Bytes(count));
  // A table may map a code to a surrogate, which is no character: U+FFFD.
  const zethost::utf8::Result written =
      zethost::utf8::FromUcs2(run.units.data(), count, run.utf8.data(), zethost::utf8::Mode::kReplace);
  if (run.strict && written.replaced > 0) return FailSurrogate(run, text, count);
  out.append(reinterpret_cast<const char*>(run.utf8.data()), written.written);
  return true;
}

// One sub-string (no 0 bytes) at offset, converted; false with an error
// naming the offset of the first byte that does not convert. shiftedOut
// says in which state it starts, and then in which it ends.
bool DecodeSubString(DecodeRun& run, const unsigned char* bytes, size_t size, bool& shiftedOut, long long offset,
                     std::string& out) {
  const SubString text{bytes, size, shiftedOut, offset};
  zetv4::DecodeOutcome outcome;
  if (!DecodeUnits(run, bytes, size, shiftedOut, outcome)) {
    run.error = "the byte at " + run.At(offset + static_cast<long long>(outcome.failedAt)) + " does not convert in " +
                run.set.Describe();
    return false;
  }
  if (outcome.substituted > 0 && !NoteStandIns(run, text, outcome.substituted, offset)) return false;
  shiftedOut = outcome.shiftedOut;
  return AppendEncoded(run, text, outcome.units, out);
}

// Text whose 0 bytes separate sub-strings, each 0 byte written as separator.
// shiftedOut says whether the first sub-string starts in double-byte state,
// and then whether the text ends in it.
bool DecodeSubStrings(DecodeRun& run, const unsigned char* bytes, size_t size, bool& shiftedOut, long long offset,
                      const std::string& separator, std::string& out) {
  size_t start = 0;
  while (start < size) {
    const void* zero = std::memchr(bytes + start, 0, size - start);
    const size_t end = zero ? static_cast<size_t>(static_cast<const unsigned char*>(zero) - bytes) : size;
    if (end > start &&
        !DecodeSubString(run, bytes + start, end - start, shiftedOut, offset + static_cast<long long>(start), out))
      return false;
    if (end == size) break;
    out += separator;
    shiftedOut = false;  // shift state starts anew with every sub-string
    start = end + 1;
  }
  return true;
}

// Puts the output in place and says how many codes were replaced.
int ReportAndCommit(DecodeRun& run, bool quiet) {
  run.progress->Finish();
  if (!run.output->Commit(run.error)) return Fail(run.error);
  if (run.substituted != 0 && !quiet) {
    std::fprintf(stderr, "v4conv: %lld code%s without a character in %s replaced by LOW LINE, the first at %s\n",
                 run.substituted, run.substituted == 1 ? "" : "s", run.set.Describe().c_str(),
                 run.firstSubstituted.c_str());
  }
  return kExitSuccess;
}

// One input as one text; it starts in single-byte state.
bool DecodeStream(DecodeRun& run, Input& input) {
  ChunkReader& chunks = *run.chunks;
  chunks.Begin(input);
  bool shiftedOut = false;
  std::string out;
  while (chunks.Next(run.error)) {
    const size_t cut = chunks.atEnd() ? chunks.size() : FindChunkCut(run.set, chunks.data(), chunks.size(), shiftedOut);
    out.clear();
    if (!DecodeSubStrings(run, chunks.data(), cut, shiftedOut, chunks.offset(), run.zero, out) ||
        !run.output->Write(out.data(), out.size(), run.error))
      return false;
    run.progress->Advance(cut);
    chunks.Consume(cut);
  }
  return run.error.empty();
}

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
// first half-width katakana (which only a Japanese session keeps).
bool FirstRestricted(const DecodeRun& run, const unsigned char* record, size_t recordLength, long long offset,
                     long long& at, unsigned short& value) {
  long long katakanaAt = -1;
  unsigned short katakana = 0;
  bool found = false;
  ForEachSubString(record, recordLength, offset, [&](const SubString& text) {
    ForEachLegacyCharacter(run.set, text.bytes, text.size, false, [&](const LegacyCharacter& character) {
      if (character.value <= zetv4::kIso646Last) return true;
      const long long where = text.offset + static_cast<long long>(character.offset);
      if (character.value >= zetv4::kHalfwidthKatakanaFirst && character.value <= zetv4::kHalfwidthKatakanaLast) {
        if (katakanaAt < 0) katakanaAt = where, katakana = character.value;
        return true;
      }
      at = where, value = character.value, found = true;
      return false;
    });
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
  bool own = false;
  SubString first{record, 0, false, offset};
  ForEachSubString(record, recordLength, offset, [&](const SubString& text) {
    own = FirstStandIn(run.set, text.bytes, text.size, false) != kNoOffset;
    if (own) first = text;
    return !own;
  });
  if (own) return NoteStandIns(run, first, count, offset);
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
  return true;
}

// --strict: a character of the record that session text cannot hold.
bool RecordHeldInSession(DecodeRun& run, const unsigned char* record, size_t recordLength, long long offset) {
  bool held = true;
  ForEachSubString(record, recordLength, offset, [&](const SubString& text) {
    zetv4::DecodeOutcome outcome;
    if (!DecodeUnits(run, text.bytes, text.size, false, outcome)) return true;  // the field conversion took it
    ZETUnicodeString session;
    if (!session.BuildFromUCChar(run.units.data(), static_cast<int>(outcome.units))) return true;
    const size_t lost = FirstLostInSession(run.units.data(), outcome.units, session.ConvertToChar());
    if (lost == kNoOffset) return true;
    held = FailLostInSession(run, text, lost);
    return false;
  });
  return held;
}

// One record through the library's own field conversion, as legacy model
// code uses it; records are at most kMaxSessionRecord bytes here.
bool RecordToSession(DecodeRun& run, const unsigned char* record, size_t recordLength, long long offset,
                     std::vector<char>& field, std::vector<char>& converted) {
  std::memcpy(field.data(), record, recordLength);
  field[recordLength] = 0;
  char* target = converted.data();
  const int length = static_cast<int>(recordLength);
  if (ZETV4CSInstance::ConvertV4TextToV5Text(run.set.number, field.data(), length, target, length)) {
    const int replaced = ZETV4LastSubstitutions();
    if (replaced > 0 && !NoteRecordStandIns(run, record, recordLength, offset, static_cast<size_t>(replaced)))
      return false;
    return !run.strict || RecordHeldInSession(run, record, recordLength, offset);
  }
  run.error = "the record at " + run.At(offset) + " does not convert in " + run.set.Describe();
  // Which byte: the record's sub-strings through the set's own codec.
  ForEachSubString(record, recordLength, offset, [&](const SubString& text) {
    zetv4::DecodeOutcome outcome;
    if (DecodeUnits(run, text.bytes, text.size, false, outcome)) return true;
    run.error += " (byte at offset " + std::to_string(text.offset + static_cast<long long>(outcome.failedAt)) + ")";
    return false;
  });
  return false;
}

bool FailRecordLength(DecodeRun& run, long long inputLength, size_t recordLength) {
  run.error = (run.namesInput ? "the length of " + run.inputName : std::string("the input length")) + " (" +
              std::to_string(inputLength) + " bytes) is not a multiple of the record length " +
              std::to_string(recordLength);
  return false;
}

// One input of records. Records are read through one chunk buffer. A record longer than a chunk
// is converted in parts cut where no character or shift state is split, so
// memory does not grow with the record length.
bool DecodeRecords(DecodeRun& run, Input& input, size_t recordLength) {
  ChunkReader& chunks = *run.chunks;
  chunks.Begin(input);
  RecordLines lines(*run.output, run.blank, UnitOf(run.encoding, '\n'));
  std::vector<char> field, converted;
  if (run.toSession) {
    field.resize(recordLength + 1);
    converted.resize(recordLength + 1);
  }
  size_t left = recordLength;  // bytes of the current record not yet converted
  bool shiftedOut = false;     // where the last part of a long record stopped
  std::string text;
  while (chunks.Next(run.error)) {
    for (;;) {
      const long long offset = chunks.offset();
      text.clear();
      if (chunks.size() >= left) {
        if (run.toSession) {
          if (!RecordToSession(run, chunks.data(), recordLength, offset, field, converted)) return false;
          text.assign(converted.data(), recordLength);
        } else if (!DecodeSubStrings(run, chunks.data(), left, shiftedOut, offset,
                                     run.blank,  // a 0 byte stands for a blank
                                     text)) {
          return false;
        }
        if (!lines.Append(text.data(), text.size(), run.error) || !lines.EndRecord(run.error)) return false;
        run.progress->Advance(left);
        chunks.Consume(left);
        left = recordLength;
        shiftedOut = false;
        continue;
      }
      if (chunks.atEnd()) {
        if (chunks.size() == 0) break;
        return FailRecordLength(run, offset + static_cast<long long>(chunks.size()), recordLength);
      }
      if (chunks.size() < chunks.capacity()) break;  // read the rest of the record first
      const size_t cut = FindChunkCut(run.set, chunks.data(), chunks.size(), shiftedOut);
      if (!DecodeSubStrings(run, chunks.data(), cut, shiftedOut, offset, run.blank, text) ||
          !lines.Append(text.data(), text.size(), run.error)) {
        return false;
      }
      left -= cut;
      run.progress->Advance(cut);
      chunks.Consume(cut);
      break;
    }
  }
  if (!run.error.empty()) return false;
  if (left != recordLength) return FailRecordLength(run, chunks.offset(), recordLength);
  return lines.Flush(run.error);
}

}  // namespace

int RunDecode(const std::vector<std::string>& arguments) {
  const ParsedOptions options =
      ParseOptions(arguments, {"--set", "--file", "--record-length", "--to", "-o"},
                   {"--strict", "--quiet", "--progress"}, kAnyInputs);
  if (!options.error.empty()) return UsageError(options.error + " (see 'v4conv decode --help')");
  int status = 0;
  if (HelpOrVersion(options, kDecodeHelp, status)) return status;
  DecodeRun run;
  run.strict = options.flags.count("--strict") != 0;
  if (!ChooseLegacySet(options, run.set, run.error)) return UsageError(run.error);
  if (!TextEncodingNamed(OptionValue(options, "--to", "utf-8"), run.encoding)) {
    return UsageError("--to must be utf-8, utf-16le, utf-16be or session");
  }
  run.toSession = run.encoding == TextEncoding::kSession;
  run.zero = UnitOf(run.encoding, '\0');
  run.blank = UnitOf(run.encoding, ' ');
  long long recordLength = 0;
  if (!RecordLengthOption(options, recordLength, run.error)) return UsageError(run.error);
  if (run.toSession && recordLength > 0) {
    if (run.set.number == 0) return UsageError("--to session with --record-length needs --set N|NAME");
    // The library's field conversion takes a double-byte set with its partner only.
    if (run.set.ownFileOnly) {
      return UsageError("--to session with --record-length needs a double-byte set with a single-byte partner (the "
                        "library's field conversion takes no other); " + run.set.Describe() +
                        " has none: convert it without --record-length");
    }
    if (recordLength > static_cast<long long>(kMaxSessionRecord)) {
      return UsageError("--to session takes records of at most " + std::to_string(kMaxSessionRecord) +
                  " bytes (the field conversion needs each whole record in memory)");
    }
  }
  if (!LoadForward(run.set, run.error)) return Fail(run.error);
  Output output;
  Progress progress(KnownSizeOf(InputPaths(options)), ProgressModeOf(options));
  run.output = &output;
  run.progress = &progress;
  ChunkReader chunks(kChunkBytes);
  run.chunks = &chunks;
  run.namesInput = options.positional.size() > 1;
  const bool converted = ForEachInput(options, output, run.error, [&](Input& input) {
    run.inputName = input.Name();
    return recordLength > 0 ? DecodeRecords(run, input, static_cast<size_t>(recordLength)) : DecodeStream(run, input);
  });
  if (!converted) return Fail(run.error);
  return ReportAndCommit(run, Quiet(options));
}

}  // namespace v4conv
