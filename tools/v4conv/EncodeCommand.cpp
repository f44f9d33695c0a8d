// v4conv encode: UTF-8, UTF-16 or session text to legacy bytes, with shift
// bytes around the double-byte runs of EBCDIC double-byte sets, as one text
// or as records.
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "CommandLine.h"
#include "StandInChoices.h"
#include "Commands.h"
#include "LegacySet.h"
#include "RecordOutput.h"
#include "Streams.h"
#include "InputText.h"
#include "TextEncodings.h"
#include "TextRun.h"
#include "UnicodeText.h"
#include "catalogue/ZETV4Codes.h"
#include "codec/ZETV4CSCodec.h"

namespace v4conv {

namespace {

const char kEncodeHelp[] =
    "Usage: v4conv encode --set SET [--from ENCODING] [--record-length L]\n"
    "                     [--substitute WHAT] [--newline lf] [--strict] [--quiet]\n"
    "                     [--progress] [-o OUT] [IN...]\n"
    "\n"
    "Converts Unicode text to legacy text. Reads each IN in turn (default: standard\n"
    "input; - is standard input) and writes them one after the other to OUT\n"
    "(default: standard output), as iconv does; each input starts anew, and a\n"
    "byte-order mark that starts an input is dropped. Text in an EBCDIC\n"
    "double-byte set gets shift-out and shift-in bytes around its double-byte\n"
    "characters.\n"
    "\n"
    "  --set SET          the legacy character set: its number, name or alias, in\n"
    "                     any case (20, EBCDIC-PV-US, IBM037, IBM930, Shift_JIS,\n"
    "                     EUC-KR, ...: 'v4conv sets' lists them)\n"
    "  --from ENCODING    utf-8 (default), utf-16le, utf-16be, or session: the\n"
    "                     8-bit text of the locale's ANSI code page, as decode\n"
    "                     --to session writes it\n"
    "  --record-length L  each input line becomes one record of L bytes, padded\n"
    "                     with the set's blank (0x40 in EBCDIC sets, else 0x20);\n"
    "                     a line that does not fit is an error\n"
    "  --substitute WHAT  what stands for a character the set cannot hold: lowline\n"
    "                     (its LOW LINE, FULLWIDTH LOW LINE among double-byte codes;\n"
    "                     the default), sub or replacement (SUB: 0x3F in EBCDIC,\n"
    "                     0xFEFE among EBCDIC double-byte codes, 0x1A in others) or\n"
    "                     skip (nothing); the count is the same\n"
    "  --newline lf       EBCDIC sets: LF (U+000A) writes as NL (0x15) and NEL as LF\n"
    "                     (0x25), as a host's UNIX side reads its text\n"
    "  --strict           a character the set cannot hold is an error\n"
    "  --quiet            no count of replaced characters and no progress line\n"
    "  --progress         a progress line on standard error for any input (else\n"
    "                     only for inputs over 64 MiB when it is a terminal)\n"
    "  -o OUT             the output file, put in place only when the whole run\n"
    "                     succeeded\n"
    "\n"
    "Without --record-length each input is one text; its 0 characters separate\n"
    "sub-strings and are kept as 0 bytes.\n"
    "\n"
    "Characters the set cannot hold: each becomes the set's code for LOW LINE\n"
    "(FULLWIDTH LOW LINE among double-byte characters); their count and the\n"
    "offset of the first go to standard error, and under --strict the first is an\n"
    "error. The library works in UCS-2: a character beyond U+FFFF, a lone\n"
    "surrogate and bytes that are not session text are each one such character.\n"
    "Input that is not UTF-8 (or ends inside a UTF-16 unit) is an error at its\n"
    "offset.\n"
    "\n"
    "Examples:\n"
    "  v4conv encode --set IBM037 -o parts.ebc parts.txt\n"
    "  v4conv encode --set 47 --record-length 80 --strict a.txt b.txt > records.dat\n"
    "  LANG=ja_JP.UTF-8 v4conv encode --set Shift_JIS --from session notes.932\n"
    "\n"
    V4CONV_EXIT_STATUS_HELP;

struct EncodeRun : TextRun {
  LegacySet set;
  InputText input{TextEncoding::kUtf8};
  bool strict = false;  // a character the set cannot hold fails the run
  long long replaced = 0;
  std::string firstReplaced;  // where the first replaced character is, once there is one
  // The sub-string being encoded: its input and its units, to name where a
  // replaced character was.
  const unsigned char* textBytes = nullptr;
  size_t textLength = 0;
  const unsigned short* textUnits = nullptr;
  long long textOffset = 0;
  bool continuesShiftedRun = false;  // the last cut lay inside a run between shift-out and shift-in
  ByteBuffer out;  // the bytes of the chunk being encoded, reused for every chunk

