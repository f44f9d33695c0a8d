// Where the next sub-string of a field conversion goes in the output field.
// The output follows the input: skipped 0 bytes move it on by as many bytes,
// each sub-string by its length clipped to the room left, so with equal
// field lengths every sub-string lands at its own input offset.
#ifndef ZETV4CSFIELDCURSOR_H
#define ZETV4CSFIELDCURSOR_H

#include <cstring>

class ZETV4CSFieldCursor {
 public:
  explicit ZETV4CSFieldCursor(int fieldLength) : room_(fieldLength) {}

  void Skip(int skipped) {
    offset_ += skipped;
    room_ -= skipped;
  }
  // The bytes a sub-string of k bytes may write from offset(); 0 beyond the field.
  long long Span(int k) const { return room_ <= 0 ? 0 : (k < room_ ? k : room_); }
  void Advance(long long span) {
    offset_ += span;
    room_ -= span;
  }

  long long offset() const { return offset_; }
  // Bytes left in the field from offset(); negative once skipped 0 bytes ran past its end.
  long long room() const { return room_; }

 private:
  long long offset_ = 0;
  long long room_;
};

// Fills the field's bytes from offset to its end and the byte after it;
// nothing when offset is already beyond that byte.
inline void FillToFieldEnd(char* field, int fieldLength, long long offset, char blank) {
  const long long count = static_cast<long long>(fieldLength) + 1 - offset;
  if (count > 0) std::memset(field + offset, blank, static_cast<size_t>(count));
}

#endif
