// Records of host extracts laid out by a COBOL copybook, to JSON Lines or CSV
// and back: the library under 'v4conv records'. Text goes through a legacy
// set's tables, numbers stay decimal text all the way (packed, zoned and
// binary fields, IBM hexadecimal reals), and records come out of, and go
// into, fixed-length, RDW or BDW framing in pieces of any size, so memory
// stays bounded whatever the size of the input. Nothing here throws: every
// call reports through its result.
#ifndef V4RECORDS_RECORDS_H
#define V4RECORDS_RECORDS_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "Layout.h"
#include "codec/ZETV4CSLoadedTable.h"

namespace v4records {

// A legacy set as the records need it: its number (for messages) and its
// tables, as LoadForwardOfSet and LoadInverseOfSet give them. Decoding needs
// forward, encoding inverse.
struct SetTables {
  int number = 0;
  const zetv4::LoadedTable* forward = nullptr;
  const zetv4::LoadedTable* inverse = nullptr;
};

// Both tables of set number through the library's cache (either may be null
// when its table cannot be had; ZETV4LastTableProblem says why).
SetTables LoadSetTables(int number);

struct CopybookResult {
  bool ok = false;
  Layout layout;
  int line = 0;         // of the problem, from 1
  std::string message;  // "NAME line N: ..." when not ok
};

CopybookResult ParseCopybook(const std::string& text, const std::string& name);

enum class Framing { Fixed, Rdw, Bdw };
enum class TextForm { JsonLines, Csv };

enum class RecordsStatus {
  Ok,
  BadSetup,     // the layout does not suit the set, or a table is missing
  BadFraming,   // a length word that cannot be, or a record cut short
  BadField,     // strict: a field that cannot be read, or text with stand-ins
  BadInput,     // encoding: a line that is not a JSON object of the layout
  ValueTooBig,  // encoding: a value that does not fit its field
};

// Where something went wrong, or the first field that could not be read.
struct RecordsProblem {
  RecordsStatus status = RecordsStatus::Ok;
  uint64_t record = 0;  // from 1; 0 when about no record
  uint64_t offset = 0;  // byte offset in the input (decoding: of the field or length word; encoding: of the line)
  std::string field;    // the data name, qualified by its groups (A.B.C), with subscripts (C(2))
  std::string message;  // whole, for the user: record, field and offset said in words
};

struct RecordsCounts {
  uint64_t records = 0;
  uint64_t nullFields = 0;   // decoding: fields written as null
  uint64_t substituted = 0;  // text fields with stand-ins (decoding: LOW LINE; encoding: the set's stand-in)
};

struct DecodeSettings {
  Framing framing = Framing::Fixed;
  size_t recordLength = 0;  // fixed: 0 for the layout's length
  TextForm to = TextForm::JsonLines;
  bool strict = false;  // a field that cannot be read ends the run
};

// Record bytes in, JSON Lines or CSV text out. Feed input in pieces of any
// size; each call appends the text of the records it completed to out,
// which the caller writes and clears. After the last piece, Finish. Once
// status() is not Ok, further calls do nothing.
class RecordDecoder {
 public:
  RecordDecoder(const Layout& layout, const SetTables& set, const DecodeSettings& settings);
  ~RecordDecoder();
  RecordDecoder(const RecordDecoder&) = delete;
  RecordDecoder& operator=(const RecordDecoder&) = delete;

  RecordsStatus Feed(const unsigned char* bytes, size_t size, std::string& out);
  RecordsStatus Finish(std::string& out);  // a record left incomplete is BadFraming

  RecordsStatus status() const;
  const RecordsProblem& error() const;          // what stopped the run, when status() is not Ok
  const RecordsProblem& firstBadField() const;  // status Ok when every field was read
  const RecordsCounts& counts() const;

  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

struct EncodeSettings {
  Framing framing = Framing::Fixed;
  size_t recordLength = 0;  // fixed: 0 for the layout's length (shorter records padded with blanks)
  size_t blockSize = 32760; // BDW: the longest block, its BDW included
  bool strict = false;      // a character the set lacks ends the run
};

// JSON Lines in (one object a line, as RecordDecoder writes them), record
// bytes out, framed as asked. Feed text in pieces of any size; Finish writes
// the last block.
class RecordEncoder {
 public:
  RecordEncoder(const Layout& layout, const SetTables& set, const EncodeSettings& settings);
  ~RecordEncoder();
  RecordEncoder(const RecordEncoder&) = delete;
  RecordEncoder& operator=(const RecordEncoder&) = delete;

  RecordsStatus Feed(const char* text, size_t size, std::string& out);
  RecordsStatus Finish(std::string& out);

  RecordsStatus status() const;
  const RecordsProblem& error() const;
  const RecordsCounts& counts() const;

  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace v4records

#endif
