// Records to JSON Lines or CSV: the layout walked over each record with a
// running offset, since an OCCURS DEPENDING ON moves what follows it.
#include <cstdint>
#include <vector>

#include "CsvColumns.h"
#include "CsvText.h"
#include "DecimalNumber.h"
#include "FieldValues.h"
#include "Framing.h"
#include "IbmHexReal.h"
#include "JsonText.h"
#include "NumericFields.h"
#include "Records.h"
#include "TextFields.h"

namespace v4records {

namespace {

constexpr int64_t kNoCount = INT64_MIN;  // a count field not read (yet) in this record, or unreadable

// Builds one record's JSON object; keys only inside objects.
class JsonRecord {
 public:
  void Start() {
    text_.clear();
    first_ = true;
  }
  // key is null for the record itself and for the elements of an array. Setting first_ again keeps
  // a comma from following the bracket.
  void Open(char bracket, const std::string* key) {
    Separate(key);
    text_.push_back(bracket);
    first_ = true;
  }
  // The closed value is itself an entry of what surrounds it, so the next entry there needs a
  // comma, even after an empty array.
  void Close(char bracket) {
    text_.push_back(bracket);
    first_ = false;
  }
  // Neither quoted nor escaped: value must already be JSON, such as a number's text or null.
  void Raw(const std::string* key, const std::string& value) {
    Separate(key);
    text_ += value;
  }
  void Text(const std::string* key, const std::string& value) {
    Separate(key);
    AppendJsonString(value, text_);
  }
  const std::string& text() const { return text_; }

 private:
  void Separate(const std::string* key) {
    if (!first_) text_.push_back(',');
    first_ = false;
    if (key != nullptr) {
      AppendJsonString(*key, text_);
      text_.push_back(':');
    }
  }
  std::string text_;
  bool first_ = true;
};

}  // namespace

// Feed passes bytes to splitter_, which hands each record to Record. Record walks the layout
// through Node and Leaf, which fill json_ and, for CSV, cells_, and then appends one of the two to
// out. The first error stays in error_, and later calls return it without reading more.
class RecordDecoder::Impl {
 public:
  // A constructor has no status to return, so a bad setup is kept in error_. Feed and Finish test
  // that first, which is why Record may use nodes[0] without asking whether the layout is empty.
  Impl(const Layout& layout, const SetTables& set, const DecodeSettings& settings)
      : layout_(layout),
        settings_(settings),
        codecs_(MakeTextCodecs(set.forward, nullptr)),
        splitter_(settings.framing, settings.recordLength != 0 ? settings.recordLength : layout.recordLength),
        counts_of_(layout.nodes.size(), kNoCount) {
    std::string why;
    if (layout.nodes.empty()) {
      Stop(RecordsStatus::BadSetup, 0, 0, "", "the layout describes no record");
    } else if (set.forward == nullptr) {
      Stop(RecordsStatus::BadSetup, 0, 0, "", "the table to decode set " + std::to_string(set.number) + " is not loaded");
    } else if (!LayoutSuitsSet(layout, codecs_, why)) {
      Stop(RecordsStatus::BadSetup, 0, 0, "", layout.name + ": " + why);
    } else if (settings.framing == Framing::Fixed && settings.recordLength == 0 && layout.recordLength == 0) {
      Stop(RecordsStatus::BadSetup, 0, 0, "", "fixed records need a length");
    }
    if (settings.to == TextForm::Csv && !layout.nodes.empty()) {
      columns_ = MakeCsvColumns(layout);
      cells_.resize(columns_.names.size());
    }
  }

  RecordsStatus Feed(const unsigned char* bytes, size_t size, std::string& out) {
    if (error_.status != RecordsStatus::Ok) return error_.status;
    Header(out);
    FramingProblem problem;
    const auto sink = [&](const unsigned char* record, size_t length, uint64_t number, uint64_t offset) {
      return Record(record, length, number, offset, out);
    };
    // When Record has stopped the run, its error is already set and names the field; it must not
    // be replaced by a framing error.
    if (!splitter_.Feed(bytes, size, sink, problem) && error_.status == RecordsStatus::Ok) {
      Stop(RecordsStatus::BadFraming, problem.record, problem.offset, "", problem.message);
    }
    return error_.status;
  }

  RecordsStatus Finish(std::string& out) {
    if (error_.status != RecordsStatus::Ok) return error_.status;
    // Needed here too, so that CSV of an input without any bytes still gets its row of names.
    Header(out);
    FramingProblem problem;
    if (!splitter_.Finish(problem)) Stop(RecordsStatus::BadFraming, problem.record, problem.offset, "", problem.message);
    return error_.status;
  }

  RecordsProblem error_;
  RecordsProblem firstBad_;
  RecordsCounts counts_;

 private:
  void Header(std::string& out) {
    if (settings_.to != TextForm::Csv || headerWritten_) return;
    AppendCsvRow(columns_.names, out);
    headerWritten_ = true;
  }

  void Stop(RecordsStatus status, uint64_t record, uint64_t offset, const std::string& field, const std::string& message) {
    error_.status = status;
    error_.record = record;
    error_.offset = offset;
    error_.field = field;
    error_.message = message;
  }

