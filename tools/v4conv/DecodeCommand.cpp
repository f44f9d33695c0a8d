// v4conv decode: legacy bytes to UTF-8, UTF-16 or session text, as one text
// whose 0 bytes separate sub-strings, or as fixed-length records written as
// lines.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "StandInChoices.h"
#include "DecodeRun.h"
#include "Commands.h"
#include "LegacySet.h"
#include "RecordOutput.h"
#include "Streams.h"
#include "TextEncodings.h"
#include "codec/ZETV4CSCodec.h"

namespace v4conv {

namespace {

using namespace decoding;

const char kDecodeHelp[] =
    "Usage: v4conv decode (--set SET | --file NAME) [--to ENCODING]\n"
    "                     [--record-length L] [--substitute WHAT] [--newline lf]\n"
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
    "  --substitute WHAT  what stands for a code the set cannot convert: lowline\n"
    "                     (LOW LINE, the default, as the library writes it), sub\n"
    "                     (U+001A), replacement (U+FFFD) or skip (nothing); the\n"
    "                     count is the same\n"
    "  --newline lf       EBCDIC sets: NL (0x15) reads as LF and LF (0x25) as NEL,\n"
    "                     as a host's UNIX side writes its text (default: table)\n"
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
    "error, and under --strict the first is an error. So do shift bytes out of\n"
    "place: a shift-out repeated or at the end, a shift-in without shift-out, and\n"
    "a shift byte in a single-byte set are left out (the last read as LOW LINE), a\n"
    "lone lead byte before shift-in or at the end reads as LOW LINE; with\n"
    "--to session and --record-length they are errors. A character session text\n"
    "cannot hold becomes '?' and a table value that is a lone surrogate U+FFFD,\n"
    "both errors under --strict. A byte that must not occur is always an error\n"
    "at its offset.\n"
    "\n"
    "Examples:\n"
    "  v4conv decode --set IBM930 japanese.ebc\n"
    "  v4conv decode --set 20 --record-length 80 -o parts.txt parts1.dat parts2.dat\n"
    "  v4conv decode --set EUC-KR --to utf-16le --strict korean.txt > korean.u16\n"
    "\n"
    V4CONV_EXIT_STATUS_HELP;

// One sub-string (no 0 bytes), converted; false with an error naming the
// offset of the first byte that does not convert. shiftedOut says in which
// state it ends, read how many of its bytes were converted (all but a
// character cut at the end of a chunk, which starts the next one).
// Characters that end a line for the tools that read the output: LF, VT, FF,
// CR, NEL, LINE SEPARATOR, PARAGRAPH SEPARATOR.
bool EndsALine(unsigned short unit) {
  return (unit >= 0x0A && unit <= 0x0D) || unit == 0x85 || unit == 0x2028 || unit == 0x2029;
}

// Records are written one line each: a record whose text ends a line would
// come back as two (packed numbers hold 0x15 and 0x25, EBCDIC's NL and LF).
__attribute__((noinline, cold)) bool FailLineEndInRecord(DecodeRun& run, const SubString& text, size_t unit) {
  const long long at = OffsetOf(run, text, unit);
  char code[8];
  std::snprintf(code, sizeof code, "%04X", run.units[unit]);
  run.error = "record " + std::to_string(at / static_cast<long long>(run.recordLength) + 1) + " holds U+" + code +
              ", which ends a line, at byte " + run.At(at) +
              ": its line would split in two (records of numbers and text: 'v4conv records --copybook')";
  return false;
}

bool DecodeSubString(DecodeRun& run, const SubString& text, bool& shiftedOut, size_t& read, ByteBuffer& out) {
  zetv4::DecodeOutcome outcome;
  if (!DecodeUnits(run, text, outcome)) {
    run.error = "the byte at " + run.At(text.offset + static_cast<long long>(outcome.failedAt)) +
                " does not convert in " + run.set.Describe();
    return false;
  }
  if (run.recordLength > 0) {
    for (size_t i = 0; i < outcome.units; ++i)
      if (EndsALine(run.units[i])) return FailLineEndInRecord(run, text, i);
  }
  if (outcome.substituted > 0 &&
      !NoteStandIns(run, text.offset + static_cast<long long>(outcome.firstSubstitute), outcome.substituted))
    return false;
  shiftedOut = outcome.shiftedOut;
  read = outcome.read;
  return AppendEncoded(run, text, outcome.units, out);
}

// Text whose 0 bytes separate sub-strings, each 0 byte written as separator.
// shiftedOut says whether the first sub-string starts in double-byte state,
// and then whether the text ends in it. When more follows (the text goes on
// in the next chunk), the last sub-string may end inside a character: read
// says how many bytes were converted, the rest start the next chunk.
bool DecodeSubStrings(DecodeRun& run, const unsigned char* bytes, size_t size, bool& shiftedOut, long long offset,
                      const std::string& separator, bool moreFollows, size_t& read, ByteBuffer& out) {
  size_t start = 0;
  read = size;
  while (start < size) {
    const void* zero = std::memchr(bytes + start, 0, size - start);
    const size_t end = zero ? static_cast<size_t>(static_cast<const unsigned char*>(zero) - bytes) : size;
    if (end > start) {
      const SubString text{bytes + start, end - start, shiftedOut, offset + static_cast<long long>(start),
                           moreFollows && end == size};
      size_t textRead = 0;
      if (!DecodeSubString(run, text, shiftedOut, textRead, out)) return false;
      if (end == size) read = start + textRead;
    }
    if (end == size) break;
    out.Append(separator.data(), separator.size());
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
    const char* plural = run.substituted == 1 ? "" : "s";
    const std::string set = run.set.Describe();
    if (run.restricted) {
      std::fprintf(stderr,
                   "v4conv: %lld code%s of %s replaced by LOW LINE (the set cannot convert them, or the session's "
                   "single bytes keep to ISO 646), the first at %s\n",
                   run.substituted, plural, set.c_str(), run.firstSubstituted.c_str());
    } else {
      std::fprintf(stderr, "v4conv: %lld code%s without a character in %s replaced by LOW LINE, the first at %s\n",
                   run.substituted, plural, set.c_str(), run.firstSubstituted.c_str());
    }
  }
  if (run.lost != 0 && !quiet) {
    std::fprintf(stderr,
                 "v4conv: %lld character%s the session's code page cannot hold written as '?', the first at %s\n",
                 run.lost, run.lost == 1 ? "" : "s", run.firstLost.c_str());
  }
  return kExitSuccess;
}

// One input as one text; it starts in single-byte state.
bool DecodeStream(DecodeRun& run, Input& input) {
  ChunkReader& chunks = *run.chunks;
  chunks.Begin(input);
  bool shiftedOut = false;
  ByteBuffer& out = run.text;
  while (chunks.Next(run.error)) {
    out.Clear();
    size_t read = 0;
    if (!DecodeSubStrings(run, chunks.data(), chunks.size(), shiftedOut, chunks.offset(), run.zero, !chunks.atEnd(),
                          read, out) ||
        !run.output->Write(out.data(), out.size(), run.error))
      return false;
    run.progress->Advance(read);
    chunks.Consume(read);
  }
  return run.error.empty();
}

std::string RecordLengthUnit(long long recordLength) { return "record length " + std::to_string(recordLength); }

bool FailRecordLength(DecodeRun& run, long long inputLength, size_t recordLength) {
  run.error = LengthNotAMultiple(run.namesInput, run.inputName, inputLength,
                                 RecordLengthUnit(static_cast<long long>(recordLength)));
  return false;
}

// One input of records. Records are read through one chunk buffer. A record longer than a chunk
// is converted in parts cut where no character or shift state is split, so
// memory does not grow with the record length.
bool DecodeRecords(DecodeRun& run, Input& input, size_t recordLength) {
  run.recordLength = recordLength;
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
  ByteBuffer& text = run.text;
  while (chunks.Next(run.error)) {
    for (;;) {
      const long long offset = chunks.offset();
      text.Clear();
      if (chunks.size() >= left) {
        if (run.toSession) {
          if (!RecordToSession(run, chunks.data(), recordLength, offset, field, converted)) return false;
          text.Append(converted.data(), recordLength);
        } else {
          size_t read = 0;
          if (!DecodeSubStrings(run, chunks.data(), left, shiftedOut, offset,
                                run.blank,  // a 0 byte stands for a blank
                                false, read, text))
            return false;
        }
        if (!lines.Append(text.chars(), text.size(), run.error) || !lines.EndRecord(run.error)) return false;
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
      size_t read = 0;
      if (!DecodeSubStrings(run, chunks.data(), chunks.size(), shiftedOut, offset, run.blank, true, read, text) ||
          !lines.Append(text.chars(), text.size(), run.error)) {
        return false;
      }
      left -= read;
      run.progress->Advance(read);
      chunks.Consume(read);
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
      ParseOptions(arguments, {"--set", "--file", "--record-length", "--to", "--substitute", "--newline", "-o"},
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
    if (!run.set.IsCatalogued()) {
      return UsageError("--to session with --record-length converts through the library's field conversion, "
                        "which needs a catalogued set (--set N|NAME)");
    }
    if (recordLength > static_cast<long long>(kMaxSessionRecord)) {
      return UsageError("--to session takes records of at most " + std::to_string(kMaxSessionRecord) +
                  " bytes (the field conversion needs each whole record in memory)");
    }
  }
  if (recordLength > 0 && !CheckWholeUnits(options, recordLength, RecordLengthUnit(recordLength), run.error)) {
    return Fail(run.error);
  }
  StandInChoices choices;
  if (!ChooseStandIns(options, run.set, choices, run.error)) return UsageError(run.error);
  if (run.toSession && recordLength > 0 &&
      (choices.substitute != zetv4::Substitute::LowLine || choices.newLine != zetv4::NewLine::AsTable)) {
    return UsageError("--to session with --record-length converts through the library's field conversion, "
                      "which takes neither --substitute nor --newline");
  }
  if (!LoadForward(run.set, run.error)) return Fail(run.error);
  // Session text is held against what the set writes back (FormsThatDoNotComeBack).
  if (run.toSession && (run.set.IsCatalogued() || run.set.added) && !LoadInverse(run.set, run.error)) {
    return Fail(run.error);
  }
  run.set.decoder.options.substitute = choices.substitute;
  run.set.decoder.options.newLine = choices.newLine;
  // A damaged record costs one replacement, not the whole input: a shift
  // byte out of place is left out (or read as LOW LINE) and counted, unless
  // the run is strict. The session records go through the library's field
  // conversion, which keeps its own rule.
  if (!run.strict) run.set.decoder.options.misplacedShift = zetv4::MisplacedShift::Recover;
  return ConvertEachInput(
      run, options,
      [&](Input& input) {
        return recordLength > 0 ? DecodeRecords(run, input, static_cast<size_t>(recordLength)) : DecodeStream(run, input);
      },
      [&] { return ReportAndCommit(run, Quiet(options)); });
}

}  // namespace v4conv
