/*
 * Converts between a byte stream and records in both directions. RecordSplitter gathers input in a
 * buffer and hands each record to the sink once all its bytes are there; RecordFramer puts length
 * words or padding around records and collects blocks before writing them. Both keep state between
 * calls, so each needs its Finish after the last piece or record: the splitter's to detect input
 * that was cut off, the framer's to write the last block.
 */
#include "Framing.h"

namespace v4records {

namespace {

constexpr size_t kWord = 4;
constexpr size_t kLongestRdwRecord = 0xFFFF;   // an RDW's length, itself included
constexpr uint64_t kShortBdwLongest = 0x7FFF;  // beyond it the extended form is needed

uint32_t BigEndian16(const unsigned char* bytes) { return (uint32_t{bytes[0]} << 8) | bytes[1]; }

// Writes four bytes in either form: a 16-bit length and two zero bytes, or a 31-bit length with
// the top bit set. A length of 84 in the short form is 00 54 00 00.
void PutWord(std::string& out, uint64_t length, bool extended) {
  if (extended) {
    out.push_back(static_cast<char>(0x80 | ((length >> 24) & 0x7F)));
    out.push_back(static_cast<char>((length >> 16) & 0xFF));
  }
  out.push_back(static_cast<char>((length >> 8) & 0xFF));
  out.push_back(static_cast<char>(length & 0xFF));
  if (!extended) out.append(2, '\0');
}

}  // namespace

// The record named is the one after the last delivered, since records_ moves on only when a record
// is complete. Returns false so that callers can return its result directly.
bool RecordSplitter::Fail(FramingProblem& problem, uint64_t offset, const std::string& message) const {
  problem.record = records_ + 1;
  problem.offset = offset;
  problem.message = "record " + std::to_string(records_ + 1) + " at offset " + std::to_string(offset) + ": " + message;
  return false;
}

bool RecordSplitter::Feed(const unsigned char* bytes, size_t size, const Sink& sink, FramingProblem& problem) {
  // Drop what earlier records used, so the buffer holds one record at most.
  if (used_ > 0) {
    pending_.erase(0, used_);
    used_ = 0;
  }
  pending_.append(reinterpret_cast<const char*>(bytes), size);
  bool more = true;
  while (more) {
    if (!Next(sink, problem, more)) return false;
  }
  return true;
}

// Takes one step: a block word or a whole record. True with more false means that the step needs
// more bytes; nothing has been consumed then, so the same word is read again after the next Feed.
bool RecordSplitter::Next(const Sink& sink, FramingProblem& problem, bool& more) {
  const unsigned char* at = reinterpret_cast<const unsigned char*>(pending_.data()) + used_;
  const size_t left = pending_.size() - used_;
  more = false;
  size_t skip = 0;  // length word before the record
  size_t length = 0;
  if (framing_ == Framing::Fixed) {
    length = fixedLength_;
    if (left < length) return true;
  } else {
    if (framing_ == Framing::Bdw && blockLeft_ == 0) {
      if (left < kWord) return true;
      uint64_t blockLength = 0;
      if ((at[0] & 0x80) != 0) {
        blockLength = (uint64_t{at[0] & 0x7Fu} << 24) | (uint64_t{at[1]} << 16) | BigEndian16(at + 2);
      } else {
        if (at[2] != 0 || at[3] != 0) return Fail(problem, consumed_, "the block descriptor word's last two bytes are not zero");
        blockLength = BigEndian16(at);
      }
      if (blockLength < kWord) {
        return Fail(problem, consumed_, "block length " + std::to_string(blockLength) + " is shorter than its BDW");
      }
      // The block word is consumed as a step of its own, so a later wait for record bytes does not
      // read it again. A block length of 4 leaves blockLeft_ at 0, and the next word is then taken
      // as another BDW.
      blockOffset_ = consumed_;
      blockLeft_ = blockLength - kWord;
      used_ += kWord;
      consumed_ += kWord;
      more = true;
      return true;
    }
    // Fewer than four bytes cannot hold another RDW, so the block's length and its records
    // disagree.
    if (framing_ == Framing::Bdw && blockLeft_ < kWord) {
      return Fail(problem, consumed_, "the records of the block at offset " + std::to_string(blockOffset_) +
                                          " do not fill it: " + std::to_string(blockLeft_) + " bytes are left over");
    }
    if (left < kWord) return true;
    if (at[2] != 0 || at[3] != 0) return Fail(problem, consumed_, "the record descriptor word's last two bytes are not zero");
    const size_t recordLength = BigEndian16(at);
    if (recordLength < kWord) {
      return Fail(problem, consumed_, "record length " + std::to_string(recordLength) + " is shorter than its RDW");
    }
    // Tested before waiting for the record's bytes, so a wrong length is reported at once. It also
    // keeps the subtraction from blockLeft_ below from wrapping around.
    if (framing_ == Framing::Bdw && recordLength > blockLeft_) {
      return Fail(problem, consumed_, "record length " + std::to_string(recordLength) + " runs past the end of the block at offset " +
                                          std::to_string(blockOffset_) + " (" + std::to_string(blockLeft_) + " bytes left in it)");
    }
    if (left < recordLength) return true;
    skip = kWord;
    length = recordLength - kWord;
  }
  const uint64_t offset = consumed_ + skip;
  // All counters move before the sink runs, so the record counts as consumed even when the sink
  // stops the splitting; problem is left untouched in that case. The bytes passed point into
  // pending_, which the next Feed changes, so a sink that needs them longer must copy them.
  ++records_;
  used_ += skip + length;
  consumed_ += skip + length;
  if (framing_ == Framing::Bdw) blockLeft_ -= skip + length;
  if (!sink(at + skip, length, records_, offset)) return false;
  more = true;
  return true;
}

bool RecordSplitter::Finish(FramingProblem& problem) const {
  const size_t left = pending_.size() - used_;
  if (left == 0 && blockLeft_ == 0) return true;
  if (framing_ == Framing::Fixed) {
    return Fail(problem, consumed_, "only " + std::to_string(left) + " of its " + std::to_string(fixedLength_) +
                                        " bytes are left at the end of the input");
  }
  // With 100 bytes of the block due and 30 in the buffer, the block ends 70 bytes past the input.
  // The offset reported is that of the block's BDW, not of the unfinished record.
  if (blockLeft_ > left) {
    return Fail(problem, blockOffset_, "the block ends " + std::to_string(blockLeft_ - left) +
                                           " bytes past the end of the input");
  }
  return Fail(problem, consumed_, "the length word runs past the end of the input (" + std::to_string(left) + " bytes left)");
}

// A refused record leaves both out and the block being filled as they were. For Bdw, success may
// add nothing to out yet, because the record waits in block_.
bool RecordFramer::Add(const std::string& record, std::string& out, std::string& why) {
  switch (framing_) {
    case Framing::Fixed:
      if (record.size() > fixedLength_) {
        why = "the record's " + std::to_string(record.size()) + " bytes are more than the fixed length " +
              std::to_string(fixedLength_);
        return false;
      }
      out += record;
      out.append(fixedLength_ - record.size(), static_cast<char>(blank_));
      return true;
    case Framing::Rdw:
      if (record.size() + kWord > kLongestRdwRecord) {
        why = "a record of " + std::to_string(record.size()) + " bytes is too long for an RDW";
        return false;
      }
      PutWord(out, record.size() + kWord, false);
      out += record;
      return true;
    case Framing::Bdw:
      // The block must hold two words, its own BDW and the record's RDW, so a block size of 100
      // takes records of up to 92 bytes.
      if (record.size() + kWord > kLongestRdwRecord || record.size() + 2 * kWord > blockSize_) {
        why = "a record of " + std::to_string(record.size()) + " bytes does not fit a block of " + std::to_string(blockSize_);
        return false;
      }
      // Counts the BDW, the records so far and the new record with its RDW. At block size 100,
      // records of 40 bytes go in pairs (4 + 44 + 44 = 92); a third would make 136, so the pair is
      // written first.
      if (kWord + block_.size() + kWord + record.size() > blockSize_) FlushBlock(out);
      PutWord(block_, record.size() + kWord, false);
      block_ += record;
      return true;
  }
  return false;
}

void RecordFramer::FlushBlock(std::string& out) {
  if (block_.empty()) return;
  const uint64_t length = block_.size() + kWord;
  // The length includes the BDW itself, and the extended form is used only from 32768 bytes up.
  PutWord(out, length, length > kShortBdwLongest);
  out += block_;
  block_.clear();
}

void RecordFramer::Finish(std::string& out) {
  if (framing_ == Framing::Bdw) FlushBlock(out);
}

}  // namespace v4records
