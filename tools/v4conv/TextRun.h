// What the decode and encode runs share: one output, one progress line and
// one chunk buffer for every input, the name of the input being read, and
// the run over the inputs that sets them up.
#ifndef V4CONV_TEXTRUN_H
#define V4CONV_TEXTRUN_H

#include <string>

#include "CommandLine.h"
#include "Commands.h"
#include "Streams.h"

namespace v4conv {

struct TextRun {
  Output* output = nullptr;
  Progress* progress = nullptr;
  ChunkReader* chunks = nullptr;  // one buffer for every input
  std::string inputName;          // of the input being read
  bool namesInput = false;        // several inputs: messages name the one they are about
  std::string error;

  // "offset N", and "of FILE" when there are several inputs.
  std::string At(long long offset) const {
    return "offset " + std::to_string(offset) + (namesInput ? " of " + inputName : "");
  }
};

// Converts every input of options in turn into one output, each by
// convert(input), which starts it anew; then finish() reports and commits
// the output while it still exists. The exit status of the run.
template <typename Convert, typename Finish>
int ConvertEachInput(TextRun& run, const ParsedOptions& options, Convert convert, Finish finish) {
  Output output;
  Progress progress(KnownSizeOf(InputPaths(options)), ProgressModeOf(options));
  ChunkReader chunks(kChunkBytes);
  run.output = &output;
  run.progress = &progress;
  run.chunks = &chunks;
  run.namesInput = options.positional.size() > 1;
  const bool converted = ForEachInput(options, output, run.error, [&](Input& input) {
    run.inputName = input.Name();
    return convert(input);
  });
  if (!converted) return Fail(run.error);
  return finish();
}

}  // namespace v4conv

#endif
