// v4conv encode: UTF-8 to legacy bytes, with shift bytes around the
// double-byte runs of EBCDIC double-byte sets, as one text or as records.
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Commands.h"
#include "LegacySet.h"
#include "RecordOutput.h"
#include "Streams.h"
#include "UnicodeText.h"
#include "ZETUtf8.h"
#include "catalogue/ZETV4Codes.h"
#include "engine/ZETV4CSCodec.h"
#include "engine/ZETV4CSLegacyRuns.h"

namespace v4conv {

namespace {

const char kEncodeHelp[] =
    "usage: v4conv encode --set SET [--record-length L] [--strict] [-o OUT] [IN]\n"
    "\n"
    "Converts UTF-8 read from IN (default: standard input) to legacy text in set SET\n"
    "and writes it to OUT (default: standard output). Characters the set cannot\n"
    "hold become its code for LOW LINE (FULLWIDTH LOW LINE among double-byte\n"
    "characters); their count goes to standard error. Text in an EBCDIC\n"
    "double-byte set gets shift-out and shift-in bytes around its double-byte\n"
    "characters.\n"
    "\n"
    "  --set SET          the legacy character set, by number, name or alias\n"
    "                     (IBM037, IBM930, Shift_JIS, EUC-KR, ...: 'v4conv sets')\n"
    "  --record-length L  each input line becomes one record of L bytes, padded\n"
    "                     with the set's blank (0x40 in EBCDIC sets, else 0x20);\n"
    "                     a line that does not fit is an error\n"
    "  --strict           a character the set cannot hold is an error\n"
    "\n"
    "Without --record-length the input is one text; its 0 bytes separate\n"
    "sub-strings and are kept.\n";

constexpr char kShiftOut = static_cast<char>(zetv4::kShiftOut);
constexpr char kShiftIn = static_cast<char>(zetv4::kShiftIn);

struct EncodeRun {
  LegacySet set;
  bool strict = false;  // a character the set cannot hold fails the run
  long long replaced = 0;
  std::string firstReplaced;  // where the first replaced character is, once there is one
  Output* output = nullptr;
  Progress* progress = nullptr;
  std::string inputName;    // of the input being read
  bool namesInput = false;  // several inputs: messages name the one they are about
  // The sub-string being encoded: its input and its units, to name where a
  // replaced character was.
  const unsigned char* textBytes = nullptr;
  const unsigned short* textUnits = nullptr;
  long long textOffset = 0;
  bool continuesShiftedRun = false;  // the last cut lay inside a run between shift-out and shift-in
  std::string error;
  // Sized for the longest sub-string encoded at once, a chunk, and reused.
  std::vector<unsigned short> units;
  std::vector<unsigned char> bytes;