  // Decodes one whole record. Nothing is appended to out until the walk has succeeded, so a record
  // that stops the run leaves no partial line.
  bool Record(const unsigned char* bytes, size_t length, uint64_t number, uint64_t offset, std::string& out) {
    record_ = bytes;
    length_ = length;
    number_ = number;
    offset_ = offset;
    json_.Start();
    // Emptied but not removed, so the row keeps its width. Cells this record does not fill, such
    // as unreadable fields or array elements beyond its count, stay empty instead of showing the
    // record before.
    for (std::string& cell : cells_) cell.clear();
    // A count from the record before must not size an array of this one.
    counts_of_.assign(counts_of_.size(), kNoCount);
    size_t at = 0;
    json_.Open('{', nullptr);
    const LayoutNode& root = layout_.nodes[0];
    for (int child : root.children) {
      // The walk starts at the children, so the name of the 01 item appears neither as a key nor
      // in the paths.
      if (!Node(child, at, "", ColumnsBefore(root, child))) return false;
    }
    json_.Close('}');
    ++counts_.records;
    if (settings_.to == TextForm::Csv) {
      AppendCsvRow(cells_, out);
    } else {
      out += json_.text();
      out.push_back('\n');
    }
    return true;
  }

  // Decodes one child of a group with all its elements and moves at past them. column is where its
  // first element starts in the CSV row. False means that error_ is set and the walk must end.
  bool Node(int index, size_t& at, const std::string& parent, size_t column) {
    const LayoutNode& node = layout_.nodes[static_cast<size_t>(index)];
    int count = node.occursMax;
    if (node.dependingOn >= 0) {
      const int64_t held = counts_of_[static_cast<size_t>(node.dependingOn)];
      const LayoutNode& counter = layout_.nodes[static_cast<size_t>(node.dependingOn)];
      // kNoCount lies below any int, so this test also catches a count field that was unreadable
      // or has not been reached. Without a valid count nothing after the array can be located, so
      // the run ends even when it is not strict.
      if (held < node.occursMin || held > node.occursMax) {
        Stop(RecordsStatus::BadField, number_, offset_ + at, ChildPath(parent, node, 0),
             "record " + std::to_string(number_) + ": " + counter.name + " holds " +
                 (held == kNoCount ? std::string("no count that can be read") : std::to_string(held)) +
                 ", not a count of " + node.name + " from " + std::to_string(node.occursMin) + " to " +
                 std::to_string(node.occursMax) + " (at offset " + std::to_string(offset_ + at) + ")");
        return false;
      }
      count = static_cast<int>(held);
    }
    // FILLER gives no key and no cell, but its bytes still move the offset: 2 elements of 3 bytes
    // with 1 trailing byte skip 7.
    if (node.IsFiller()) {
      at += node.size * static_cast<size_t>(count) + node.trailing;
      return true;
    }
    const std::string* key = &node.name;
    // Only the array carries the key; its elements have none. A count of 0 leaves an empty array.
    if (node.occurs) {
      json_.Open('[', key);
      key = nullptr;
    }
    for (int element = 0; element < count; ++element) {
      const std::string path = ChildPath(parent, node, element);
      // With 2 columns an element and the array starting at column 4, element 2 starts at 4 + 2 *
      // 2 = 8.
      const size_t elementColumn = column + static_cast<size_t>(element) * ColumnsOf(index);
      if (node.form == FieldForm::Group) {
        json_.Open('{', key);
        for (int child : node.children) {
          if (!Node(child, at, path, elementColumn + ColumnsBefore(node, child))) return false;
        }
        json_.Close('}');
      } else if (!Leaf(index, node, at, path, key, elementColumn)) {
        return false;
      }
    }
    if (node.occurs) json_.Close(']');
    // Steps over what a longer REDEFINES covers, so that the next item is read from its own place.
    at += node.trailing;
    return true;
  }

  size_t ColumnsOf(int index) const {
    // perElement is filled only for CSV; for JSON the columns are all 0 and go unused.
    return columns_.perElement.empty() ? 0 : columns_.perElement[static_cast<size_t>(index)];
  }
  size_t ColumnsBefore(const LayoutNode& group, int child) const {
    if (columns_.perElement.empty()) return 0;
    size_t columns = 0;
    for (int sibling : group.children) {
      if (sibling == child) break;
      // Uses occursMax and not the record's own count, because columns must not move from row to
      // row as offsets do. A sibling of up to 5 elements with 2 columns each takes 10, even where
      // the record holds 3.
      columns += columns_.perElement[static_cast<size_t>(sibling)] *
                 static_cast<size_t>(layout_.nodes[static_cast<size_t>(sibling)].occursMax);
    }
    return columns;
  }

