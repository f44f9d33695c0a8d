// Record output in pieces of at most about a chunk.
#include "RecordOutput.h"

#include <algorithm>
#include <cstring>

namespace v4conv {

// Two writers gather bytes in a buffer and pass it to Output once it holds kChunkBytes or more, so
// memory stays bounded however long a record is. Callers feed a record through Append in pieces
// and close it with EndRecord; a last Flush is needed, since less than a chunk may remain
// buffered. RecordLines drops trailing blanks, PaddedRecords adds them.
bool RecordLines::FlushWhenFull(std::string& error) { return buffered_.size() < kChunkBytes || Flush(error); }

bool RecordLines::Flush(std::string& error) {
  const bool written = output_.Write(buffered_.data(), buffered_.size(), error);
  buffered_.clear();
  return written;
}

bool RecordLines::Append(const char* text, size_t size, std::string& error) {
  const size_t width = blank_.size();
  // Blanks are stripped from the end in whole units: "AB" and two blanks give kept = 2 and 2 held
  // blanks, which a following "C" writes out before itself.
  size_t kept = size;
  while (kept >= width && std::memcmp(text + kept - width, blank_.data(), width) == 0) kept -= width;
  if (kept == 0) {
    heldBlanks_ += size / width;
    return true;
  }
  // The held blanks are inside the line after all.
  while (heldBlanks_ > 0) {
    const size_t count = std::min(heldBlanks_, kChunkBytes / width);
    if (width == 1) {
      buffered_.append(count, blank_[0]);
    } else {
      for (size_t i = 0; i < count; ++i) buffered_ += blank_;
    }
    heldBlanks_ -= count;
    if (!FlushWhenFull(error)) return false;
  }
  buffered_.append(text, kept);
  // Assigned, not added: the loop above has brought the count down to zero.
  heldBlanks_ = (size - kept) / width;
  return FlushWhenFull(error);
}

bool RecordLines::EndRecord(std::string& error) {
  heldBlanks_ = 0;
  buffered_ += newline_;
  return FlushWhenFull(error);
}

bool PaddedRecords::FlushWhenFull(std::string& error) { return buffered_.size() < kChunkBytes || Flush(error); }

bool PaddedRecords::Flush(std::string& error) {
  const bool written = output_.Write(buffered_.data(), buffered_.size(), error);
  buffered_.clear();
  return written;
}

bool PaddedRecords::Append(const char* bytes, size_t size, std::string& error) {
  const bool fits = used_ + size <= recordLength_;
  // Grows even for a piece that is dropped, so used() gives the full need and later pieces are
  // dropped too: with length 10, pieces of 6 and 6 give 12.
  used_ += size;
  if (!fits) return true;  // the caller reports the overflow at the line's end
  buffered_.append(bytes, size);
  return FlushWhenFull(error);
}

bool PaddedRecords::EndRecord(std::string& error) {
  // The difference is unsigned and would wrap to a huge count for an overflowing record.
  for (unsigned long long missing = recordLength_ - used_; missing > 0;) {
    const size_t count = static_cast<size_t>(std::min<unsigned long long>(missing, kChunkBytes));
    buffered_.append(count, blank_);
    missing -= count;
    if (!FlushWhenFull(error)) return false;
  }
  used_ = 0;
  return true;
}

}  // namespace v4conv