  // "offset N", and "of FILE" when there are several inputs.
  std::string At(long long offset) const {
    return "offset " + std::to_string(offset) + (namesInput ? " of " + inputName : "");
  }
  // "line N", and "of FILE" when there are several inputs.
  std::string Line(long long number) const {
    return "line " + std::to_string(number) + (namesInput ? " of " + inputName : "");
  }
};

// Offset of character number index in UTF-8 text: the index-th byte that
// starts a character.
size_t Utf8OffsetOfCharacter(const unsigned char* bytes, size_t index) {
  size_t at = 0;
  for (size_t seen = 0;; ++at) {
    if ((bytes[at] & 0xC0) != 0x80 && seen++ == index) return at;
  }
}

// The input offset of the first character of units[0, count), a run of the
// sub-string being encoded, that the set cannot hold.
void NoteFirstReplaced(EncodeRun& run, const unsigned short* units, size_t count) {
  size_t i = 0;
  while (i + 1 < count && run.set.Holds(units[i])) ++i;
  const size_t index = static_cast<size_t>(units - run.textUnits) + i;
  run.firstReplaced = "byte " + run.At(run.textOffset + static_cast<long long>(Utf8OffsetOfCharacter(run.textBytes, index)));
}

// One run of characters of one width through the library's encoder.
bool EncodeWidthRun(EncodeRun& run, const unsigned short* units, size_t count, std::string& out) {
  const size_t room = zetv4::EncodeCapacity(run.set.encoder, count);
  if (run.bytes.size() < room) run.bytes.resize(room);
  zetv4::EncodeOutcome outcome;
  if (!zetv4::EncodeLegacyText(run.set.encoder, units, count, run.bytes.data(), outcome)) {
    run.error = run.set.Describe() + " has no code for LOW LINE (or FULLWIDTH LOW LINE) to stand for characters it cannot hold";
    return false;
  }
  if (outcome.substituted > 0 && run.firstReplaced.empty()) NoteFirstReplaced(run, units, count);
  run.replaced += static_cast<long long>(outcome.substituted);
  if (outcome.bytes == 0) return true;
  const bool shifted = run.set.IsShifted() && outcome.width == 2;
  if (shifted) out += kShiftOut;
  out.append(reinterpret_cast<const char*>(run.bytes.data()), outcome.bytes);
  if (shifted) out += kShiftIn;
  return true;
}

// A sub-string (no 0 units): cut into runs of one width as the library cuts
// a field, each unmappable character going with the run it stands in.
bool EncodeUnits(EncodeRun& run, const unsigned short* units, size_t count, std::string& out) {
  if (count > static_cast<size_t>(INT_MAX / 2)) {
    run.error = "a text of " + std::to_string(count) + " characters without a 0 byte is too long to encode";
    return false;
  }
  // Every code of a single-byte set has one width: the text is one run.
  if (run.set.type == zetv4::kSingleByteType) return count == 0 || EncodeWidthRun(run, units, count, out);
  const int total = static_cast<int>(count);
  for (int start = 0; start < total;) {
    const int end = EndOfWidthRun(run.set.inverse, units, start, total);
    if (!EncodeWidthRun(run, units + start, static_cast<size_t>(end - start), out)) return false;
    start = end;
  }
  return true;
}

// --strict: false with an error naming the first character of the UTF-8
// bytes[0, size), decoded as units[0, count), that the set cannot hold.
bool AllHeld(EncodeRun& run, const unsigned char* bytes, size_t size, const unsigned short* units, size_t count,
             long long offset) {
  size_t at = 0;
  for (size_t i = 0; i < count; ++i) {
    char16_t decoded = 0;
    if (!run.set.Holds(units[i])) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(units[i]));
      run.error = std::string("the character ") + code + " at byte " + run.At(offset + static_cast<long long>(at)) +
                  " is not in " + run.set.Describe() + " (--strict)";
      return false;
    }
    at += Utf8CharacterAt(bytes + at, size - at, decoded);
  }
  return true;
}

