// Standard or file input; chunked reading; a progress line.
#include "Streams.h"

#include "CommandLine.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace v4conv {

namespace {
constexpr int64_t kProgressThreshold = 64LL * 1024 * 1024;
}

bool Input::Open(const std::string& path, std::string& error) {
  if (path.empty() || path == "-") {
    file_ = stdin;
    name_ = "standard input";
  } else {
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) {
      error = "cannot open " + path + ": " + std::strerror(errno);
      return false;
    }
    ownsFile_ = true;
    name_ = path;
  }
  struct stat info;
  if (fstat(fileno(file_), &info) == 0 && S_ISREG(info.st_mode)) knownSize_ = info.st_size;
  return true;
}

Input::~Input() {
  if (ownsFile_ && file_) std::fclose(file_);
}

size_t Input::Read(void* buffer, size_t size, std::string& error) {
  const size_t count = std::fread(buffer, 1, size, file_);
  if (count < size && std::ferror(file_)) error = "cannot read " + name_ + ": " + std::strerror(errno);
  return count;
}

bool ChunkReader::Next(std::string& error) {
  if (start_ != 0) {
    std::memmove(buffer_.data(), buffer_.data() + start_, available_);
    start_ = 0;
  }
  const size_t got = input_.Read(buffer_.data() + available_, buffer_.size() - available_, error);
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

bool OpenStreams(const ParsedOptions& options, Input& input, Output& output, std::string& error) {
  return input.Open(options.positional.empty() ? "" : options.positional[0], error) &&
         output.Open(OptionValue(options, "-o"), error);
}

Progress::Progress(int64_t totalBytes)
    : total_(totalBytes), active_(totalBytes > kProgressThreshold && isatty(STDERR_FILENO)) {}

void Progress::Advance(size_t bytes) {
  if (!active_) return;
  done_ += static_cast<int64_t>(bytes);
  const int percent = static_cast<int>(done_ * 100 / total_);
  if (percent != lastPercent_) {
    lastPercent_ = percent;
    std::fprintf(stderr, "\r%3d%% of %lld MiB", percent > 100 ? 100 : percent,
                 static_cast<long long>(total_ >> 20));
  }
}

void Progress::Finish() {
  if (active_ && lastPercent_ >= 0) std::fprintf(stderr, "\n");
}

}  // namespace v4conv
