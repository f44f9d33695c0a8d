// Standard or file streams; atomic file output; a progress line.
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

bool Output::Open(const std::string& path, std::string& error) {
  if (path.empty() || path == "-") {
    file_ = stdout;
    return true;
  }
  path_ = path;
  temporaryPath_ = path + ".XXXXXX";
  const int descriptor = mkstemp(&temporaryPath_[0]);
  if (descriptor < 0) {
    error = "cannot create a temporary file beside " + path + ": " + std::strerror(errno);
    temporaryPath_.clear();
    return false;
  }
  file_ = fdopen(descriptor, "wb");
  if (!file_) {
    error = "cannot write " + temporaryPath_ + ": " + std::strerror(errno);
    close(descriptor);
    Discard();
    return false;
  }
  return true;
}

Output::~Output() { Discard(); }

bool Output::Write(const void* bytes, size_t size, std::string& error) {
  if (size == 0) return true;
  if (std::fwrite(bytes, 1, size, file_) != size) {
    error = "cannot write " + (path_.empty() ? std::string("standard output") : path_) + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

bool Output::Commit(std::string& error) {
  if (std::fflush(file_) != 0) {
    error = "cannot write " + (path_.empty() ? std::string("standard output") : path_) + ": " + std::strerror(errno);
    return false;
  }
  if (temporaryPath_.empty()) return true;
  // The temporary file is created 0600; give the result the usual mode.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fileno(file_), 0666 & ~mask);
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!closed || std::rename(temporaryPath_.c_str(), path_.c_str()) != 0) {
    error = "cannot write " + path_ + ": " + std::strerror(errno);
    Discard();
    return false;
  }
  temporaryPath_.clear();
  return true;
}

void Output::Discard() {
  if (file_ && file_ != stdout) std::fclose(file_);
  file_ = nullptr;
  if (!temporaryPath_.empty()) {
    std::remove(temporaryPath_.c_str());
    temporaryPath_.clear();
  }
}

bool ChunkReader::Next(std::string& error) {
  const size_t got = input_.Read(buffer_.data() + available_, buffer_.size() - available_, error);
  if (!error.empty()) return false;
  atEnd_ = got == 0;
  available_ += got;
  return available_ != 0;
}

void ChunkReader::Consume(size_t bytes) {
  available_ -= bytes;
  offset_ += static_cast<long long>(bytes);
  std::memmove(buffer_.data(), buffer_.data() + bytes, available_);
}

bool OpenStreams(const ParsedOptions& options, Input& input, Output& output, std::string& error) {
  if (options.positional.size() > 1) {
    error = "only one input file may be given";
    return false;
  }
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
