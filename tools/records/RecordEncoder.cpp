// JSON Lines back to records: each line's object laid into the record by the
// layout, numbers from their decimal text, FILLER as blanks, then framed.
#include <cstdint>
#include <vector>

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

// Below any int, so the range test in Node refuses a count that has not been written yet.
constexpr int64_t kNoCount = INT64_MIN;

}  // namespace

// Feed cuts the text into lines, and Line parses each and has Group, Node and Leaf build record_
// from it before framer_ adds it to out. The walk follows the layout, so the members of an object
// may come in any order. The first error stays in error_ and later calls return it.
class RecordEncoder::Impl {
 public:
  Impl(const Layout& layout, const SetTables& set, const EncodeSettings& settings)
      : layout_(layout),
        settings_(settings),
        codecs_(MakeTextCodecs(nullptr, set.inverse)),
        framer_(settings.framing, settings.recordLength != 0 ? settings.recordLength : layout.recordLength,
                settings.blockSize, codecs_.blank),
        counts_of_(layout.nodes.size(), kNoCount) {
    std::string why;
    if (layout.nodes.empty()) {
      Stop(RecordsStatus::BadSetup, "", "the layout describes no record");
    } else if (set.inverse == nullptr) {
      Stop(RecordsStatus::BadSetup, "", "the table to encode set " + std::to_string(set.number) + " is not loaded");
    } else if (!LayoutSuitsSet(layout, codecs_, why)) {
      Stop(RecordsStatus::BadSetup, "", layout.name + ": " + why);
    }
  }

  RecordsStatus Feed(const char* text, size_t size, std::string& out) {
    if (error_.status != RecordsStatus::Ok) return error_.status;
    // A piece may end anywhere, even inside a UTF-8 character, since only the line end is looked
    // for before a line is parsed.
    pending_.append(text, size);
    size_t start = 0;
    while (true) {
      // Starts at scanned_, so a long line that arrives in many pieces is not searched from its
      // beginning each time.
      const size_t end = pending_.find('\n', scanned_);
      if (end == std::string::npos) break;
      if (!Line(pending_.substr(start, end - start), out)) return error_.status;
      // Moved only after the line has succeeded, so an error reports the start of its own line. A
      // line of 2 bytes and its line end add 3.
      lineOffset_ += end + 1 - start;
      start = end + 1;
      scanned_ = start;
    }
    // Erased once for all the lines read, instead of moving the rest of the text after each one.
    pending_.erase(0, start);
    scanned_ = pending_.size();
    return error_.status;
  }

  RecordsStatus Finish(std::string& out) {
    if (error_.status != RecordsStatus::Ok) return error_.status;
    // A last line without a line end is still a record, and it must be added before the framer is
    // finished.
    if (!pending_.empty() && !Line(pending_, out)) return error_.status;
    pending_.clear();
    framer_.Finish(out);
    return error_.status;
  }

  RecordsProblem error_;
  RecordsCounts counts_;

 private:
  void Stop(RecordsStatus status, const std::string& field, const std::string& message) {
    error_.status = status;
    error_.record = number_;
    error_.offset = lineOffset_;
    error_.field = field;
    error_.message = message;
  }
  // Returns false in every case, so that a caller can report and leave in one statement.
  bool Fail(RecordsStatus status, const std::string& field, const std::string& what) {
    Stop(status, field,
         "record " + std::to_string(number_) + " (the line at offset " + std::to_string(lineOffset_) + ")" +
             (field.empty() ? "" : ", field " + field) + ": " + what);
    return false;
  }

  bool Line(std::string line, std::string& out) {
    // Lines may end in CR LF; the line feed has been cut off already.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Blank lines are skipped before number_ grows, so numbers in messages count records, not
    // lines.
    if (line.find_first_not_of(" \t") == std::string::npos) return true;
    ++number_;
    JsonValue value;
    size_t at = 0;
    std::string message;
    if (!ParseJson(line, value, at, message)) {
      return Fail(RecordsStatus::BadInput, "", "not JSON: " + message + " at column " + std::to_string(at + 1));
    }
    if (value.kind != JsonValue::Kind::Object) return Fail(RecordsStatus::BadInput, "", "not a JSON object");
    record_.clear();
    // Counts belong to one record; an old one could give an array the wrong length.
    counts_of_.assign(counts_of_.size(), kNoCount);
    if (!Group(layout_.nodes[0], value, "")) return false;
    std::string why;
    // Only a complete record reaches the framer, so a line that fails in the walk adds nothing to
    // out.
    if (!framer_.Add(record_, out, why)) return Fail(RecordsStatus::ValueTooBig, "", why);
    ++counts_.records;
    return true;
  }

