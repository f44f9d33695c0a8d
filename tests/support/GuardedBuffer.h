// A buffer whose last byte is the last one before a page the process may not
// touch, so that a conversion writing or reading one byte past it crashes
// there and then, in every build, not only under a sanitizer.
#ifndef GUARDEDBUFFER_H
#define GUARDEDBUFFER_H

#include "support/WindowsApi.h"
#ifndef _WIN32
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <cstddef>
#include <cstring>
#include <string>

class GuardedBuffer {
 public:
  // size bytes, filled with fill; data() is null when the pages could not be had.
  explicit GuardedBuffer(size_t size, char fill = 'x') : size_(size) {
    const size_t page = PageSize();
    const size_t usable = (size + page - 1) / page * page;
    mapped_ = usable + page;
    base_ = Map(mapped_);
    if (base_ == nullptr) return;
    if (!Guard(base_ + usable, page)) return;
    data_ = base_ + usable - size;
    std::memset(data_, fill, size);
  }
  // The bytes of text, the last of them right before the guard page.
  explicit GuardedBuffer(const std::string& text) : GuardedBuffer(text.size()) {
    if (data_ != nullptr) text.copy(data_, text.size());
  }
  ~GuardedBuffer() {
    if (base_ != nullptr) Unmap(base_, mapped_);
  }
  GuardedBuffer(const GuardedBuffer&) = delete;
  GuardedBuffer& operator=(const GuardedBuffer&) = delete;

  char* data() const { return data_; }
  size_t size() const { return size_; }
  std::string contents() const { return std::string(data_, size_); }

 private:
#ifdef _WIN32
  static size_t PageSize() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwPageSize;
  }
  static char* Map(size_t bytes) {
    return static_cast<char*>(VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
  }
  static bool Guard(char* start, size_t bytes) {
    DWORD old = 0;
    return VirtualProtect(start, bytes, PAGE_NOACCESS, &old) != 0;
  }
  static void Unmap(char* base, size_t) { VirtualFree(base, 0, MEM_RELEASE); }
#else
  static size_t PageSize() { return static_cast<size_t>(sysconf(_SC_PAGESIZE)); }
  static char* Map(size_t bytes) {
    void* base = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return base == MAP_FAILED ? nullptr : static_cast<char*>(base);
  }
  static bool Guard(char* start, size_t bytes) { return mprotect(start, bytes, PROT_NONE) == 0; }
  static void Unmap(char* base, size_t bytes) { munmap(base, bytes); }
#endif

  size_t size_;
  size_t mapped_ = 0;
  char* base_ = nullptr;
  char* data_ = nullptr;
};

#endif
