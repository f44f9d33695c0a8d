// Output written behind the conversion: the bytes of a run are gathered in
// one buffer while a thread of their own writes the buffer before it, so
// that reading and converting the next chunk overlap writing this one (the
// kernel's copy into the page cache costs about as much as reading). A run
// whose whole output fits one buffer never starts the thread.
//
// The thread only ever calls fwrite on the file; everything else about the
// file (flushing, closing, renaming) stays with the caller, after Finish or
// Stop. The first write that fails is kept with its errno and reported by
// the next Write or by Finish; nothing after it is written.
#ifndef V4CONV_WRITEBEHIND_H
#define V4CONV_WRITEBEHIND_H

#include <pthread.h>

#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <mutex>

namespace v4conv {

class WriteBehind {
 public:
  explicit WriteBehind(FILE* file);
  ~WriteBehind();  // Stop()
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;

  // Takes a copy of bytes[0, size); false with errno set when a write has failed.
  bool Write(const void* bytes, size_t size);
  // Takes buffer[0, size) as it is, without a copy: buffer (of kBufferBytes)
  // goes to the writer, after what was written before it, and comes back as
  // a free buffer of the same size. A buffer given stays allocated until the
  // writer is destroyed, whatever happens. False with errno set when a write
  // has failed.
  bool WriteBuffer(std::unique_ptr<unsigned char[]>& buffer, size_t size);
  // Writes what is held and waits until all of it is written; false with
  // errno set when a write failed.
  bool Finish();
  // Waits for the write under way, if any, and drops what is held.
  void Stop();

  // Bytes a buffer holds: a full one is handed to the thread.
  static constexpr size_t kBufferBytes = 1 << 20;

 private:
  bool HandOver();  // the filled buffer to the thread, once it is free
  bool StartThread();
  static void* ThreadMain(void* self);
  void WriteHandedOver();

  FILE* const file_;
  std::unique_ptr<unsigned char[]> filling_, writing_;
  size_t filled_ = 0;

  std::mutex mutex_;
  std::condition_variable changed_;
  // Under mutex_:
  size_t toWrite_ = 0;  // bytes of writing_ the thread is to write; 0 when it is free
  int failedErrno_ = 0;
  bool stopping_ = false;

  pthread_t thread_{};
  bool threadStarted_ = false;
};

}  // namespace v4conv

#endif
