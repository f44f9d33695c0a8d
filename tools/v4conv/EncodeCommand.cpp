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
#include "Streams.h"
#include "UnicodeText.h"
#include "Utf8.h"
#include "engine/ZETV4CSInstanceAccess.h"
#include "engine/ZETV4CSLegacyRuns.h"

namespace v4conv {

namespace {

const char kEncodeHelp[] =
    "usage: v4conv encode --set N [--record-length L] [-o OUT] [IN]\n"
    "\n"
    "Converts UTF-8 read from IN (default: standard input) to legacy text in set N\n"
    "and writes it to OUT (default: standard output). Characters the set cannot\n"
    "hold become its code for LOW LINE (FULLWIDTH LOW LINE among double-byte\n"
    "characters); their count goes to standard error. Text in an EBCDIC\n"
    "double-byte set gets shift-out and shift-in bytes around its double-byte\n"
    "characters.\n"
    "\n"
    "  --record-length L  each input line becomes one record of L bytes, padded\n"
    "                     with the set's blank (0x40 in EBCDIC sets, else 0x20);\n"
    "                     a line that does not fit is an error\n"
    "\n"
    "Without --record-length the input is one text; its 0 bytes separate\n"
    "sub-strings and are kept.\n";

constexpr size_t kChunkBytes = 1 << 20;
constexpr char kShiftOut = '\x0E', kShiftIn = '\x0F';

struct EncodeRun {
  LegacySet set;
  long long replaced = 0;
  std::string error;
};

// One run of characters of one width through the library's engine.
bool EncodeWidthRun(EncodeRun& run, const char16_t* units, size_t count, std::string& out) {
  ZETV4CSInstanceAccess::TransTableInvers() = const_cast<unsigned char*>(run.set.inverse);
  ZETV4CSInstanceAccess::V4CSSRCNByteMax() = run.set.type;
  ZETV4CSInstanceAccess::V4CSSRCBaseCoding() = run.set.base;
  ZETV4CSInstanceAccess::NODBCS() = 0;
  char* bytes = nullptr;
  int length = 0, width = 0;
  const int ok = ZETV4CSInstanceAccess::UCS2toV4CS(reinterpret_cast<const unsigned short*>(units),
                                                    static_cast<int>(count), bytes, length, width);
  if (ok && length > 0) {
    const bool shifted = run.set.IsShifted() && width == 2;
    if (shifted) out += kShiftOut;
    out.append(bytes, static_cast<size_t>(length));
    if (shifted) out += kShiftIn;
  }
  delete[] bytes;
  if (!ok) {
    run.error = run.set.Describe() + " has no code for LOW LINE (or FULLWIDTH LOW LINE) to stand for characters it cannot hold";
  }
  return ok != 0;
}

// A sub-string (no 0 units): cut into runs of one width as the library cuts
// a field, each unmappable character going with the run it stands in.
bool EncodeUnits(EncodeRun& run, const std::u16string& units, std::string& out) {
  if (units.size() > static_cast<size_t>(INT_MAX / 2)) {
    run.error = "a text of " + std::to_string(units.size()) + " characters without a 0 byte is too long to encode";
    return false;
  }
  for (char16_t unit : units) {
    if (!run.set.Holds(unit)) ++run.replaced;
  }
  const unsigned short* text = reinterpret_cast<const unsigned short*>(units.data());
  const int count = static_cast<int>(units.size());
  for (int start = 0; start < count;) {
    const int end = EndOfWidthRun(run.set.inverse, text, start, count);
    if (!EncodeWidthRun(run, units.data() + start, static_cast<size_t>(end - start), out)) return false;
    start = end;
  }
  return true;
}

// UTF-8 bytes with 0 bytes between sub-strings.
bool EncodeText(EncodeRun& run, const unsigned char* bytes, size_t size, long long offset, std::string& out) {
  size_t start = 0;
  while (start <= size) {
    size_t end = start;
    while (end < size && bytes[end] != 0) ++end;
    std::u16string units;
    const size_t decoded = DecodeUtf8(bytes + start, end - start, units);
    if (decoded != end - start) {
      run.error = "the input is not UTF-8 at byte offset " + std::to_string(offset + static_cast<long long>(start + decoded));
      return false;
    }
    if (!EncodeUnits(run, units, out)) return false;
    if (end == size) break;
    out += '\0';
    start = end + 1;
  }
  return true;
}

int ReportAndCommit(EncodeRun& run, Output& output) {
  if (!output.Commit(run.error)) return Fail(run.error);
  if (run.replaced != 0) {
    std::fprintf(stderr, "v4conv: %lld character%s not in %s replaced\n", run.replaced, run.replaced == 1 ? "" : "s",
                 run.set.Describe().c_str());
  }
  return 0;
}

int EncodeStream(EncodeRun& run, Input& input, Output& output) {
  Progress progress(input.KnownSize());
  ChunkReader chunks(input, kChunkBytes);
  bool continuesShiftedRun = false;  // the last cut lay inside a run between shift-out and shift-in
  std::string out;
  while (chunks.Next(run.error)) {
    const Utf8Cut cut = chunks.atEnd() ? Utf8Cut{chunks.size(), false} : FindUtf8ChunkCut(run.set, chunks.data(), chunks.size());
    out.clear();
    if (!EncodeText(run, chunks.data(), cut.length, chunks.offset(), out)) return Fail(run.error);
    // One run cut in two keeps one shift-out and one shift-in.
    size_t from = 0, to = out.size();
    if (continuesShiftedRun && to > 0 && out[0] == kShiftOut) from = 1;
    if (cut.insideShiftedRun && to > from && out[to - 1] == kShiftIn) --to;
    if (!output.Write(out.data() + from, to - from, run.error)) return Fail(run.error);
    continuesShiftedRun = cut.insideShiftedRun;
    progress.Advance(cut.length);
    chunks.Consume(cut.length);
  }
  if (!run.error.empty()) return Fail(run.error);
  progress.Finish();
  return ReportAndCommit(run, output);
}

int EncodeRecords(EncodeRun& run, Input& input, Output& output, size_t recordLength) {
  Progress progress(input.KnownSize());
  std::vector<unsigned char> buffer(kChunkBytes);
  std::string line;
  long long lineNumber = 0, offset = 0;
  std::string record, out;
  auto finishLine = [&]() {
    ++lineNumber;
    const size_t lineBytes = line.size() + 1;  // with its line end, before a CR is taken off
    if (!line.empty() && line.back() == '\r') line.pop_back();
    record.clear();
    if (!EncodeText(run, reinterpret_cast<const unsigned char*>(line.data()), line.size(), offset, record)) return false;
    if (record.size() > recordLength) {
      run.error = "line " + std::to_string(lineNumber) + " needs " + std::to_string(record.size()) +
                  " bytes in " + run.set.Describe() + ", more than the record length " + std::to_string(recordLength);
      return false;
    }
    record.append(recordLength - record.size(), static_cast<char>(run.set.Blank()));
    out += record;
    offset += static_cast<long long>(lineBytes);
    line.clear();
    return true;
  };
  for (;;) {
    const size_t got = input.Read(buffer.data(), buffer.size(), run.error);
    if (!run.error.empty()) return Fail(run.error);
    out.clear();
    for (size_t i = 0; i < got; ++i) {
      if (buffer[i] == '\n') {
        if (!finishLine()) return Fail(run.error);
      } else {
        line += static_cast<char>(buffer[i]);
        if (line.size() > 4 * recordLength + 8) {
          run.error = "line " + std::to_string(lineNumber + 1) + " is longer than any record of " +
                      std::to_string(recordLength) + " bytes can hold";
          return Fail(run.error);
        }
      }
    }
    if (got == 0 && !line.empty() && !finishLine()) return Fail(run.error);
    if (!output.Write(out.data(), out.size(), run.error)) return Fail(run.error);
    progress.Advance(got);
    if (got == 0) break;
  }
  progress.Finish();
  return ReportAndCommit(run, output);
}

}  // namespace

int RunEncode(const std::vector<std::string>& arguments) {
  const ParsedOptions options = ParseOptions(arguments, {"--set", "--record-length", "-o"}, {"--help"});
  if (!options.error.empty()) return Fail(options.error + " (see 'v4conv encode --help')");
  if (options.flags.count("--help")) {
    std::fputs(kEncodeHelp, stdout);
    return 0;
  }
  if (!options.values.count("--set")) return Fail("give the set to write with --set N ('v4conv sets' lists them)");
  EncodeRun run;
  if (!ChooseLegacySet(options, run.set, run.error)) return Fail(run.error);
  long long recordLength = 0;
  if (!RecordLengthOption(options, recordLength, run.error)) return Fail(run.error);
  if (!LoadInverse(run.set, run.error)) return Fail(run.error);
  Input input;
  Output output;
  if (!OpenStreams(options, input, output, run.error)) return Fail(run.error);
  return recordLength > 0 ? EncodeRecords(run, input, output, static_cast<size_t>(recordLength))
                          : EncodeStream(run, input, output);
}

}  // namespace v4conv
