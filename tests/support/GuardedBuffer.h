// A buffer whose last byte is the last one before a page the process may not
// touch, so that a conversion writing or reading one byte past it crashes
// there and then, in every build, not only under a sanitizer.
#ifndef GUARDEDBUFFER_H
#define GUARDEDBUFFER_H

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <string>

class GuardedBuffer {
 public:
  // size bytes, filled with fill; data() is null when the pages could not be had.
  explicit GuardedBuffer(size_t size, char fill = 'x') : size_(size) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t usable = (size + page - 1) / page * page;
    mapped_ = usable + page;
    void* base = mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) return;
    base_ = static_cast<char*>(base);
    if (mprotect(base_ + usable, page, PROT_NONE) != 0) return;
    data_ = base_ + usable - size;
    std::memset(data_, fill, size);
  }
  // The bytes of text, the last of them right before the guard page.
  explicit GuardedBuffer(const std::string& text) : GuardedBuffer(text.size()) {
    if (data_ != nullptr) text.copy(data_, text.size());
  }
  ~GuardedBuffer() {
    if (base_ != nullptr) munmap(base_, mapped_);
  }
  GuardedBuffer(const GuardedBuffer&) = delete;
  GuardedBuffer& operator=(const GuardedBuffer&) = delete;

  char* data() const { return data_; }
  size_t size() const { return size_; }
  std::string contents() const { return std::string(data_, size_); }

 private:
  size_t size_;
  size_t mapped_ = 0;
  char* base_ = nullptr;
  char* data_ = nullptr;
};

#endif