  // "line N", and "of FILE" when there are several inputs.
  std::string Line(long long number) const {
    return "line " + std::to_string(number) + (namesInput ? " of " + inputName : "");
  }
};

// Where the sub-string's unit at index is in the input, as the first
// replaced character.
__attribute__((noinline, cold)) void NoteFirstReplaced(EncodeRun& run, const unsigned short* units, size_t index) {
  const size_t at = run.input.OffsetOfCharacter(run.textBytes, run.textLength,
                                                static_cast<size_t>(units - run.textUnits) + index);
  run.firstReplaced = "byte " + run.At(run.textOffset + static_cast<long long>(at));
}

__attribute__((noinline, cold)) bool FailNoStandIn(EncodeRun& run) {
  run.error = run.set.Describe() + " has no code for LOW LINE (or FULLWIDTH LOW LINE) to stand for characters it cannot hold";
  return false;
}

// The first character of units[0, count) that the set cannot hold.
size_t FirstNotHeld(const LegacySet& set, const unsigned short* units, size_t count) {
  size_t i = 0;
  while (i + 1 < count && set.Holds(units[i])) ++i;
  return i;
}

// A sub-string (no 0 units), straight into the output: a single-byte set's
// codes through the encoder of one width (its vector path), a double-byte
// set's through the encoder of both widths, which cuts the runs of one
// width as the library cuts a field, each unmappable character going with
// the run it stands in, and writes an EBCDIC set's shift bytes itself.
bool EncodeUnits(EncodeRun& run, const unsigned short* units, size_t count, ByteBuffer& out) {
  if (count > static_cast<size_t>(INT_MAX / 2)) {
    run.error = "a text of " + std::to_string(count) + " characters without a 0 byte is too long to encode";
    return false;
  }
  if (count == 0) return true;
  unsigned char* const begin = out.Room(zetv4::MixedWidthCapacity(run.set.encoder, count));
  size_t written = 0, substituted = 0, first = 0;
  if (run.set.type == zetv4::kSingleByteType) {
    zetv4::EncodeOutcome outcome;
    if (!zetv4::EncodeLegacyText(run.set.encoder, units, count, begin, outcome)) return FailNoStandIn(run);
    written = outcome.bytes;
    substituted = outcome.substituted;
    if (substituted > 0) first = FirstNotHeld(run.set, units, count);
  } else {
    zetv4::MixedWidthOutcome outcome;
    if (!zetv4::EncodeMixedWidthText(run.set.encoder, units, count, begin, outcome))
      return FailNoStandIn(run);
    written = outcome.bytes;
    substituted = outcome.substituted;
    first = outcome.firstSubstitute;
  }
  if (substituted > 0) {
    if (run.firstReplaced.empty()) NoteFirstReplaced(run, units, first);
    run.replaced += static_cast<long long>(substituted);
  }
  out.Commit(written);
  return true;
}

// --strict: false with an error naming the first character of the input
// bytes[0, size), read as units[0, count), that the set cannot hold.
bool AllHeld(EncodeRun& run, const unsigned char* bytes, size_t size, const unsigned short* units, size_t count,
             long long offset) {
  size_t i = 0;
  while (i < count && run.set.Holds(units[i])) ++i;
  if (i == count) return true;
  const size_t at = run.input.OffsetOfCharacter(bytes, size, i);
  run.error = "the character " + run.input.Describe(bytes, size, at, units[i]) + " at byte " +
              run.At(offset + static_cast<long long>(at)) + " is not in " + run.set.Describe() + " (--strict)";
  return false;
}

// Input text with 0 units between sub-strings; each 0 unit is a 0 byte.
bool EncodeText(EncodeRun& run, const unsigned char* bytes, size_t size, long long offset, ByteBuffer& out) {
  const size_t unit = run.input.unitBytes();
  for (size_t start = 0;;) {
    const size_t end = run.input.SubStringEnd(bytes, start, size);
    const size_t length = end - start;
    const long long at = offset + static_cast<long long>(start);
    const unsigned short* units = nullptr;
    size_t count = 0, failedAt = 0;
    if (!run.input.Decode(bytes + start, length, units, count, failedAt)) {
      run.error = std::string(run.input.FailureOf()) + " at byte " + run.At(at + static_cast<long long>(failedAt));
      return false;
    }
    if (run.strict && !AllHeld(run, bytes + start, length, units, count, at)) return false;
    run.textBytes = bytes + start;
    run.textLength = length;
    run.textUnits = units;
    run.textOffset = at;
    if (!EncodeUnits(run, units, count, out)) return false;
    if (end == size) return true;
    out.Push(0);
    start = end + unit;
  }
}

// Puts the output in place and says how many characters were replaced.
int ReportAndCommit(EncodeRun& run, bool quiet) {
  run.progress->Finish();
  if (!run.output->Commit(run.error)) return Fail(run.error);
  if (run.replaced != 0 && !quiet) {
    std::fprintf(stderr, "v4conv: %lld character%s not in %s replaced, the first at %s\n", run.replaced,
                 run.replaced == 1 ? "" : "s", run.set.Describe().c_str(), run.firstReplaced.c_str());
  }
  return kExitSuccess;
}

// A byte-order mark at the start of an input is no character of its text.
void SkipByteOrderMark(const EncodeRun& run, ChunkReader& chunks) {
  if (chunks.offset() == 0) chunks.Consume(run.input.ByteOrderMark(chunks.data(), chunks.size()));
}

// Encodes the UTF-8 text of one cut of a longer text: a run of double-byte
// characters cut in two keeps one shift-out and one shift-in. out gets the
// bytes from out[from, to).
bool EncodePiece(EncodeRun& run, const unsigned char* bytes, const TextCut& cut, long long offset, ByteBuffer& out,
                 size_t& from, size_t& to) {
  out.Clear();
  if (!EncodeText(run, bytes, cut.length, offset, out)) return false;
  from = 0;
  to = out.size();
  if (run.continuesShiftedRun && to > 0 && out.data()[0] == zetv4::kShiftOut) from = 1;
  if (cut.insideShiftedRun && to > from && out.data()[to - 1] == zetv4::kShiftIn) --to;
  run.continuesShiftedRun = cut.insideShiftedRun;
  return true;
}

// One input as one text.
bool EncodeStream(EncodeRun& run, Input& input) {
  ChunkReader& chunks = *run.chunks;
  chunks.Begin(input);
  ByteBuffer& out = run.out;
  run.continuesShiftedRun = false;
  while (chunks.Next(run.error)) {
    SkipByteOrderMark(run, chunks);
    const TextCut cut =
        chunks.atEnd() ? TextCut{chunks.size(), false} : run.input.ChunkCut(run.set, chunks.data(), chunks.size());
    size_t from = 0, to = 0;
    if (!EncodePiece(run, chunks.data(), cut, chunks.offset(), out, from, to) ||
        !run.output->Write(out.chars() + from, to - from, run.error)) {
      return false;
    }
    run.progress->Advance(cut.length);
    chunks.Consume(cut.length);
  }
  return run.error.empty();
}

// One input of lines. Lines are read through one chunk buffer. A line longer than a chunk is
// encoded in parts cut as a long text is, so memory does not grow with the
// record length; the bytes of a record that would not fit are only counted.
bool EncodeRecords(EncodeRun& run, Input& input, size_t recordLength) {
  ChunkReader& chunks = *run.chunks;
  chunks.Begin(input);
  run.continuesShiftedRun = false;
  PaddedRecords records(*run.output, recordLength, static_cast<char>(run.set.Blank()));
  // A character has at most four bytes of input and needs at least one byte.
  const unsigned long long longestLine = 4ULL * recordLength + 8;
  const size_t unit = run.input.unitBytes();
  long long lineNumber = 1;
  unsigned long long lineBytes = 0;  // of the current line, in earlier parts
  ByteBuffer& out = run.out;
  auto tooLong = [&]() {
    run.error = run.Line(lineNumber) + " is longer than any record of " + std::to_string(recordLength) +
                " bytes can hold";
    return false;
  };
  auto encode = [&](size_t length, bool insideLine) {
    TextCut cut{length, false};
    if (insideLine) cut = run.input.ChunkCut(run.set, chunks.data(), length);
    size_t from = 0, to = 0;
    if (!EncodePiece(run, chunks.data(), cut, chunks.offset(), out, from, to)) return size_t{0};
    if (!records.Append(out.chars() + from, to - from, run.error)) return size_t{0};
    return cut.length;
  };
  auto endLine = [&]() {
    if (records.Overflows()) {
      run.error = run.Line(lineNumber) + " needs " + std::to_string(records.used()) + " bytes in " +
                  run.set.Describe() + ", more than the record length " + std::to_string(recordLength);
      return false;
    }
    ++lineNumber;
    lineBytes = 0;
    return records.EndRecord(run.error);
  };
  while (chunks.Next(run.error)) {
    SkipByteOrderMark(run, chunks);
    for (;;) {
      const unsigned char* data = chunks.data();
      const size_t size = chunks.size();
      const size_t lineEnd = run.input.LineEnd(data, size);
      const bool newline = lineEnd < size;
      if (newline || (chunks.atEnd() && size > 0)) {
        // The rest of a line: without its line end and a CR before it.
        if (lineBytes + lineEnd > longestLine) return tooLong();
        const bool carriageReturn = newline && lineEnd >= unit && run.input.IsUnit(data + lineEnd - unit, '\r');
        const size_t text = carriageReturn ? lineEnd - unit : lineEnd;
        if ((text > 0 && encode(text, false) == 0) || !endLine()) return false;
        const size_t consumed = newline ? lineEnd + unit : lineEnd;
        run.progress->Advance(consumed);
        chunks.Consume(consumed);
        continue;
      }
      if (chunks.atEnd() || size < chunks.capacity()) break;  // the end, or read more of the line first
      // A line longer than a chunk; a CR at the cut may be the line's end.
      if (lineBytes + size > longestLine) return tooLong();
      const size_t length = encode(run.input.IsUnit(data + size - unit, '\r') ? size - unit : size, true);
      if (length == 0) return false;
      lineBytes += length;
      run.progress->Advance(length);
      chunks.Consume(length);
      break;
    }
  }
  return run.error.empty() && records.Flush(run.error);
}

}  // namespace

int RunEncode(const std::vector<std::string>& arguments) {
  const ParsedOptions options =
      ParseOptions(arguments, {"--set", "--record-length", "--from", "--substitute", "--newline", "-o"},
                   {"--strict", "--quiet", "--progress"},
                   kAnyInputs);
  if (!options.error.empty()) return UsageError(options.error + " (see 'v4conv encode --help')");
  int status = 0;
  if (HelpOrVersion(options, kEncodeHelp, status)) return status;
  if (!options.values.count("--set")) return UsageError("give the set to write with --set N|NAME ('v4conv sets' lists them)");
  EncodeRun run;
  run.strict = options.flags.count("--strict") != 0;
  TextEncoding from = TextEncoding::kUtf8;
  if (!TextEncodingNamed(OptionValue(options, "--from", "utf-8"), from)) {
    return UsageError("--from must be utf-8, utf-16le, utf-16be or session");
  }
  run.input = InputText(from);
  if (!ChooseLegacySet(options, run.set, run.error)) return UsageError(run.error);
  long long recordLength = 0;
  if (!RecordLengthOption(options, recordLength, run.error)) return UsageError(run.error);
  StandInChoices choices;
  if (!ChooseStandIns(options, run.set, choices, run.error)) return UsageError(run.error);
  if (!LoadInverse(run.set, run.error)) return Fail(run.error);
  run.set.encoder.options.substitute = choices.substitute;
  run.set.encoder.options.newLine = choices.newLine;
  return ConvertEachInput(
      run, options,
      [&](Input& input) {
        return recordLength > 0 ? EncodeRecords(run, input, static_cast<size_t>(recordLength)) : EncodeStream(run, input);
      },
      [&] { return ReportAndCommit(run, Quiet(options)); });
}

}  // namespace v4conv
