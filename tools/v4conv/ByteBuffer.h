// Bytes made from one chunk, written into room that grows to the largest
// chunk's need once and is then reused: converting a stream allocates
// nothing per chunk, and a converter writes straight into it.
#ifndef V4CONV_BYTEBUFFER_H
#define V4CONV_BYTEBUFFER_H

#include <cstddef>
#include <cstring>
#include <vector>

namespace v4conv {

class ByteBuffer {
 public:
  void Clear() { size_ = 0; }
  // Room for at least count more bytes after the ones held; Commit says
  // how many of them were written.
  unsigned char* Room(size_t count) {
    if (bytes_.size() - size_ < count) bytes_.resize(size_ + count);
    return bytes_.data() + size_;
  }
  void Commit(size_t count) { size_ += count; }
  void Push(unsigned char byte) {
    *Room(1) = byte;
    ++size_;
  }
  void Append(const void* bytes, size_t count) {
    if (count == 0) return;
    std::memcpy(Room(count), bytes, count);
    size_ += count;
  }
  const unsigned char* data() const { return bytes_.data(); }
  const char* chars() const { return reinterpret_cast<const char*>(bytes_.data()); }
  size_t size() const { return size_; }

 private:
  std::vector<unsigned char> bytes_;
  size_t size_ = 0;
};

}  // namespace v4conv

#endif
