// v4conv decode: legacy bytes to UTF-8 or session text, as one text whose 0
// bytes separate sub-strings, or as fixed-length records written as lines.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Commands.h"
#include "LegacySet.h"
#include "LegacyText.h"
#include "Streams.h"
#include "ZETFoundation.h"
#include "ZETHostControl.h"
#include "ZETV4CSInstance.h"

namespace v4conv {

namespace {

const char kDecodeHelp[] =
    "usage: v4conv decode (--set N | --file NAME) [--record-length L] [--to utf-8|session] [-o OUT] [IN]\n"
    "\n"
    "Converts legacy text read from IN (default: standard input) and writes it to\n"
    "OUT (default: standard output) as UTF-8 (default) or as session text, the\n"
    "8-bit text of the locale's ANSI code page.\n"
    "\n"
    "  --set N            the legacy character set by number ('v4conv sets')\n"
    "  --file NAME        the legacy text by its table file, e.g. CPIA932\n"
    "  --record-length L  the input is fixed-length records of L bytes; each is\n"
    "                     converted as one character field and written as one\n"
    "                     line, without its trailing blanks\n"
    "  --to utf-8|session the output encoding\n"
    "\n"
    "Without --record-length the input is one text whose 0 bytes separate\n"
    "sub-strings; the 0 bytes are kept. The generic PV sets 1 and 2 follow the\n"
    "configured national code page; a double-byte set by number gets its\n"
    "single-byte partner.\n";

constexpr size_t kChunkBytes = 1 << 20;

struct DecodeRun {
  LegacySet set;
  bool toSession = false;
  Output* output = nullptr;
  std::string error;
};

// UCS-2 units to the chosen output encoding.
std::string Encoded(const DecodeRun& run, const ZETUnicodeString& text) {
  if (run.toSession) return text.ConvertToChar();
  const unsigned short* units = text.ConvertToUCChar();
  return zethost::Ucs2ToUtf8(std::u16string(units, units + text.GetLengthInChar()));
}

// One sub-string (no 0 bytes) at offset, converted; false with an error
// naming the offset of the first byte that does not convert.
bool DecodeSubString(DecodeRun& run, const unsigned char* bytes, size_t size, bool shiftedOut, long long offset,
                     std::string& out) {
  std::string text;
  text.reserve(size + 2);
  if (shiftedOut) text += '\x0E';
  text.append(reinterpret_cast<const char*>(bytes), size);
  ZETUnicodeString result;
  if (!ZETV4CSInstance::ConvertV4TextToUnicodeText(run.set.file.c_str(), text.c_str(), result)) {
    const size_t bad = FirstUnconvertibleByte(run.set, bytes, size, shiftedOut);
    run.error = "the byte at offset " + std::to_string(offset + static_cast<long long>(bad < size ? bad : 0)) +
                " does not convert in " + run.set.Describe();
    return false;
  }
  out += Encoded(run, result);
  return true;
}

// Text whose 0 bytes separate sub-strings, each 0 byte written as separator;
// the first sub-string starts in double-byte state when shiftedOut.
bool DecodeSubStrings(DecodeRun& run, const unsigned char* bytes, size_t size, bool shiftedOut, long long offset,
                      char separator, std::string& out) {
  size_t start = 0;
  while (start < size) {
    size_t end = start;
    while (end < size && bytes[end] != 0) ++end;
    if (end > start &&
        !DecodeSubString(run, bytes + start, end - start, shiftedOut, offset + static_cast<long long>(start), out))
      return false;
    if (end < size) {
      out += separator;
      shiftedOut = false;  // shift state starts anew with every sub-string
      ++end;
    }
    start = end;
  }
  return true;
}

int DecodeStream(DecodeRun& run, Input& input) {
  Progress progress(input.KnownSize());
  ChunkReader chunks(input, kChunkBytes);
  bool shiftedOut = false;
  std::string out;
  while (chunks.Next(run.error)) {
    const ChunkCut cut = chunks.atEnd() ? ChunkCut{chunks.size(), false}
                                        : FindChunkCut(run.set, chunks.data(), chunks.size(), shiftedOut);
    out.clear();
    if (!DecodeSubStrings(run, chunks.data(), cut.length, shiftedOut, chunks.offset(), '\0', out)) return Fail(run.error);
    shiftedOut = cut.endsShiftedOut;
    if (!run.output->Write(out.data(), out.size(), run.error)) return Fail(run.error);
    progress.Advance(cut.length);
    chunks.Consume(cut.length);
  }
  if (!run.error.empty()) return Fail(run.error);
  progress.Finish();
  if (!run.output->Commit(run.error)) return Fail(run.error);
  return 0;
}

int DecodeRecords(DecodeRun& run, Input& input, size_t recordLength) {
  if (run.toSession && run.set.number == 0) return Fail("--to session with --record-length needs --set N");
  Progress progress(input.KnownSize());
  const size_t perChunk = recordLength >= kChunkBytes ? 1 : kChunkBytes / recordLength;
  std::vector<unsigned char> buffer(perChunk * recordLength);
  std::vector<char> field(recordLength + 1);
  std::vector<char> converted(recordLength + 1);
  long long offset = 0;
  std::string out;
  for (;;) {
    const size_t got = input.Read(buffer.data(), buffer.size(), run.error);
    if (!run.error.empty()) return Fail(run.error);
    if (got % recordLength != 0) {
      return Fail("the input length (" + std::to_string(offset + static_cast<long long>(got)) +
                  " bytes) is not a multiple of the record length " + std::to_string(recordLength));
    }
    out.clear();
    for (size_t at = 0; at < got; at += recordLength) {
      const unsigned char* record = buffer.data() + at;
      std::string line;
      if (run.toSession) {
        // The library's own field conversion, as legacy model code uses it.
        std::memcpy(field.data(), record, recordLength);
        field[recordLength] = 0;
        char* target = converted.data();
        const int length = static_cast<int>(recordLength);
        if (!ZETV4CSInstance::ConvertV4TextToV5Text(run.set.number, field.data(), length, target, length)) {
          const size_t bad = FirstUnconvertibleByte(run.set, record, recordLength, false);
          return Fail("the record at offset " + std::to_string(offset + static_cast<long long>(at)) +
                      " does not convert in " + run.set.Describe() +
                      (bad < recordLength ? " (byte at offset " + std::to_string(offset + static_cast<long long>(at + bad)) + ")" : ""));
        }
        line.assign(converted.data(), recordLength);
      } else if (!DecodeSubStrings(run, record, recordLength, false, offset + static_cast<long long>(at),
                                   ' ',  // a 0 byte in a field stands for a blank
                                   line)) {
        return Fail(run.error);
      }
      while (!line.empty() && line.back() == ' ') line.pop_back();
      out += line;
      out += '\n';
    }
    if (!run.output->Write(out.data(), out.size(), run.error)) return Fail(run.error);
    progress.Advance(got);
    offset += static_cast<long long>(got);
    if (got < buffer.size()) break;
  }
  progress.Finish();
  if (!run.output->Commit(run.error)) return Fail(run.error);
  return 0;
}

}  // namespace

int RunDecode(const std::vector<std::string>& arguments) {
  const ParsedOptions options =
      ParseOptions(arguments, {"--set", "--file", "--record-length", "--to", "-o"}, {"--help"});
  if (!options.error.empty()) return Fail(options.error + " (see 'v4conv decode --help')");
  if (options.flags.count("--help")) {
    std::fputs(kDecodeHelp, stdout);
    return 0;
  }
  DecodeRun run;
  if (!ChooseLegacySet(options, run.set, run.error)) return Fail(run.error);
  const auto to = options.values.find("--to");
  if (to != options.values.end()) {
    if (to->second == "session") {
      run.toSession = true;
    } else if (to->second != "utf-8" && to->second != "UTF-8" && to->second != "utf8") {
      return Fail("--to must be 'utf-8' or 'session'");
    }
  }
  long long recordLength = 0;
  if (!RecordLengthOption(options, recordLength, run.error)) return Fail(run.error);
  if (!LoadForward(run.set, run.error)) return Fail(run.error);
  Input input;
  Output output;
  if (!OpenStreams(options, input, output, run.error)) return Fail(run.error);
  run.output = &output;
  return recordLength > 0 ? DecodeRecords(run, input, static_cast<size_t>(recordLength)) : DecodeStream(run, input);
}

}  // namespace v4conv
