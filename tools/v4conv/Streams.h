// Input and output of v4conv: standard streams by default, files on request.
#ifndef V4CONV_STREAMS_H
#define V4CONV_STREAMS_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "StagedFile.h"
#include "WriteBehind.h"

namespace v4conv {

// What the commands read and write at a time; their memory is a small
// multiple of it whatever the input or the record length.
constexpr size_t kChunkBytes = 1 << 20;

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

// A regular file's size (path "-": standard input's, with how far it was
// read before the run); false for anything else (a pipe, a device).
bool RegularInputSize(const std::string& path, long long& size, long long& alreadyRead);
// Whether standard error is a terminal, for the progress line.
bool StandardErrorIsTerminal();

// Where -o OUT writes depends on what is at OUT, symlinks followed (by the
// rule of fs.protected_symlinks, OutputPath.h):
// - nothing, or a regular file with one link: a file of its own in OUT's
//   directory (StagedFile.h), put in place only when the whole run
//   succeeded; an existing file keeps its mode and, where the user may, its
//   owner;
// - a regular file with several links: that file first, then, once the whole
//   output is there, copied into the file itself, so the links stay;
// - a FIFO, a device, or a descriptor this process has open (/dev/stdout,
//   /dev/fd/N): written straight into, the one case in which a failed run
//   may leave part of its output behind;
// - a directory or anything else: refused.
// What is written goes to the file behind the conversion (WriteBehind.h).
class Output {
 public:
  // path empty or "-": standard output.
  bool Open(const std::string& path, std::string& error);
  ~Output();  // discards an uncommitted temporary file
  bool Write(const void* bytes, size_t size, std::string& error);
  // Writes the chunk's first bytes and consumes them; a chunk that fills
  // most of a buffer goes to the writer with its buffer instead of as a copy.
  bool WriteFront(class ChunkReader& chunks, size_t bytes, std::string& error);
  // Flushes and puts the whole output in place.
  bool Commit(std::string& error);
  void Discard();

 private:
  enum class Target { kStandardOutput, kNewFile, kReplacedFile, kLinkedFile, kStream };
  bool OpenStream(int descriptor, std::string& error);
  bool OpenStaged(std::string& error);
  bool Install(std::string& error);
  bool CopyIntoLinkedFile(std::string& error);
  bool CloseLinkedFile();  // kLinkedFile: closes the file rewritten in place, if open; false when closing failed
  bool FlushStaged(std::string& error);
  void NoteHeldSignal(int signalNumber) const;
  std::string WriteError() const;

  Target target_ = Target::kStandardOutput;
  FILE* file_ = nullptr;
  std::unique_ptr<WriteBehind> behind_;  // writes to file_ until Commit or Discard
  std::unique_ptr<unsigned char[]> spare_;  // WriteFront: the buffer a chunk is exchanged for
  std::string path_;          // as given, for messages
  std::string resolvedPath_;  // after symlinks: the file that gets the output
  StagedFile staged_;         // kNewFile, kReplacedFile, kLinkedFile: the output until it is in place
  int linkedFile_ = -1;       // kLinkedFile: the file rewritten in place
  unsigned existingMode_ = 0;  // kReplacedFile: the mode and owner to keep
  unsigned existingOwner_ = 0, existingGroup_ = 0;
};

// A stream read in chunks. The caller converts a prefix of each chunk, cut
// where it splits nothing; the rest is carried over to the front of the next.
// One reader serves the inputs of a run one after the other, keeping its
// buffer.
class ChunkReader {
 public:
  explicit ChunkReader(size_t chunkBytes) : buffer_(new unsigned char[chunkBytes]), capacity_(chunkBytes) {}
  // Starts reading input, from its offset 0.
  void Begin(Input& input);
  // The next chunk; false when nothing is left or on a read error.
  bool Next(std::string& error);
  unsigned char* data() { return buffer_.get() + start_; }
  size_t size() const { return available_; }
  // size() reaches it unless the input ends within this chunk.
  size_t capacity() const { return capacity_; }
  // The input is exhausted: this chunk is all that is left of it.
  bool atEnd() const { return atEnd_; }
  // Input offset of data()[0].
  long long offset() const { return offset_; }
  // The first bytes were converted; the rest starts the next chunk. Cheap:
  // the rest moves to the front of the buffer only at the next read.
  void Consume(size_t bytes);
  // Consumes the first bytes by giving them away with their buffer: other,
  // a buffer of capacity() bytes, becomes the reader's, with the rest of the
  // chunk at its front, and comes back holding the bytes consumed from its
  // start.
  void ConsumeByExchange(size_t bytes, std::unique_ptr<unsigned char[]>& other);

 private:
  Input* input_ = nullptr;
  std::unique_ptr<unsigned char[]> buffer_;
  size_t capacity_;
  size_t start_ = 0;  // of the chunk in buffer_
  size_t available_ = 0;
  long long offset_ = 0;
  bool atEnd_ = false;
};

struct ParsedOptions;

// The inputs of a conversion, read one after the other as iconv reads them:
// its file arguments in order ("-" is standard input), or standard input
// when there are none.
std::vector<std::string> InputPaths(const ParsedOptions& options);
// The sum of their sizes, -1 when one is not a regular file (a pipe).
int64_t KnownSizeOf(const std::vector<std::string>& paths);

// "the input length (N bytes) is not a multiple of the UNIT", naming the
// input ("the length of NAME") when the run has several.
std::string LengthNotAMultiple(bool namesInput, const std::string& inputName, long long length,
                               const std::string& unit);
// Inputs of fixed-size units (records, reals): false with that message for
// the first input that is a regular file of a length that is not a whole
// number of unitBytes, so that it is refused before anything converts.
// Other inputs (a pipe) are only known at their end.
bool CheckWholeUnits(const ParsedOptions& options, long long unitBytes, const std::string& unit, std::string& error);

// Opens each input in turn and calls convert with it, opening -o OUT (or
// standard output) once the first input is open; false with error at the
// first input that cannot be opened or converted.
bool ForEachInput(const ParsedOptions& options, Output& output, std::string& error,
                  const std::function<bool(Input&)>& convert);

// A progress line on standard error: by default for large inputs when
// standard error is a terminal; --progress always, --quiet never.
class Progress {
 public:
  enum class Mode { kAutomatic, kForced, kOff };
  Progress(int64_t totalBytes, Mode mode);
  void Advance(size_t bytes);
  void Finish();

 private:
  int64_t total_;  // -1 when unknown: the line counts MiB
  int64_t done_ = 0;
  long long lastShown_ = -1;
  bool active_;
};

// --progress and --quiet of a command's options.
Progress::Mode ProgressModeOf(const ParsedOptions& options);
bool Quiet(const ParsedOptions& options);

}  // namespace v4conv

#endif
