// v4conv reals: binary arrays of reals between IBM hexadecimal floating point
// and IEEE 754, in either byte order, with a summary of the status codes.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "CommandLine.h"
#include "Commands.h"
#include "Streams.h"
#include "RealArrays.h"

namespace v4conv {

namespace {

// Ends with the exit status text without strict, because reals takes no --strict option.
const char kRealsHelp[] =
    "Usage: v4conv reals --from ibm|ieee --to ieee|ibm --width 4|8 [--order ORDER]\n"
    "                    [--out-order ORDER] [--quiet] [--progress] [-o OUT] [IN...]\n"
    "\n"
    "Converts binary arrays of 4- or 8-byte reals between IBM System/370\n"
    "hexadecimal floating point and IEEE 754. Reads each IN in turn (default:\n"
    "standard input; - is standard input) in the given byte order (default: big)\n"
    "and writes the values one after the other to OUT (default: standard output)\n"
    "in the output byte order (default: the input's). A summary of the values\n"
    "that needed attention goes to standard error.\n"
    "\n"
    "  --from, --to          the formats, ibm and ieee one way or the other\n"
    "  --width 4|8           bytes per value\n"
    "  --order ORDER         the byte order of the input: big, little or native\n"
    "                        (the host's, little on x86-64)\n"
    "  --out-order ORDER     the byte order of the output, the same choices; with\n"
    "                        --from ibm --to ieee --out-order native, big-endian\n"
    "                        IBM reals read into host IEEE reals in one step\n"
    "  --quiet               no summary and no progress line\n"
    "  --progress            a progress line on standard error for any input\n"
    "  -o OUT                the output file, put in place only when the whole\n"
    "                        run succeeded\n"
    "\n"
    "Values the target format cannot hold are replaced as the library's\n"
    "converters replace them (an overflow by the largest value, an underflow by\n"
    "zero) and counted by status in the summary; they do not fail the run. An\n"
    "input whose length is not a multiple of the width is an error.\n"
    "\n"
    "Examples:\n"
    "  v4conv reals --from ibm --to ieee --width 4 -o traces.ieee traces.ibm\n"
    "  v4conv reals --from ibm --to ieee --width 4 --out-order native a.ibm > a.f32\n"
    "  v4conv reals --from ieee --to ibm --width 8 --order little in.f64 > out.ibm\n"
    "\n"
    V4CONV_EXIT_STATUS_HELP_WITHOUT_STRICT;

// Status codes of the real conversions, in code order.
const char* const kStatusNames[kRealStatusCount] = {
    "converted",                           // 0
    "IEEE infinity",                       // 1
    "IEEE NaN",                            // 2
    "IEEE denormal input",                 // 3
    "IBM value not normalised",            // 4
    "underflow, replaced by zero",         // 5
    "IEEE denormal result",                // 6
    "overflow, replaced by largest value", // 7
    "not normalised and underflowing, replaced by zero",  // 8
};

// big, little, or native (the host's order); false for another name.
bool ByteOrderNamed(const std::string& name, bool& bigEndian) {
  // An unknown name returns before bigEndian is touched, so the caller's value stays as it was.
  if (name != "big" && name != "little" && name != "native") return false;
  // On a little-endian host, the only kind RealArrays.cpp compiles for, native gives false here,
  // the same as little.
  bigEndian = name == "big" || (name == "native" && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__);
  return true;
}

}  // namespace

// Checks every option before any input is converted, then converts each chunk in its own buffer
// and writes it from there. Each failure returns before Commit, so the output is put in place only
// after the last input went through.
int RunReals(const std::vector<std::string>& arguments) {
  const ParsedOptions options =
      ParseOptions(arguments, {"--from", "--to", "--width", "--order", "--out-order", "-o"}, {"--quiet", "--progress"}, kAnyInputs);
  if (!options.error.empty()) return UsageError(options.error + " (see 'v4conv reals --help')");
  int status = 0;
  if (HelpOrVersion(options, kRealsHelp, status)) return status;
  auto value = [&](const char* name, const char* fallback) { return OptionValue(options, name, fallback); };
  const std::string from = value("--from", ""), to = value("--to", ""), width = value("--width", "");
  // order has to come first: the declarators are initialised from left to right, and outOrder
  // takes order as its fallback. With --order little alone both are little; with --out-order
  // native alone the input stays big.
  const std::string order = value("--order", "big"), outOrder = value("--out-order", order.c_str());
  RealArrayFormat format{};
  if (from == "ibm" && to == "ieee") {
    format.ibmToIeee = true;
  } else if (from == "ieee" && to == "ibm") {
    format.ibmToIeee = false;
  } else {
    return UsageError("--from and --to must be 'ibm' and 'ieee' or 'ieee' and 'ibm' (see 'v4conv reals --help')");
  }
  // ConvertRealArray takes every width other than 4 as 8, so this test is what keeps another width
  // from being read as 8-byte values.
  if (width != "4" && width != "8") return UsageError("--width must be 4 or 8");
  if (!ByteOrderNamed(order, format.bigEndian)) return UsageError("--order must be big, little or native");
  if (!ByteOrderNamed(outOrder, format.outBigEndian)) return UsageError("--out-order must be big, little or native");
  format.width = width == "4" ? 4 : 8;
  const int bytesPerValue = format.width;

  std::string error;
  const std::string unit = "real width " + std::to_string(bytesPerValue);
  // Asked before the output and the progress line are set up. The loop below still checks the end
  // of each input itself.
  if (!CheckWholeUnits(options, bytesPerValue, unit, error)) return Fail(error);
  Output output;
  Progress progress(KnownSizeOf(InputPaths(options)), ProgressModeOf(options));
  const bool namesInput = options.positional.size() > 1;
  // Starts at zero and is added to by every chunk of every input, so the summary covers the whole
  // run.
  RealStatusCounts counts{};
  ChunkReader chunks(kChunkBytes);
  const bool converted = ForEachInput(options, output, error, [&](Input& input) {
    chunks.Begin(input);
    while (chunks.Next(error)) {
      // A chunk may end inside a value. With width 4 and 10 bytes held, whole is 8: two values are
      // converted and written, and the last 2 bytes wait for the bytes that follow.
      const size_t whole = chunks.size() - chunks.size() % bytesPerValue;
      // Fewer bytes than one value are an error only at the end of the input; before that the loop
      // reads on. The offset of the chunk plus the bytes left in it gives the input's length for
      // the message.
      if (whole == 0 && chunks.atEnd()) {
        error = LengthNotAMultiple(namesInput, input.Name(),
                                   chunks.offset() + static_cast<long long>(chunks.size()), unit);
        return false;
      }
      // The results overwrite the input bytes in the chunk, so each value must pass here once
      // only: the same whole bytes are written off the front before the next read.
      ConvertRealArray(format, chunks.data(), whole / static_cast<size_t>(bytesPerValue), counts);
      if (!output.WriteFront(chunks, whole, error)) return false;
      progress.Advance(whole);
    }
    // The loop ends both at the end of the input and on a failed read; only the error text tells
    // the two apart.
    return error.empty();
  });
  if (!converted) return Fail(error);
  progress.Finish();
  // The summary follows the commit, so it is not printed for an output that could not be put in
  // place.
  if (!output.Commit(error)) return Fail(error);
  if (Quiet(options)) return kExitSuccess;

  long long total = 0;
  // The total takes in every status, replaced values too. With 98 values of status 0 and 2 of
  // status 7, the summary says 100 values converted, then 2 under overflow.
  for (long long c : counts) total += c;
  std::fprintf(stderr, "%lld value%s converted\n", total, total == 1 ? "" : "s");
  // Starts at 1 because status 0 needs no attention; statuses that did not occur are left out.
  for (int status = 1; status < kRealStatusCount; ++status) {
    if (counts[status] != 0) std::fprintf(stderr, "  %lld %s (status %d)\n", counts[status], kStatusNames[status], status);
  }
  return 0;
}

}  // namespace v4conv
