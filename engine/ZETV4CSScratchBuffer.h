// Working storage of one conversion: on the stack for the short texts and
// fields that most calls convert, from the heap for longer ones, so a field
// conversion allocates nothing of its own.
#ifndef ZETV4CSSCRATCHBUFFER_H
#define ZETV4CSSCRATCHBUFFER_H

#include <cstddef>
#include <new>

template <class T, size_t kInline>
class ZETV4CSScratchBuffer {
 public:
  explicit ZETV4CSScratchBuffer(size_t count)
      : data_(count <= kInline ? inline_ : new (std::nothrow) T[count]) {}
  ~ZETV4CSScratchBuffer() {
    if (data_ != inline_) delete[] data_;
  }
  ZETV4CSScratchBuffer(const ZETV4CSScratchBuffer&) = delete;
  ZETV4CSScratchBuffer& operator=(const ZETV4CSScratchBuffer&) = delete;

  // Null when a long buffer could not be allocated.
  T* data() { return data_; }

 private:
  T inline_[kInline];
  T* data_;
};

#endif