// UTF-8 bytes with 0 bytes between sub-strings.
bool EncodeText(EncodeRun& run, const unsigned char* bytes, size_t size, long long offset, std::string& out) {
  size_t start = 0;
  for (;;) {
    const void* zero = std::memchr(bytes + start, 0, size - start);
    const size_t end = zero ? static_cast<size_t>(static_cast<const unsigned char*>(zero) - bytes) : size;
    const size_t length = end - start;
    if (run.units.size() < zethost::utf8::MaxUcs2Units(length)) run.units.resize(zethost::utf8::MaxUcs2Units(length));
    const zethost::utf8::Result decoded =
        zethost::utf8::ToUcs2(bytes + start, length, run.units.data(), zethost::utf8::Mode::kStrict);
    if (decoded.status != zethost::utf8::Status::kOk) {
      run.error = "the input is not UTF-8 at byte " + run.At(offset + static_cast<long long>(start + decoded.read));
      return false;
    }
    if (run.strict && !AllHeld(run, bytes + start, length, run.units.data(), decoded.written,
                               offset + static_cast<long long>(start)))
      return false;
    run.textBytes = bytes + start;
    run.textUnits = run.units.data();
    run.textOffset = offset + static_cast<long long>(start);
    if (!EncodeUnits(run, run.units.data(), decoded.written, out)) return false;
    if (end == size) break;
    out += '\0';
    start = end + 1;
  }
  return true;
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

// A UTF-8 byte-order mark at the start of an input is no character of its text.
void SkipByteOrderMark(ChunkReader& chunks) {
  static const unsigned char kMark[] = {0xEF, 0xBB, 0xBF};
  if (chunks.offset() == 0 && chunks.size() >= sizeof kMark && std::memcmp(chunks.data(), kMark, sizeof kMark) == 0)
    chunks.Consume(sizeof kMark);
}

// Encodes the UTF-8 text of one cut of a longer text: a run of double-byte
// characters cut in two keeps one shift-out and one shift-in. out gets the
// bytes from out[from, to).
bool EncodePiece(EncodeRun& run, const unsigned char* bytes, const Utf8Cut& cut, long long offset, std::string& out,
                 size_t& from, size_t& to) {
  out.clear();
  if (!EncodeText(run, bytes, cut.length, offset, out)) return false;
  from = 0;
  to = out.size();
  if (run.continuesShiftedRun && to > 0 && out[0] == kShiftOut) from = 1;
  if (cut.insideShiftedRun && to > from && out[to - 1] == kShiftIn) --to;
  run.continuesShiftedRun = cut.insideShiftedRun;
  return true;
}

// One input as one text.
bool EncodeStream(EncodeRun& run, Input& input) {
  ChunkReader chunks(input, kChunkBytes);
  std::string out;
  run.continuesShiftedRun = false;
  while (chunks.Next(run.error)) {
    SkipByteOrderMark(chunks);
    const Utf8Cut cut = chunks.atEnd() ? Utf8Cut{chunks.size(), false} : FindUtf8ChunkCut(run.set, chunks.data(), chunks.size());
    size_t from = 0, to = 0;
    if (!EncodePiece(run, chunks.data(), cut, chunks.offset(), out, from, to) ||
        !run.output->Write(out.data() + from, to - from, run.error)) {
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
  ChunkReader chunks(input, kChunkBytes);
  run.continuesShiftedRun = false;
  PaddedRecords records(*run.output, recordLength, static_cast<char>(run.set.Blank()));
  // A UTF-8 character has at most four bytes and needs at least one.
  const unsigned long long longestLine = 4ULL * recordLength + 8;
  long long lineNumber = 1;
  unsigned long long lineBytes = 0;  // of the current line, in earlier parts
  std::string out;
  auto tooLong = [&]() {
    run.error = run.Line(lineNumber) + " is longer than any record of " + std::to_string(recordLength) +
                " bytes can hold";
    return false;
  };
  auto encode = [&](size_t length, bool insideLine) {
    Utf8Cut cut{length, false};
    if (insideLine) cut = FindUtf8ChunkCut(run.set, chunks.data(), length);
    size_t from = 0, to = 0;
    if (!EncodePiece(run, chunks.data(), cut, chunks.offset(), out, from, to)) return size_t{0};
    if (!records.Append(out.data() + from, to - from, run.error)) return size_t{0};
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
    SkipByteOrderMark(chunks);
    for (;;) {
      const unsigned char* data = chunks.data();
      const size_t size = chunks.size();
      const unsigned char* newline = static_cast<const unsigned char*>(std::memchr(data, '\n', size));
      if (newline || (chunks.atEnd() && size > 0)) {
        // The rest of a line: without its line end and a CR before it.
        const size_t lineEnd = newline ? static_cast<size_t>(newline - data) : size;
        if (lineBytes + lineEnd > longestLine) return tooLong();
        const size_t text = lineEnd > 0 && data[lineEnd - 1] == '\r' ? lineEnd - 1 : lineEnd;
        if ((text > 0 && encode(text, false) == 0) || !endLine()) return false;
        const size_t consumed = newline ? lineEnd + 1 : lineEnd;
        run.progress->Advance(consumed);
        chunks.Consume(consumed);
        continue;
      }
      if (chunks.atEnd() || size < chunks.capacity()) break;  // the end, or read more of the line first
      // A line longer than a chunk; a CR at the cut may be the line's end.
      if (lineBytes + size > longestLine) return tooLong();
      const size_t length = encode(data[size - 1] == '\r' ? size - 1 : size, true);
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
      ParseOptions(arguments, {"--set", "--record-length", "-o"}, {"--strict", "--quiet", "--progress"}, kAnyInputs);
  if (!options.error.empty()) return UsageError(options.error + " (see 'v4conv encode --help')");
  int status = 0;
  if (HelpOrVersion(options, kEncodeHelp, status)) return status;
  if (!options.values.count("--set")) return UsageError("give the set to write with --set N|NAME ('v4conv sets' lists them)");
  EncodeRun run;
  run.strict = options.flags.count("--strict") != 0;
  if (!ChooseLegacySet(options, run.set, run.error)) return UsageError(run.error);
  long long recordLength = 0;
  if (!RecordLengthOption(options, recordLength, run.error)) return UsageError(run.error);
  if (!LoadInverse(run.set, run.error)) return Fail(run.error);
  Output output;
  Progress progress(KnownSizeOf(InputPaths(options)), ProgressModeOf(options));
  run.output = &output;
  run.progress = &progress;
  run.namesInput = options.positional.size() > 1;
  const bool converted = ForEachInput(options, output, run.error, [&](Input& input) {
    run.inputName = input.Name();
    return recordLength > 0 ? EncodeRecords(run, input, static_cast<size_t>(recordLength)) : EncodeStream(run, input);
  });
  if (!converted) return Fail(run.error);
  return ReportAndCommit(run, Quiet(options));
}

}  // namespace v4conv