  bool Group(const LayoutNode& group, const JsonValue& value, const std::string& path) {
    if (value.kind != JsonValue::Kind::Object) return Fail(RecordsStatus::BadInput, path, "not a JSON object");
    // Unknown names are looked for before any field is written. A misspelt name is thus reported
    // as such and not as a missing value for the field that was meant.
    for (const auto& member : value.members) {
      bool known = false;
      for (int child : group.children) known = known || layout_.nodes[static_cast<size_t>(child)].name == member.first;
      if (!known) return Fail(RecordsStatus::BadInput, path, "no field " + member.first + " in the layout here");
    }
    for (int child : group.children) {
      if (!Node(child, value, path)) return false;
    }
    return true;
  }

  // Appends one child of a group with all its elements to record_. parent is the JSON object of
  // that group, in which the child is looked up by name.
  bool Node(int index, const JsonValue& parent, const std::string& path) {
    const LayoutNode& node = layout_.nodes[static_cast<size_t>(index)];
    int count = node.occursMax;
    if (node.dependingOn >= 0) {
      const int64_t held = counts_of_[static_cast<size_t>(node.dependingOn)];
      // The count field must come earlier in storage order, because Leaf notes its value only when
      // it writes it.
      if (held < node.occursMin || held > node.occursMax) {
        return Fail(RecordsStatus::BadInput, ChildPath(path, node, 0),
                    layout_.nodes[static_cast<size_t>(node.dependingOn)].name + " holds no count of " +
                        std::to_string(node.occursMin) + " to " + std::to_string(node.occursMax));
      }
      count = static_cast<int>(held);
    }
    if (node.IsFiller()) {
      // FILLER needs no member in the JSON; its place is filled with the blank of the set,
      // trailing bytes included.
      record_.append(node.size * static_cast<size_t>(count) + node.trailing, static_cast<char>(codecs_.blank));
      return true;
    }
    const std::string named = path.empty() ? node.name : path + "." + node.name;
    const JsonValue* value = parent.Member(node.name);
    if (value == nullptr) return Fail(RecordsStatus::BadInput, named, "no value for it");
    if (node.occurs) {
      if (value->kind != JsonValue::Kind::Array) return Fail(RecordsStatus::BadInput, named, "not a JSON array");
      // The array must match exactly, for a fixed count as well as for one held in a field. With a
      // count of 3, an array of 2 is refused and not padded.
      if (value->items.size() != static_cast<size_t>(count)) {
        return Fail(RecordsStatus::BadInput, named,
                    std::to_string(value->items.size()) + " elements, not the " + std::to_string(count) + " it holds");
      }
    }
    for (int element = 0; element < count; ++element) {
      const JsonValue& item = node.occurs ? value->items[static_cast<size_t>(element)] : *value;
      const std::string elementPath = ChildPath(path, node, element);
      if (node.form == FieldForm::Group) {
        if (!Group(node, item, elementPath)) return false;
      } else if (!Leaf(index, node, item, elementPath)) {
        return false;
      }
    }
    // Fills what a longer REDEFINES covers, so that the next item starts at its own offset.
    record_.append(node.trailing, static_cast<char>(codecs_.blank));
    return true;
  }

