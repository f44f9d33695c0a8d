// Output of the record modes, written as it comes: a record may be longer
// than anything held in memory, so neither a whole line nor a whole record
// is ever kept.
#ifndef V4CONV_RECORDOUTPUT_H
#define V4CONV_RECORDOUTPUT_H

#include <cstddef>
#include <string>
#include <utility>

#include "Streams.h"

namespace v4conv {

// decode --record-length: each record's text as one line, without its
// trailing blanks. Blanks are held back until something other than a blank
// follows them in the same record. blank and newline are the output's code
// units for them (" " and "\n" in UTF-8 and session text; two bytes each in
// UTF-16), so text is appended in whole units.
class RecordLines {
 public:
  explicit RecordLines(Output& output, std::string blank = " ", std::string newline = "\n")
      : output_(output), blank_(std::move(blank)), newline_(std::move(newline)) {}
  // The next part of the current record's text.
  bool Append(const char* text, size_t size, std::string& error);
  // Ends the line of the current record.
  bool EndRecord(std::string& error);
  // Writes what is buffered.
  bool Flush(std::string& error);

 private:
  bool FlushWhenFull(std::string& error);

  Output& output_;
  const std::string blank_, newline_;
  std::string buffered_;
  size_t heldBlanks_ = 0;  // in units
};

// encode --record-length: each line's bytes padded to the record length.
// Bytes beyond the record length are counted, never written.
class PaddedRecords {
 public:
  PaddedRecords(Output& output, size_t recordLength, char blank)
      : output_(output), recordLength_(recordLength), blank_(blank) {}
  bool Append(const char* bytes, size_t size, std::string& error);
  // Bytes the current record's text needs so far.
  unsigned long long used() const { return used_; }
  bool Overflows() const { return used_ > recordLength_; }
  // Pads the current record, which must not overflow, and starts the next.
  bool EndRecord(std::string& error);
  bool Flush(std::string& error);

 private:
  bool FlushWhenFull(std::string& error);

  Output& output_;
  const size_t recordLength_;
  const char blank_;
  std::string buffered_;
  unsigned long long used_ = 0;
};

}  // namespace v4conv

#endif