  bool Leaf(int index, const LayoutNode& node, size_t& at, const std::string& path, const std::string* key, size_t column) {
    // A field of 4 bytes at offset 8 of a 10-byte record would end at 12, so the run stops before
    // any of it is read. This holds whether or not the run is strict.
    if (at + node.size > length_) {
      Stop(RecordsStatus::BadFraming, number_, offset_ + at, path,
           "record " + std::to_string(number_) + " at offset " + std::to_string(offset_) + ": its " +
               std::to_string(length_) + " bytes end inside field " + path + " (bytes " + std::to_string(at) + " to " +
               std::to_string(at + node.size) + " of the layout)");
      return false;
    }
    const unsigned char* bytes = record_ + at;
    const uint64_t fieldOffset = offset_ + at;
    // Moved on before decoding, so a field that cannot be read does not shift those after it;
    // fieldOffset keeps the start for messages.
    at += node.size;
    std::string value;
    bool readable = true;
    bool isText = false;
    FieldDigits digits;
    switch (node.form) {
      case FieldForm::Text:
      case FieldForm::Graphic: {
        const TextOutcome outcome = DecodeTextField(codecs_, node, bytes, value);
        readable = outcome.readable;
        isText = true;
        if (readable && outcome.substituted > 0) {
          // Counts fields, not codes: a field with three such codes adds 1. Unless the run is
          // strict, the decoded text is still written.
          ++counts_.substituted;
          if (!Bad(path, fieldOffset, "a code the set lacks in text field " + path)) return false;
        }
        break;
      }
      case FieldForm::Zoned:
        readable = DecodeZoned(node, bytes, codecs_.ebcdic, digits);
        break;
      case FieldForm::Packed:
        readable = DecodePacked(node, bytes, digits);
        break;
      case FieldForm::Binary:
        readable = DecodeBinary(node, bytes, digits);
        break;
      case FieldForm::HexReal:
        value = IbmRealToDecimal(bytes, static_cast<int>(node.size));
        break;
      case FieldForm::Group:
        break;
    }
    if (readable && (node.form == FieldForm::Zoned || node.form == FieldForm::Packed || node.form == FieldForm::Binary)) {
      value = FormatScaled(digits.negative, digits.digits, node.scale);
      // Any readable number is remembered, since an array further on may depend on it. In a
      // repeated group the last element decoded is the one that counts.
      counts_of_[static_cast<size_t>(index)] = CountOf(digits, node.scale);
    } else if (!readable) {
      counts_of_[static_cast<size_t>(index)] = kNoCount;
    }
    // Unless strict ends the run, the field becomes null in JSON and stays an empty cell in CSV,
    // and the record goes on.
    if (!readable) {
      ++counts_.nullFields;
      if (!Bad(path, fieldOffset, "field " + path + " cannot be read")) return false;
      json_.Raw(key, "null");
      return true;
    }
    if (isText) {
      json_.Text(key, value);
    } else {
      json_.Raw(key, value);
    }
    // cells_ has entries only for CSV, so this also keeps JSON runs from indexing an empty vector.
    if (!cells_.empty()) cells_[column] = value;
    return true;
  }

  // Notes a field that could not be read; false when that ends the run.
  bool Bad(const std::string& path, uint64_t offset, const std::string& what) {
    const std::string message = "record " + std::to_string(number_) + ": " + what + " (at offset " + std::to_string(offset) + ")";
    // Only the first is kept, also in a run that goes on to its end.
    if (firstBad_.status == RecordsStatus::Ok) {
      firstBad_.status = RecordsStatus::BadField;
      firstBad_.record = number_;
      firstBad_.offset = offset;
      firstBad_.field = path;
      firstBad_.message = message;
    }
    // A strict run turns the same finding into the error that ends it.
    if (!settings_.strict) return true;
    Stop(RecordsStatus::BadField, number_, offset, path, message);
    return false;
  }

  // Held by value, so the caller's layout may go away while decoding continues.
  const Layout layout_;
  const DecodeSettings settings_;
  const TextCodecs codecs_;
  RecordSplitter splitter_;
  CsvColumns columns_;
  std::vector<std::string> cells_;
  std::vector<int64_t> counts_of_;  // by node: the count a numeric field of this record held
  bool headerWritten_ = false;
  JsonRecord json_;
  // Set by Record for the length of one walk; the bytes are not owned here.
  const unsigned char* record_ = nullptr;
  size_t length_ = 0;
  uint64_t number_ = 0;
  uint64_t offset_ = 0;
};

RecordDecoder::RecordDecoder(const Layout& layout, const SetTables& set, const DecodeSettings& settings)
    : impl_(new Impl(layout, set, settings)) {}
RecordDecoder::~RecordDecoder() = default;
RecordsStatus RecordDecoder::Feed(const unsigned char* bytes, size_t size, std::string& out) { return impl_->Feed(bytes, size, out); }
RecordsStatus RecordDecoder::Finish(std::string& out) { return impl_->Finish(out); }
RecordsStatus RecordDecoder::status() const { return impl_->error_.status; }
const RecordsProblem& RecordDecoder::error() const { return impl_->error_; }
const RecordsProblem& RecordDecoder::firstBadField() const { return impl_->firstBad_; }
const RecordsCounts& RecordDecoder::counts() const { return impl_->counts_; }

}  // namespace v4records
