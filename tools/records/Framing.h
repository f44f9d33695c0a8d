// Record framing of host data sets: fixed-length records, variable ones
// behind a record descriptor word (RDW: big-endian length with the RDW, two
// zero bytes), and those blocked behind block descriptor words (BDW: the
// same, or with the top bit set a 31-bit length). Reading takes bytes in
// pieces of any size and holds at most one record (never a whole block).
#ifndef V4RECORDS_FRAMING_H
#define V4RECORDS_FRAMING_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "Records.h"

namespace v4records {

struct FramingProblem {
  uint64_t record = 0;  // from 1: the record the bad word stands before
  uint64_t offset = 0;  // of the word in the input
  std::string message;
};

class RecordSplitter {
 public:
  // A record: its bytes, its number from 1 and the input offset of its
  // first byte (after its RDW).
  // Returning false stops the splitting.
  using Sink = std::function<bool(const unsigned char* bytes, size_t size, uint64_t number, uint64_t offset)>;

  RecordSplitter(Framing framing, size_t fixedLength) : framing_(framing), fixedLength_(fixedLength) {}

  // False on a length word that cannot be, or when the sink stopped.
  bool Feed(const unsigned char* bytes, size_t size, const Sink& sink, FramingProblem& problem);
  // False when the input ends inside a record or block.
  bool Finish(FramingProblem& problem) const;

 private:
  bool Next(const Sink& sink, FramingProblem& problem, bool& more);
  bool Fail(FramingProblem& problem, uint64_t offset, const std::string& message) const;

  Framing framing_;
  size_t fixedLength_;
  std::string pending_;        // bytes not yet part of a whole record
  size_t used_ = 0;            // of pending_
  uint64_t consumed_ = 0;      // input offset of pending_[used_]
  uint64_t records_ = 0;       // records given so far
  uint64_t blockLeft_ = 0;     // BDW: bytes of the current block still to come
  uint64_t blockOffset_ = 0;   // of the current block's BDW
};

// Writes records framed; blocks are written as they fill.
class RecordFramer {
 public:
  RecordFramer(Framing framing, size_t fixedLength, size_t blockSize, unsigned char blank)
      : framing_(framing), fixedLength_(fixedLength), blockSize_(blockSize), blank_(blank) {}

  // False with why when the record does not fit its framing.
  bool Add(const std::string& record, std::string& out, std::string& why);
  void Finish(std::string& out);

 private:
  void FlushBlock(std::string& out);

  Framing framing_;
  size_t fixedLength_;
  size_t blockSize_;
  unsigned char blank_;
  std::string block_;  // BDW: the records of the block being filled, with their RDWs
};

}  // namespace v4records

#endif
