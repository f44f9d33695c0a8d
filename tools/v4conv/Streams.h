// Input and output of v4conv: standard streams by default, files on request.
// Output to a file goes to a temporary file beside it that is renamed into
// place only when the whole run succeeded, so a failed run leaves nothing.
#ifndef V4CONV_STREAMS_H
#define V4CONV_STREAMS_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace v4conv {

class Input {
 public:
  // path empty or "-": standard input.
  bool Open(const std::string& path, std::string& error);
  ~Input();
  // Reads up to size bytes; returns the count, 0 at end; sets error on failure.
  size_t Read(void* buffer, size_t size, std::string& error);
  // Size of a regular input file, -1 when unknown (a pipe).
  int64_t KnownSize() const { return knownSize_; }
  const std::string& Name() const { return name_; }

 private:
  FILE* file_ = nullptr;
  bool ownsFile_ = false;
  int64_t knownSize_ = -1;
  std::string name_;
};

class Output {
 public:
  // path empty or "-": standard output.
  bool Open(const std::string& path, std::string& error);
  ~Output();  // discards an uncommitted temporary file
  bool Write(const void* bytes, size_t size, std::string& error);
  // Flushes and, for a file, renames the temporary file into place.
  bool Commit(std::string& error);
  void Discard();

 private:
  FILE* file_ = nullptr;
  std::string path_;
  std::string temporaryPath_;
};

// A stream read in chunks. The caller converts a prefix of each chunk, cut
// where it splits nothing; the rest is carried over to the front of the next.
class ChunkReader {
 public:
  ChunkReader(Input& input, size_t chunkBytes) : input_(input), buffer_(chunkBytes) {}
  // The next chunk; false when nothing is left or on a read error.
  bool Next(std::string& error);
  unsigned char* data() { return buffer_.data(); }
  size_t size() const { return available_; }
  // The input is exhausted: this chunk is all that is left of it.
  bool atEnd() const { return atEnd_; }
  // Input offset of data()[0].
  long long offset() const { return offset_; }
  // The first bytes were converted; the rest starts the next chunk.
  void Consume(size_t bytes);

 private:
  Input& input_;
  std::vector<unsigned char> buffer_;
  size_t available_ = 0;
  long long offset_ = 0;
  bool atEnd_ = false;
};

struct ParsedOptions;

// The one optional positional argument as input, -o as output.
bool OpenStreams(const ParsedOptions& options, Input& input, Output& output, std::string& error);

// A progress line on standard error for large inputs read on a terminal.
class Progress {
 public:
  explicit Progress(int64_t totalBytes);
  void Advance(size_t bytes);
  void Finish();

 private:
  int64_t total_;
  int64_t done_ = 0;
  int lastPercent_ = -1;
  bool active_;
};

}  // namespace v4conv

#endif
