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
#include "RecordOutput.h"
#include "Streams.h"
#include "ZETFoundation.h"
#include "ZETUtf8.h"
#include "ZETV4CSInstance.h"
#include "engine/ZETV4CSCodec.h"

namespace v4conv {

namespace {

const char kDecodeHelp[] =
    "usage: v4conv decode (--set SET | --file NAME) [--record-length L] [--to utf-8|session] [-o OUT] [IN]\n"
    "\n"
    "Converts legacy text read from IN (default: standard input) and writes it to\n"
    "OUT (default: standard output) as UTF-8 (default) or as session text, the\n"
    "8-bit text of the locale's ANSI code page.\n"
    "\n"
    "  --set SET          the legacy character set, by number, name or alias\n"
    "                     (IBM037, IBM930, Shift_JIS, EUC-KR, ...: 'v4conv sets')\n"
    "  --file NAME        the legacy text by its table file, e.g. CPIA932\n"
    "  --record-length L  the input is fixed-length records of L bytes (1 to\n"
    "                     1073741824; with --to session at most 1048576); each\n"
    "                     is converted as one character field and written as\n"
    "                     one line, without its trailing blanks\n"
    "  --to utf-8|session the output encoding\n"
    "\n"
    "Without --record-length the input is one text whose 0 bytes separate\n"
    "sub-strings; the 0 bytes are kept. The generic PV sets 1 and 2 follow the\n"
    "configured national code page; a double-byte set by number gets its\n"
    "single-byte partner.\n";

// The library converts a field to session text whole: records up to a
// chunk, so that a record always fits the chunk buffer.
constexpr size_t kMaxSessionRecord = kChunkBytes;

struct DecodeRun {
  LegacySet set;
  bool toSession = false;
  Output* output = nullptr;
  std::string error;
  // Sized for the longest sub-string converted at once, a chunk, and reused.
  std::vector<unsigned short> units;
  std::vector<unsigned char> utf8;
};

// The conversion of one sub-string (no 0 bytes) into run.units; false with
// failedAt set when a byte does not convert.
bool DecodeUnits(DecodeRun& run, const unsigned char* bytes, size_t size, bool shiftedOut,
                 zetv4::DecodeOutcome& outcome) {
  if (run.units.size() < size) run.units.resize(size);
  return zetv4::DecodeLegacyText(run.set.decoder, bytes, size, run.units.data(), outcome, shiftedOut);
}

// The units of run.units[0, count) appended in the chosen output encoding.
bool AppendEncoded(DecodeRun& run, size_t count, std::string& out) {
  if (run.toSession) {
    ZETUnicodeString text;
    if (!text.BuildFromUCChar(run.units.data(), static_cast<int>(count))) {
      run.error = "cannot make session text of " + std::to_string(count) + " characters";
      return false;
    }
    out += text.ConvertToChar();
    return true;
  }
  if (run.utf8.size() < zethost::utf8::MaxUtf8Bytes(count)) run.utf8.resize(zethost::utf8::MaxUtf8Bytes(count));
  // A table may map a code to a surrogate, which is no character: U+FFFD.
  const zethost::utf8::Result written =
      zethost::utf8::FromUcs2(run.units.data(), count, run.utf8.data(), zethost::utf8::Mode::kReplace);
  out.append(reinterpret_cast<const char*>(run.utf8.data()), written.written);
  return true;
}

// One sub-string (no 0 bytes) at offset, converted; false with an error
// naming the offset of the first byte that does not convert. shiftedOut
// says in which state it starts, and then in which it ends.
bool DecodeSubString(DecodeRun& run, const unsigned char* bytes, size_t size, bool& shiftedOut, long long offset,
                     std::string& out) {
  zetv4::DecodeOutcome outcome;
  if (!DecodeUnits(run, bytes, size, shiftedOut, outcome)) {
    run.error = "the byte at offset " + std::to_string(offset + static_cast<long long>(outcome.failedAt)) +
                " does not convert in " + run.set.Describe();
    return false;
  }
  shiftedOut = outcome.shiftedOut;
  return AppendEncoded(run, outcome.units, out);
}

// Text whose 0 bytes separate sub-strings, each 0 byte written as separator.
// shiftedOut says whether the first sub-string starts in double-byte state,
// and then whether the text ends in it.
bool DecodeSubStrings(DecodeRun& run, const unsigned char* bytes, size_t size, bool& shiftedOut, long long offset,
                      char separator, std::string& out) {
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

int DecodeStream(DecodeRun& run, Input& input) {
  Progress progress(input.KnownSize());
  ChunkReader chunks(input, kChunkBytes);
  bool shiftedOut = false;
  std::string out;
  while (chunks.Next(run.error)) {
    const size_t cut = chunks.atEnd() ? chunks.size() : FindChunkCut(run.set, chunks.data(), chunks.size(), shiftedOut);
    out.clear();
    if (!DecodeSubStrings(run, chunks.data(), cut, shiftedOut, chunks.offset(), '\0', out)) return Fail(run.error);
    if (!run.output->Write(out.data(), out.size(), run.error)) return Fail(run.error);
    progress.Advance(cut);
    chunks.Consume(cut);
  }
  if (!run.error.empty()) return Fail(run.error);
  progress.Finish();
  if (!run.output->Commit(run.error)) return Fail(run.error);
  return 0;
}

// One record through the library's own field conversion, as legacy model
// code uses it; records are at most kMaxSessionRecord bytes here.
bool RecordToSession(DecodeRun& run, const unsigned char* record, size_t recordLength, long long offset,
                     std::vector<char>& field, std::vector<char>& converted) {
  std::memcpy(field.data(), record, recordLength);
  field[recordLength] = 0;
  char* target = converted.data();
  const int length = static_cast<int>(recordLength);
  if (ZETV4CSInstance::ConvertV4TextToV5Text(run.set.number, field.data(), length, target, length)) return true;
  run.error = "the record at offset " + std::to_string(offset) + " does not convert in " + run.set.Describe();
  // Which byte: the record's sub-strings through the set's own codec.
  for (size_t start = 0; start < recordLength;) {
    const void* zero = std::memchr(record + start, 0, recordLength - start);
    const size_t end = zero ? static_cast<size_t>(static_cast<const unsigned char*>(zero) - record) : recordLength;
    zetv4::DecodeOutcome outcome;
    if (end > start && !DecodeUnits(run, record + start, end - start, false, outcome)) {
      run.error += " (byte at offset " + std::to_string(offset + static_cast<long long>(start + outcome.failedAt)) + ")";
      break;
    }
    start = end + 1;
  }
  return false;
}

int FailRecordLength(long long inputLength, size_t recordLength) {
  return Fail("the input length (" + std::to_string(inputLength) + " bytes) is not a multiple of the record length " +
              std::to_string(recordLength));
}

// Records are read through one chunk buffer. A record longer than a chunk
// is converted in parts cut where no character or shift state is split, so
// memory does not grow with the record length.
int DecodeRecords(DecodeRun& run, Input& input, size_t recordLength) {
  Progress progress(input.KnownSize());
  ChunkReader chunks(input, kChunkBytes);
  RecordLines lines(*run.output);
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
          if (!RecordToSession(run, chunks.data(), recordLength, offset, field, converted)) return Fail(run.error);
          text.assign(converted.data(), recordLength);
        } else if (!DecodeSubStrings(run, chunks.data(), left, shiftedOut, offset, ' ',  // a 0 byte stands for a blank
                                     text)) {
          return Fail(run.error);
        }
        if (!lines.Append(text.data(), text.size(), run.error) || !lines.EndRecord(run.error)) return Fail(run.error);
        progress.Advance(left);
        chunks.Consume(left);
        left = recordLength;
        shiftedOut = false;
        continue;
      }
      if (chunks.atEnd()) {
        if (chunks.size() == 0) break;
        return FailRecordLength(offset + static_cast<long long>(chunks.size()), recordLength);
      }
      if (chunks.size() < chunks.capacity()) break;  // read the rest of the record first
      const size_t cut = FindChunkCut(run.set, chunks.data(), chunks.size(), shiftedOut);
      if (!DecodeSubStrings(run, chunks.data(), cut, shiftedOut, offset, ' ', text) ||
          !lines.Append(text.data(), text.size(), run.error)) {
        return Fail(run.error);
      }
      left -= cut;
      progress.Advance(cut);
      chunks.Consume(cut);
      break;
    }
  }
  if (!run.error.empty()) return Fail(run.error);
  if (left != recordLength) return FailRecordLength(chunks.offset(), recordLength);
  progress.Finish();
  if (!lines.Flush(run.error) || !run.output->Commit(run.error)) return Fail(run.error);
  return 0;
}

}  // namespace

int RunDecode(const std::vector<std::string>& arguments) {
  const ParsedOptions options =
      ParseOptions(arguments, {"--set", "--file", "--record-length", "--to", "-o"}, {}, 1);
  if (!options.error.empty()) return UsageError(options.error + " (see 'v4conv decode --help')");
  int status = 0;
  if (HelpOrVersion(options, kDecodeHelp, status)) return status;
  DecodeRun run;
  if (!ChooseLegacySet(options, run.set, run.error)) return UsageError(run.error);
  const auto to = options.values.find("--to");
  if (to != options.values.end()) {
    if (to->second == "session") {
      run.toSession = true;
    } else if (to->second != "utf-8" && to->second != "UTF-8" && to->second != "utf8") {
      return UsageError("--to must be 'utf-8' or 'session'");
    }
  }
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
  Input input;
  Output output;
  if (!OpenStreams(options, input, output, run.error)) return Fail(run.error);
  run.output = &output;
  return recordLength > 0 ? DecodeRecords(run, input, static_cast<size_t>(recordLength)) : DecodeStream(run, input);
}

}  // namespace v4conv
