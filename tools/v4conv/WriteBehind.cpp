// The writing thread and the hand-over of buffers (see WriteBehind.h).
#include "WriteBehind.h"

#include <cerrno>
#include <cstring>

#include "SignalCleanup.h"

namespace v4conv {

namespace {
// The thread calls fwrite and nothing else: a small stack is plenty, and
// keeps a run's address space small under ulimit -v.
constexpr size_t kThreadStackBytes = 256 * 1024;
}  // namespace

WriteBehind::WriteBehind(FILE* file) : file_(file), filling_(new unsigned char[kBufferBytes]) {}

WriteBehind::~WriteBehind() { Stop(); }

bool WriteBehind::Write(const void* bytes, size_t size) {
  const unsigned char* from = static_cast<const unsigned char*>(bytes);
  while (size > 0) {
    const size_t room = kBufferBytes - filled_;
    const size_t taken = size < room ? size : room;
    std::memcpy(filling_.get() + filled_, from, taken);
    filled_ += taken;
    from += taken;
    size -= taken;
    if (filled_ == kBufferBytes && !HandOver()) return false;
  }
  return true;
}

bool WriteBehind::WriteBuffer(std::unique_ptr<unsigned char[]>& buffer, size_t size) {
  // What is held goes first; then the free buffer is the caller's and the
  // caller's the one to write.
  if (filled_ > 0 && !HandOver()) return false;
  filling_.swap(buffer);
  filled_ = size;
  if (size == kBufferBytes || threadStarted_) return HandOver();
  return true;  // held, as a Write of as much would hold it
}

bool WriteBehind::Finish() {
  if (!threadStarted_) {
    // Everything fit one buffer (or no thread could be had): written here.
    const size_t held = filled_;
    filled_ = 0;
    return held == 0 || std::fwrite(filling_.get(), 1, held, file_) == held;
  }
  if (filled_ > 0 && !HandOver()) {
    Stop();
    return false;
  }
  int failed;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return toWrite_ == 0; });
    failed = failedErrno_;
  }
  Stop();  // the file is the caller's alone again
  errno = failed;
  return failed == 0;
}

void WriteBehind::Stop() {
  if (threadStarted_) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    pthread_join(thread_, nullptr);
    threadStarted_ = false;
  }
  filled_ = 0;
}

bool WriteBehind::HandOver() {
  if (!threadStarted_ && !StartThread()) {
    // No thread to be had: write here, as without one.
    const size_t held = filled_;
    filled_ = 0;
    return std::fwrite(filling_.get(), 1, held, file_) == held;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return toWrite_ == 0; });
  if (failedErrno_ != 0) {
    errno = failedErrno_;
    return false;
  }
  filling_.swap(writing_);
  toWrite_ = filled_;
  filled_ = 0;
  lock.unlock();
  changed_.notify_all();
  return true;
}

bool WriteBehind::StartThread() {
  if (!writing_) writing_.reset(new unsigned char[kBufferBytes]);
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  pthread_attr_setstacksize(&attributes, kThreadStackBytes);
  // The thread starts with the cleanup signals held, so that a signal sent
  // to the process is handled by the converting thread, where SignalsHeld
  // keeps it from a temporary file being created or renamed.
  bool started;
  {
    SignalsHeld held;
    started = pthread_create(&thread_, &attributes, &WriteBehind::ThreadMain, this) == 0;
  }
  pthread_attr_destroy(&attributes);
  threadStarted_ = started;
  return started;
}

void* WriteBehind::ThreadMain(void* self) {
  // A closed pipe raises SIGPIPE in the thread that writes to it: let it
  // end the run there, as it would in a run without this thread.
  AcceptBrokenPipeSignal();
  static_cast<WriteBehind*>(self)->WriteHandedOver();
  return nullptr;
}

void WriteBehind::WriteHandedOver() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return toWrite_ != 0 || stopping_; });
    if (stopping_) return;
    const size_t size = toWrite_;
    const bool failed = failedErrno_ != 0;
    lock.unlock();
    int error = 0;
    if (!failed && std::fwrite(writing_.get(), 1, size, file_) != size) error = errno != 0 ? errno : EIO;
    lock.lock();
    if (error != 0 && failedErrno_ == 0) failedErrno_ = error;
    toWrite_ = 0;
    changed_.notify_all();
  }
}

}  // namespace v4conv