  // Writes one elementary element. A failure may leave its bytes half done in record_, which does
  // no harm: the error ends the run before the record is framed.
  bool Leaf(int index, const LayoutNode& node, const JsonValue& value, const std::string& path) {
    const size_t at = record_.size();
    record_.append(node.size, '\0');
    // Taken after the append, which may move the string's storage. Nothing may be appended to
    // record_ while bytes is in use.
    unsigned char* bytes = reinterpret_cast<unsigned char*>(&record_[at]);
    std::string why;
    if (value.kind == JsonValue::Kind::Null) return Fail(RecordsStatus::BadInput, path, "null has no bytes to write");
    if (node.form == FieldForm::Text || node.form == FieldForm::Graphic) {
      if (value.kind != JsonValue::Kind::String) return Fail(RecordsStatus::BadInput, path, "not a JSON string");
      size_t substituted = 0;
      const TextFit fit = EncodeTextField(codecs_, node, value.text, bytes, substituted, why);
      // Text that is too long gets the same status as a number that is too big; other misfits
      // count as bad input.
      if (fit != TextFit::Fits) return Fail(fit == TextFit::TooLong ? RecordsStatus::ValueTooBig : RecordsStatus::BadInput, path, why);
      if (substituted > 0) {
        // Adds 1 for the field, however many characters were replaced. Only a strict run stops for
        // it.
        ++counts_.substituted;
        if (settings_.strict) return Fail(RecordsStatus::BadField, path, "a character the set lacks");
      }
      return true;
    }
    if (value.kind != JsonValue::Kind::Number) return Fail(RecordsStatus::BadInput, path, "not a JSON number");
    DecimalNumber number;
    // Parsed from the text of the JSON number, so no digit is lost to binary rounding.
    if (!ParseDecimalNumber(value.text, number)) return Fail(RecordsStatus::BadInput, path, "'" + value.text + "' is not a number");
    if (node.form == FieldForm::HexReal) {
      const RealFit fit = DecimalToIbmReal(number, static_cast<int>(node.size), bytes);
      if (fit == RealFit::Fits) return true;
      return Fail(RecordsStatus::ValueTooBig, path,
                  value.text + (fit == RealFit::TooLarge ? " is beyond the largest" : " is below the smallest") +
                      " IBM hexadecimal real of " + std::to_string(node.size) + " bytes");
    }
    FieldDigits digits;
    // With a scale of 2, 12.5 becomes the digits 1250, while 12.345 is refused and not rounded.
    if (!ScaledDigits(number, node.scale, digits.digits)) {
      return Fail(RecordsStatus::ValueTooBig, path,
                  value.text + " has more decimals than the field's " + std::to_string(node.scale));
    }
    // A number without digits loses its minus sign, so that -0 is not passed on as a negative
    // value.
    digits.negative = number.negative && !number.digits.empty();
    // Exactly one of the three applies: text, graphic and hexadecimal fields have returned above,
    // and Node sends groups elsewhere.
    bool fits = false;
    if (node.form == FieldForm::Zoned) fits = EncodeZoned(node, digits, codecs_.ebcdic, bytes, why);
    if (node.form == FieldForm::Packed) fits = EncodePacked(node, digits, bytes, why);
    if (node.form == FieldForm::Binary) fits = EncodeBinary(node, digits, bytes, why);
    if (!fits) return Fail(RecordsStatus::ValueTooBig, path, value.text + ": " + why);
    // Noted for an array further on that depends on this field, and only once the value is known
    // to fit.
    counts_of_[static_cast<size_t>(index)] = CountOf(digits, node.scale);
    return true;
  }

  const Layout layout_;
  const EncodeSettings settings_;
  // Must be declared before framer_, whose construction reads codecs_.blank: members are built in
  // the order of declaration, not of the initializer list.
  const TextCodecs codecs_;
  RecordFramer framer_;
  std::vector<int64_t> counts_of_;  // by node: the count a numeric field of this record holds
  std::string pending_;             // text after the last whole line
  size_t scanned_ = 0;              // of pending_, searched for a line end already
  uint64_t lineOffset_ = 0;         // input offset of pending_'s first byte: the line being read
  uint64_t number_ = 0;             // records (lines that are not blank) so far
  // The record being built; its size serves as the running offset.
  std::string record_;
};

RecordEncoder::RecordEncoder(const Layout& layout, const SetTables& set, const EncodeSettings& settings)
    : impl_(new Impl(layout, set, settings)) {}
RecordEncoder::~RecordEncoder() = default;
RecordsStatus RecordEncoder::Feed(const char* text, size_t size, std::string& out) { return impl_->Feed(text, size, out); }
RecordsStatus RecordEncoder::Finish(std::string& out) { return impl_->Finish(out); }
RecordsStatus RecordEncoder::status() const { return impl_->error_.status; }
const RecordsProblem& RecordEncoder::error() const { return impl_->error_; }
const RecordsCounts& RecordEncoder::counts() const { return impl_->counts_; }

}  // namespace v4records
