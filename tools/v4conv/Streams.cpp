// Standard or file input; chunked reading; a progress line.
#include "Streams.h"

#include "CommandLine.h"

#include <cerrno>
#include <cstring>

namespace v4conv {

namespace {
// Feeds a conversion from its inputs. ForEachInput opens the paths of InputPaths one at a time and
// hands the open Input to a callback, which can read it through a ChunkReader: Begin first, then
// Next and a consuming call in turn, with start_ and available_ marking the bytes still to
// convert. CheckWholeUnits and KnownSizeOf work from the sizes RegularInputSize reports. Progress
// adds up the bytes given to Advance and rewrites one line on standard error, which Finish ends.
constexpr int64_t kProgressThreshold = 64LL * 1024 * 1024;
}

Input::~Input() {
  if (ownsFile_ && file_) std::fclose(file_);
}

size_t Input::Read(void* buffer, size_t size, std::string& error) {
  const size_t count = std::fread(buffer, 1, size, file_);
  // fread also comes up short at the end of the input; ferror tells a failure from that.
  if (count < size && std::ferror(file_)) error = "cannot read " + name_ + ": " + std::strerror(errno);
  return count;
}

void ChunkReader::Begin(Input& input) {
  input_ = &input;
  start_ = available_ = 0;
  offset_ = 0;
  atEnd_ = false;
}

bool ChunkReader::Next(std::string& error) {
  if (start_ != 0) {
    std::memmove(buffer_.get(), buffer_.get() + start_, available_);
    start_ = 0;
  }
  // Part of a full buffer must have been consumed before: with no room left the read returns 0,
  // which passes for the end. error must be empty on entry, as any text in it counts as a failure.
  const size_t got = input_->Read(buffer_.get() + available_, capacity_ - available_, error);
  if (!error.empty()) return false;
  atEnd_ = got == 0;
  available_ += got;
  return available_ != 0;
}

void ChunkReader::Consume(size_t bytes) {
  start_ += bytes;
  available_ -= bytes;
  offset_ += static_cast<long long>(bytes);
}

void ChunkReader::ConsumeByExchange(size_t bytes, std::unique_ptr<unsigned char[]>& other) {
  // bytes must not exceed available_. With start_ 10, available_ 100 and bytes 90, the 10 bytes at
  // 100 go to the front of other, the 90 at 10 move to 0, and the swap leaves the reader with the
  // 10.
  unsigned char* const rest = buffer_.get() + start_ + bytes;
  std::memcpy(other.get(), rest, available_ - bytes);
  if (start_ != 0) std::memmove(buffer_.get(), buffer_.get() + start_, bytes);
  buffer_.swap(other);
  offset_ += static_cast<long long>(bytes);
  available_ -= bytes;
  start_ = 0;
}

std::vector<std::string> InputPaths(const ParsedOptions& options) {
  if (options.positional.empty()) return {"-"};
  return options.positional;
}

int64_t KnownSizeOf(const std::vector<std::string>& paths) {
  int64_t total = 0;
  for (const std::string& path : paths) {
    long long size, alreadyRead;
    if (!RegularInputSize(path, size, alreadyRead)) return -1;
    total += size;
  }
  return total;
}

std::string LengthNotAMultiple(bool namesInput, const std::string& inputName, long long length,
                               const std::string& unit) {
  return (namesInput ? "the length of " + inputName : std::string("the input length")) + " (" + std::to_string(length) +
         " bytes) is not a multiple of the " + unit;
}

bool CheckWholeUnits(const ParsedOptions& options, long long unitBytes, const std::string& unit, std::string& error) {
  const bool namesInput = options.positional.size() > 1;
  for (const std::string& path : InputPaths(options)) {
    const bool standardInput = path == "-";
    long long length, alreadyRead;
    if (!RegularInputSize(path, length, alreadyRead)) continue;
    // A shell may hand over a file partly read: what is left is the input.
    length -= alreadyRead;
    // With 20 of 100 bytes already read and units of 80, the 80 left pass.
    if (length >= 0 && length % unitBytes != 0) {
      error = LengthNotAMultiple(namesInput, standardInput ? "standard input" : path, length, unit);
      return false;
    }
  }
  return true;
}

bool ForEachInput(const ParsedOptions& options, Output& output, std::string& error,
                  const std::function<bool(Input&)>& convert) {
  const std::vector<std::string> paths = InputPaths(options);
  for (size_t i = 0; i < paths.size(); ++i) {
    Input input;
    if (!input.Open(paths[i], error)) return false;
    if (i == 0 && !output.Open(OptionValue(options, "-o"), error)) return false;
    if (!convert(input)) return false;
  }
  return true;
}

Progress::Mode ProgressModeOf(const ParsedOptions& options) {
  // --progress wins when both flags are given.
  if (options.flags.count("--progress")) return Progress::Mode::kForced;
  return options.flags.count("--quiet") ? Progress::Mode::kOff : Progress::Mode::kAutomatic;
}

bool Quiet(const ParsedOptions& options) { return options.flags.count("--quiet") != 0; }

// An unknown total, -1, is never above the threshold, so a pipe shows progress only when forced.
Progress::Progress(int64_t totalBytes, Mode mode)
    : total_(totalBytes),
      active_(mode == Mode::kForced ||
              (mode == Mode::kAutomatic && totalBytes > kProgressThreshold && StandardErrorIsTerminal())) {}

void Progress::Advance(size_t bytes) {
  if (!active_) return;
  done_ += static_cast<int64_t>(bytes);
  if (total_ <= 0) {
    // Size unknown (a pipe) or nothing to read: what has been read so far.
    const long long mebibytes = static_cast<long long>(done_ >> 20);
    if (mebibytes == lastShown_) return;
    lastShown_ = mebibytes;
    std::fprintf(stderr, "\r%lld MiB read", mebibytes);
    return;
  }
  const long long percent = static_cast<long long>(done_ * 100 / total_);
  // lastShown_ starts at -1, so 0% is printed too.
  if (percent == lastShown_) return;
  lastShown_ = percent;
  // Below 1 MiB the total is rounded up, so 1 byte shows as 1 KiB and not as 0.
  const bool small = total_ < (1 << 20);
  std::fprintf(stderr, "\r%3lld%% of %lld %s", percent > 100 ? 100 : percent,
               static_cast<long long>(small ? (total_ + 1023) >> 10 : total_ >> 20), small ? "KiB" : "MiB");
}

void Progress::Finish() {
  if (active_ && lastShown_ >= 0) std::fprintf(stderr, "\n");
}

}  // namespace v4conv
