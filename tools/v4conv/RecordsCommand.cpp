// v4conv records: host extracts laid out by a COBOL copybook (text in a
// legacy set beside packed, zoned and binary numbers and IBM reals, fixed
// length or behind RDW and BDW length words) to JSON Lines or CSV, and with
// --encode JSON Lines back to records. The records library does the work;
// this reads the inputs in chunks, writes the output and reports.
#include <cstdio>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Commands.h"
#include "LegacySet.h"
#include "Records.h"
#include "Streams.h"

namespace v4conv {

namespace {

// The doubled backslash in the last example prints as one, the shell's line continuation. Unlike
// the reals help, this one ends with the full exit status text, since --strict is taken here.
const char kRecordsHelp[] =
    "Usage: v4conv records --copybook FILE --set SET [--format fixed|rdw|bdw]\n"
    "                      [--to jsonl|csv] [--record-length L] [--encode] [--strict]\n"
    "                      [--quiet] [--progress] [-o OUT] [IN...]\n"
    "\n"
    "Converts records of a host extract laid out by a COBOL copybook to JSON Lines\n"
    "(one object per record) or CSV, and with --encode JSON Lines back to\n"
    "records. Text fields go through the legacy set; packed (COMP-3), zoned\n"
    "(DISPLAY) and binary (COMP) numbers are written exactly, IBM hexadecimal\n"
    "reals (COMP-1, COMP-2) as the shortest decimal that reads back to the same\n"
    "bytes. Reads each IN in turn (default: standard input) and writes to OUT\n"
    "(default: standard output).\n"
    "\n"
    "  --copybook FILE    the record layout: levels 01-49 (66, 77 and 88 skipped),\n"
    "                     PIC X, 9, S, V, G and N, USAGE DISPLAY, COMP, BINARY,\n"
    "                     COMP-4, COMP-5, COMP-3, PACKED-DECIMAL, COMP-1, COMP-2,\n"
    "                     SIGN LEADING|TRAILING [SEPARATE], OCCURS n TIMES and\n"
    "                     OCCURS m TO n TIMES DEPENDING ON, REDEFINES (the first\n"
    "                     definition is converted), FILLER (left out), fixed-form\n"
    "                     columns (7 the indicator, 8-72 the text)\n"
    "  --set SET          the legacy set of the text fields (its number, name or\n"
    "                     alias: 'v4conv sets' lists them)\n"
    "  --format FORMAT    fixed (default: records of the copybook's length, or\n"
    "                     --record-length), rdw (each record behind a 4-byte record\n"
    "                     descriptor word) or bdw (blocks behind block descriptor\n"
    "                     words, each holding RDW records)\n"
    "  --to jsonl|csv     JSON Lines (default) or CSV with a header row\n"
    "  --record-length L  fixed records of L bytes (the copybook's when not given)\n"
    "  --encode           JSON Lines in, records out (--to is not taken)\n"
    "  --strict           a field that cannot be read (a bad digit or sign, a code\n"
    "                     the set cannot convert) is an error, not null\n"
    "  --quiet            no summary and no progress line\n"
    "  --progress         a progress line on standard error for any input\n"
    "  -o OUT             the output file, put in place only when the whole run\n"
    "                     succeeded\n"
    "\n"
    "A field that cannot be read is null (text: its stand-ins, as decode writes\n"
    "them) and counted; the summary names the first by record, field and byte\n"
    "offset. A length word that cannot be, a record cut short, a copybook line it\n"
    "cannot read, or (encoding) a value that does not fit its field is an error\n"
    "naming the record and field. Decoding and encoding again gives back every\n"
    "record that decoded without null, where FILLER holds blanks and signs are\n"
    "the preferred ones (C and D, F for unsigned).\n"
    "\n"
    "Examples:\n"
    "  v4conv records --copybook customer.cpy --set 20 --format rdw customer.rdw\n"
    "  v4conv records --copybook customer.cpy --set 20 --to csv -o c.csv c.dat\n"
    "  v4conv records --encode --copybook customer.cpy --set 20 --format rdw \\\n"
    "                 -o back.rdw customer.jsonl\n"
    "\n"
    V4CONV_EXIT_STATUS_HELP;

// The copybook's text, whole (copybooks are small).
bool ReadCopybook(const std::string& path, std::string& text, std::string& error) {
  // error must be empty on entry: the loop below takes any text in it as a failed read, even when
  // the read went well.
  Input input;
  if (!input.Open(path, error)) return false;
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const size_t read = input.Read(buffer.data(), buffer.size(), error);
    // Looked at before the count, so that a failed read that returns 0 bytes is not taken for the
    // end of the file.
    if (!error.empty()) return false;
    if (read == 0) return true;
    text.append(buffer.data(), read);
    // Tested after each append, so text can pass the limit by at most one buffer of 64 KiB before
    // the reading stops. A file of exactly 16 MiB (16777216 bytes) is still accepted. The limit
    // also ends the reading of an input that has no end.
    if (text.size() > (16u << 20)) {
      error = path + " is larger than 16 MiB: no copybook";
      return false;
    }
  }
}

// An unknown name leaves framing as it was and returns false.
bool FramingNamed(const std::string& name, v4records::Framing& framing) {
  if (name == "fixed") framing = v4records::Framing::Fixed;
  else if (name == "rdw") framing = v4records::Framing::Rdw;
  else if (name == "bdw") framing = v4records::Framing::Bdw;
  else return false;
  return true;
}

// The summary: records, null fields and the first of them, stand-ins.
void Report(const v4records::RecordsCounts& counts, const v4records::RecordsProblem& firstBad, bool encoding) {
  // The line is put together from up to three pieces and ended below. Three records with one null
  // field give "v4conv: 3 records read, 1 field that could not be read written as null". The casts
  // make the arguments match %llu whatever type the counts have.
  std::fprintf(stderr, "v4conv: %llu record%s %s", static_cast<unsigned long long>(counts.records),
               counts.records == 1 ? "" : "s", encoding ? "written" : "read");
  if (counts.nullFields > 0) {
    std::fprintf(stderr, ", %llu field%s that could not be read written as null", 
                 static_cast<unsigned long long>(counts.nullFields), counts.nullFields == 1 ? "" : "s");
  }
  if (counts.substituted > 0) {
    std::fprintf(stderr, ", %llu text field%s with replaced characters",
                 static_cast<unsigned long long>(counts.substituted), counts.substituted == 1 ? "" : "s");
  }
  std::fprintf(stderr, "\n");
  // Status Ok means there is no bad field to name; the encoding run passes such a problem on
  // purpose.
  if (firstBad.status != v4records::RecordsStatus::Ok) std::fprintf(stderr, "v4conv: the first: %s\n", firstBad.message.c_str());
}

}  // namespace

