// What -o OUT does alike on every platform once its file is open: writing
// behind the conversion, closing the staged file, putting it in place
// with stop signals (Ctrl-C on Windows) held until it is, and dropping it.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "SignalCleanup.h"
#include "Streams.h"

namespace v4conv {

Output::~Output() { Discard(); }

std::string Output::WriteError() const {
  return "cannot write " + (path_.empty() ? std::string("standard output") : path_) + ": " + std::strerror(errno);
}

bool Output::Write(const void* bytes, size_t size, std::string& error) {
  if (size == 0) return true;
  if (!behind_) behind_.reset(new WriteBehind(file_));
  if (!behind_->Write(bytes, size)) {
    error = WriteError();
    return false;
  }
  return true;
}

bool Output::WriteFront(ChunkReader& chunks, size_t bytes, std::string& error) {
  static_assert(kChunkBytes == WriteBehind::kBufferBytes, "a chunk's buffer is a writer's buffer");
  // A small piece costs less to copy than to exchange (and the tail moved to
  // the reader's new buffer is a copy too).
  if (bytes < WriteBehind::kBufferBytes / 2 || chunks.capacity() != WriteBehind::kBufferBytes) {
    if (!Write(chunks.data(), bytes, error)) return false;
    chunks.Consume(bytes);
    return true;
  }
  if (!behind_) behind_.reset(new WriteBehind(file_));
  if (!spare_) spare_.reset(new unsigned char[WriteBehind::kBufferBytes]);
  chunks.ConsumeByExchange(bytes, spare_);
  if (!behind_->WriteBuffer(spare_, bytes)) {
    error = WriteError();
    return false;
  }
  return true;
}

void Output::Discard() {
  // Standard output and a stream keep what was written before the failure,
  // as they would without the writing thread; a temporary file goes.
  if (behind_) {
    if (target_ == Target::kStandardOutput || target_ == Target::kStream) {
      behind_->Finish();
    } else {
      behind_->Stop();
    }
  }
  if (file_ && file_ != stdout) std::fclose(file_);
  file_ = nullptr;
  CloseLinkedFile();
  staged_.Remove();
}

bool Output::FlushStaged(std::string& error) {
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!closed) {
    error = WriteError();
    Discard();
  }
  return closed;
}

void Output::NoteHeldSignal(int signalNumber) const {
  if (signalNumber == 0) return;
  std::fprintf(stderr,
               "v4conv: %s came while %s was being put in place and waited until it was: %s holds the whole output\n",
               SignalName(signalNumber), path_.c_str(), path_.c_str());
}

// A stop signal waits until the output is in place; then it is taken rather
// than delivered, since dying of it would say that the run did not finish.
bool Output::Install(std::string& error) {
  bool installed;
  int heldSignal;
  {
    SignalsHeld held;
    installed = staged_.Install(error);
    heldSignal = TakeHeldSignal();
  }
  if (!installed) {
    Discard();
    return false;
  }
  staged_.Remove();
  NoteHeldSignal(heldSignal);
  return true;
}

}  // namespace v4conv