// Settles all options first, then the set, the copybook and the tables, and only then sets up the
// output. The inputs then run through one decoder or encoder, whose text is written after each
// chunk. Mistakes in the options end as usage errors; a copybook or table that cannot be loaded,
// and everything after that, ends through Fail.
int RunRecords(const std::vector<std::string>& arguments) {
  const ParsedOptions options =
      ParseOptions(arguments, {"--copybook", "--set", "--format", "--to", "--record-length", "-o"},
                   {"--encode", "--strict", "--quiet", "--progress"}, kAnyInputs);
  if (!options.error.empty()) return UsageError(options.error + " (see 'v4conv records --help')");
  int status = 0;
  if (HelpOrVersion(options, kRecordsHelp, status)) return status;
  const std::string copybookPath = OptionValue(options, "--copybook", "");
  if (copybookPath.empty()) return UsageError("records needs --copybook FILE (see 'v4conv records --help')");
  if (OptionValue(options, "--set", "").empty()) return UsageError("records needs --set SET");
  const bool encoding = options.flags.count("--encode") != 0;
  const bool strict = options.flags.count("--strict") != 0;
  v4records::Framing framing = v4records::Framing::Fixed;
  if (!FramingNamed(OptionValue(options, "--format", "fixed"), framing))
    return UsageError("--format must be fixed, rdw or bdw");
  const std::string to = OptionValue(options, "--to", "jsonl");
  if (to != "jsonl" && to != "csv") return UsageError("--to must be jsonl or csv");
  // Asks whether --to was given, not what it says: --encode --to jsonl is refused too, although
  // jsonl is the default. A value that is neither jsonl nor csv has already been refused above,
  // with or without --encode.
  if (encoding && options.values.count("--to")) return UsageError("--encode writes records: --to is not taken");
  long long recordLength = 0;
  std::string error;
  if (!RecordLengthOption(options, recordLength, error)) return UsageError(error);

  LegacySet set;
  if (!ChooseLegacySet(options, set, error)) return UsageError(error);
  std::string copybook;
  if (!ReadCopybook(copybookPath, copybook, error)) return Fail(error);
  const v4records::CopybookResult parsed = v4records::ParseCopybook(copybook, copybookPath);
  if (!parsed.ok) return Fail(parsed.message);
  // Loads only the direction this run needs: the inverse table to encode, the forward table to
  // decode.
  if (!(encoding ? LoadInverse(set, error) : LoadForward(set, error))) return Fail(error);
  // Filled after the load above, since it takes the tables from set as they are at this point;
  // filled earlier it would miss the one just loaded.
  v4records::SetTables tables;
  tables.number = set.number;
  tables.forward = set.forwardTable;
  tables.inverse = set.inverseTable;

  Output output;
  Progress progress(KnownSizeOf(InputPaths(options)), ProgressModeOf(options));
  // Holds the text of one Feed or Finish call until write has sent it on.
  std::string out;
  ChunkReader chunks(kChunkBytes);
  // One decoder or encoder for the whole run: the inputs are one extract
  // read one after the other, as iconv reads its inputs.
  std::unique_ptr<v4records::RecordDecoder> decoder;
  // Just one of the two is created, chosen by encoding. Every later use must choose by the same
  // flag, as the other pointer stays null. Both are declared after parsed and tables and so are
  // destroyed before them.
  std::unique_ptr<v4records::RecordEncoder> encoder;
  if (encoding) {
    v4records::EncodeSettings settings;
    settings.framing = framing;
    settings.recordLength = static_cast<size_t>(recordLength);
    settings.strict = strict;
    encoder.reset(new v4records::RecordEncoder(parsed.layout, tables, settings));
  } else {
    v4records::DecodeSettings settings;
    settings.framing = framing;
    settings.recordLength = static_cast<size_t>(recordLength);
    // Only jsonl and csv got past the check of --to, so whatever is not csv here is jsonl.
    settings.to = to == "csv" ? v4records::TextForm::Csv : v4records::TextForm::JsonLines;
    settings.strict = strict;
    decoder.reset(new v4records::RecordDecoder(parsed.layout, tables, settings));
  }
  // True when the step failed, with the message of the decoder or encoder in use copied to error,
  // where ForEachInput's caller and Fail find it. Ok leaves error alone.
  auto failed = [&](v4records::RecordsStatus result) {
    if (result == v4records::RecordsStatus::Ok) return false;
    error = (encoding ? encoder->error() : decoder->error()).message;
    return true;
  };
  // Nothing to write counts as success, which is usual when a chunk completes no record. The text
  // is dropped even when the write failed, because the run ends then; after a good write this
  // keeps it from going out twice.
  auto write = [&]() {
    if (out.empty()) return true;
    const bool written = output.Write(out.data(), out.size(), error);
    out.clear();
    return written;
  };
  const bool converted = ForEachInput(options, output, error, [&](Input& input) {
    chunks.Begin(input);
    while (chunks.Next(error)) {
      // The whole chunk is handed over wherever it happens to cut a record or a JSON line, so the
      // decoder or encoder has to carry the unfinished part to the next call. RunReals differs: it
      // keeps the cut value in the chunk itself.
      const v4records::RecordsStatus result =
          encoding ? encoder->Feed(reinterpret_cast<const char*>(chunks.data()), chunks.size(), out)
                   : decoder->Feed(chunks.data(), chunks.size(), out);
      // The order matters: after a failed Feed, write is not reached, and what that call left in
      // out does not go to the output.
      if (failed(result) || !write()) return false;
      // Counted before Consume, which takes these bytes off the chunk.
      progress.Advance(chunks.size());
      chunks.Consume(chunks.size());
    }
    // An empty error means that the input simply ended; a failed read ends the loop as well but
    // leaves its message.
    return error.empty();
  });
  if (!converted) return Fail(error);
  // Called once after the last input and not after each, since a record may begin in one input and
  // end in the next. Finish can still fail and can still add text, so both its status and a last
  // write come before the commit.
  if (failed(encoding ? encoder->Finish(out) : decoder->Finish(out)) || !write()) return Fail(error);
  progress.Finish();
  if (!output.Commit(error)) return Fail(error);
  // Reached only with the output in place, so the counts describe a finished run.
  if (!Quiet(options)) {
    // Stands for "no bad field" when encoding, so that Report prints the count line alone.
    static const v4records::RecordsProblem kNone;
    Report(encoding ? encoder->counts() : decoder->counts(), encoding ? kNone : decoder->firstBadField(), encoding);
  }
  return kExitSuccess;
}

}  // namespace v4conv
