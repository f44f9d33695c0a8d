// Generated records decoded to the JSON this test works out on its own, in
// every framing and in pieces of any size, then encoded back to the very
// same bytes; CSV of the same records; fields that cannot be read.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "RecordGenerator.h"

namespace {

using namespace records_test;
using v4records::Framing;
using v4records::RecordsStatus;

// The records depend on the seed alone. The tests rely on this: the example test calls this with
// the same count and seed several times and expects equal records.
std::vector<GeneratedRecord> Customers(size_t count, uint64_t seed) {
  CustomerGenerator generator(seed);
  std::vector<GeneratedRecord> records;
  for (size_t i = 0; i < count; ++i) records.push_back(generator.Next());
  return records;
}

// Every record ends in a line feed, the last one too, as in the decoder's output, so the two texts
// can be compared whole.
std::string JsonLines(const std::vector<GeneratedRecord>& records) {
  std::string text;
  for (const GeneratedRecord& record : records) text += record.json + "\n";
  return text;
}

// The piece is used in both directions: for the framed bytes given to the decoder and for the JSON
// text given to the encoder.
struct Framings {
  const char* name;
  Framing framing;
  size_t piece;  // bytes fed at a time
};

class RoundTrip : public ::testing::TestWithParam<Framings> {};

TEST_P(RoundTrip, DecodesToTheExpectedJsonAndEncodesBackToTheBytes) {
  const v4records::Layout layout = LayoutOf(kCustomerCopybook);
  const v4records::SetTables set = Tables(kEbcdicUs);
  const std::vector<GeneratedRecord> records = Customers(400, 1234);
  // The same block size has to frame the input and drive the encoder. With two different sizes the
  // blocks would break at other records, and the bytes would differ although each record was
  // right.
  constexpr size_t kBlock = 400;
  const Bytes input = Framed(records, GetParam().framing, layout.recordLength, kBlock);
  v4records::DecodeSettings decode;
  decode.framing = GetParam().framing;
  const DecodeRun decoded = Decode(layout, set, input, decode, GetParam().piece);
  ASSERT_EQ(decoded.status, RecordsStatus::Ok) << decoded.error.message;
  EXPECT_EQ(decoded.counts.records, records.size());
  // No null fields and no first bad field: the generated records must be readable throughout, or
  // the way back could not restore their bytes.
  EXPECT_EQ(decoded.counts.nullFields, 0u);
  EXPECT_EQ(decoded.firstBad.status, RecordsStatus::Ok) << decoded.firstBad.message;
  const std::string expected = JsonLines(records);
  // The decoded text is settled before it is encoded, so a failure further down points to the
  // encoder.
  ASSERT_EQ(decoded.text, expected);
  v4records::EncodeSettings encode;
  encode.framing = GetParam().framing;
  encode.blockSize = kBlock;
  const EncodeRun encoded = Encode(layout, set, decoded.text, encode, GetParam().piece);
  ASSERT_EQ(encoded.status, RecordsStatus::Ok) << encoded.error.message;
  EXPECT_EQ(encoded.counts.records, records.size());
  // Comparing inside EXPECT_TRUE keeps a failure from printing the bytes of 400 records.
  EXPECT_TRUE(encoded.bytes == input);
}

// Pieces of one byte split every length word. Sizes of 7 and 4093 fall out of step with the 4-byte
// words and the 400-byte blocks, so the cuts land at ever different places.
const Framings kFramings[] = {
    {"fixed_whole", Framing::Fixed, 1 << 20}, {"fixed_bytes", Framing::Fixed, 1},  {"rdw_whole", Framing::Rdw, 1 << 20},
    {"rdw_sevens", Framing::Rdw, 7},          {"bdw_whole", Framing::Bdw, 1 << 20}, {"bdw_bytes", Framing::Bdw, 1},
    {"bdw_odd", Framing::Bdw, 4093},
};

// The name column becomes part of the test's name, so it has to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Framings, RoundTrip, ::testing::ValuesIn(kFramings),
                         [](const ::testing::TestParamInfo<Framings>& info) { return std::string(info.param.name); });

TEST(Records, RandomBytesAndTextAreReadWithinBounds) {
  // Whatever the bytes, each field is read or null and the run goes on; whatever the
  // text, the encoder answers with a status (run under the sanitizers in CI).
  const v4records::Layout layout = LayoutOf(kCustomerCopybook);
  const v4records::SetTables set = Tables(kJapanese);
  // The seed is fixed, so the same noise and the same damage come back in every run and a failure
  // can be repeated.
  std::mt19937_64 random(99);
  Bytes noise(layout.recordLength * 50);
  for (unsigned char& byte : noise) byte = static_cast<unsigned char>(random());
  // A count outside its OCCURS range stops the run instead of giving a null, so each record's
  // count is overwritten with a valid one. It is a two-byte big-endian number 38 bytes before the
  // end of the record; a change to the end of the copybook has to change this distance too.
  for (size_t i = layout.recordLength - 38; i < noise.size(); i += layout.recordLength) {
    noise[i] = 0;  // ORDER-COUNT: 0-4
    noise[i + 1] = static_cast<unsigned char>(random() % 5);
  }
  // The default settings read fixed-length records, so 50 lengths of noise are 50 records whatever
  // the bytes hold.
  const DecodeRun run = Decode(layout, set, noise, {}, 97);
  ASSERT_EQ(run.status, RecordsStatus::Ok) << run.error.message;
  EXPECT_EQ(run.counts.records, 50u);
  // On average more than one field in each record has to be unreadable, which shows that the noise
  // reaches the null path.
  EXPECT_GT(run.counts.nullFields, 50u);
  const std::string text = JsonLines(Customers(20, 5));
  for (int i = 0; i < 200; ++i) {
    std::string damaged = text;
    // Up to three bytes change in each round, and any byte may be hit: a quote, a digit, a line
    // feed or a letter inside a text.
    for (int k = 0; k < 3; ++k) damaged[random() % damaged.size()] = static_cast<char>(random());
    const EncodeRun encoded = Encode(layout, set, damaged, {}, 61);
    // Either outcome is right, since a changed letter can still leave valid JSON. What is required
    // is that a failure carries a message.
    EXPECT_TRUE(encoded.status == RecordsStatus::Ok || !encoded.error.message.empty());
  }
}

TEST(Records, AsciiSetZonedAndText) {
  // ASCII zoned decimal: digits 30-39, a negative overpunch 70-79.
  const v4records::Layout layout = LayoutOf({"01  R.", "    05  T PIC X(4).", "    05  N PIC S9(3).", "    05  U PIC 9(2)."});
  const v4records::SetTables set = Tables(kAsciiUs);
  // Two records of 9 bytes. In the first, 73 is the digit 3 with a negative overpunch, so N is
  // -123; in the second the plain digit 6 at the end makes N positive.
  const Bytes input = {'a', 'b', ' ', ' ', '1', '2', 0x73, '0', '7', 'x', 'y', 'z', 'w', '4', '5', '6', '0', '0'};
  const DecodeRun run = Decode(layout, set, input);
  ASSERT_EQ(run.status, RecordsStatus::Ok) << run.error.message;
  // Trailing blanks of a text and leading zeros of a number are dropped: "ab" followed by two
  // blanks gives "ab", and 07 gives 7.
  EXPECT_EQ(run.text, "{\"T\":\"ab\",\"N\":-123,\"U\":7}\n{\"T\":\"xyzw\",\"N\":456,\"U\":0}\n");
  const EncodeRun back = Encode(layout, set, run.text);
  // The encoder has to put those blanks and zeros back from the layout alone for the bytes to
  // match.
  EXPECT_TRUE(back.bytes == input);
}

TEST(Records, CsvHeaderSubscriptsQualifiedNamesAndQuoting) {
  const v4records::Layout layout = LayoutOf({
      "01  R.",
      "    05  HOME.",
      "        10  CITY  PIC X(8).",
      "    05  WORK.",
      "        10  CITY  PIC X(8).",
      "    05  N         PIC 9 OCCURS 2.",
      "    05  FILLER    PIC X.",
      "    05  C         PIC 9 COMP.",
      "    05  L OCCURS 0 TO 2 DEPENDING ON C.",
      "        10  V     PIC X.",
  });
  const v4records::SetTables set = Tables(kEbcdicUs);
  // IBM037: , is 6B and " is 7F.
  Bytes input = {0xC1, 0x6B, 0xC2, 0x40, 0x40, 0x40, 0x40, 0x40, 0xE2, 0xC1, 0xE8, 0x40, 0x7F, 0xC8, 0xC9, 0x7F};
  // The digits fill the two elements of N, and the blank is the FILLER byte.
  const Bytes digits = Ebcdic037Of("12 ");
  input.insert(input.end(), digits.begin(), digits.end());
  // C takes two bytes as a binary field, and its value of 1 means that only the first element of L
  // is present.
  BigEndian(input, 1, 2);
  const Bytes v = Ebcdic037Of("Z");
  input.insert(input.end(), v.begin(), v.end());
  input.push_back(0x40);  // the fixed record's unused element
  v4records::DecodeSettings settings;
  settings.to = v4records::TextForm::Csv;
  const DecodeRun run = Decode(layout, set, input, settings);
  ASSERT_EQ(run.status, RecordsStatus::Ok) << run.error.message;
  // CITY occurs twice and is therefore qualified by its group, while names that are unique stand
  // alone. FILLER gets no column. V has columns up to the table's maximum of 2, and the absent
  // second element leaves its cell empty, so every row has the same number of cells. A comma or a
  // quote in a value puts it in quotes, with inner quotes doubled.
  EXPECT_EQ(run.text,
            "HOME.CITY,WORK.CITY,N_1,N_2,C,V_1,V_2\r\n"
            "\"A,B\",\"SAY \"\"HI\"\"\",1,2,1,Z,\r\n");
}

TEST(Records, FieldsThatCannotBeReadAreNullAndNamed) {
  const v4records::Layout layout =
      LayoutOf({"01  R.", "    05  A PIC S9(3) COMP-3.", "    05  G.", "        10  B PIC 9(2).", "    05  C PIC X(2)."});
  const v4records::SetTables set = Tables(kEbcdicUs);
  // Record 1 reads; record 2 has a packed digit A; record 3 a zoned zone C in an unsigned field's first digit.
  const Bytes input = {0x12, 0x3C, 0xF1, 0xF2, 0xC1, 0xC2, 0x1A, 0x3D, 0xF1, 0xF2, 0xC1, 0xC2,
                       0x12, 0x3D, 0xC1, 0xF2, 0xC1, 0xC2};
  // Without strict, an unreadable field becomes null and the fields after it are still read, since
  // each field's place comes from the layout and not from the contents of its neighbours.
  const DecodeRun run = Decode(layout, set, input);
  ASSERT_EQ(run.status, RecordsStatus::Ok) << run.error.message;
  EXPECT_EQ(run.text,
            "{\"A\":123,\"G\":{\"B\":12},\"C\":\"AB\"}\n"
            "{\"A\":null,\"G\":{\"B\":12},\"C\":\"AB\"}\n"
            "{\"A\":-123,\"G\":{\"B\":null},\"C\":\"AB\"}\n");
  EXPECT_EQ(run.counts.nullFields, 2u);
  EXPECT_EQ(run.firstBad.status, RecordsStatus::BadField);
  // The first bad field stays the one of record 2 although record 3 has one too. Records are 2 + 2
  // + 2 = 6 bytes long, so its offset is 6.
  EXPECT_EQ(run.firstBad.record, 2u);
  EXPECT_EQ(run.firstBad.field, "A");
  EXPECT_EQ(run.firstBad.offset, 6u);
  v4records::DecodeSettings strict;
  strict.strict = true;
  const DecodeRun stopped = Decode(layout, set, input, strict);
  EXPECT_EQ(stopped.status, RecordsStatus::BadField);
  EXPECT_EQ(stopped.error.record, 2u);
  // The record that fails under strict leaves nothing in the text, not even its opening brace.
  // Only the whole record before it is there.
  EXPECT_EQ(stopped.text, "{\"A\":123,\"G\":{\"B\":12},\"C\":\"AB\"}\n");
  // The field's place in the input: record 3's B at offset 12 + 2.
  const DecodeRun third = Decode(layout, set, Bytes(input.begin() + 12, input.end()), strict);
  EXPECT_EQ(third.error.field, "G.B");
  EXPECT_EQ(third.error.offset, 2u);
}

// The count decides how many elements are read, so a wrong one cannot be turned into a null like
// other bad fields. The run stops even without strict.
TEST(Records, DependingOnCountOutsideItsRangeStops) {
  const v4records::Layout layout =
      LayoutOf({"01  R.", "    05  N PIC 9 COMP.", "    05  E OCCURS 1 TO 2 DEPENDING ON N PIC X."});
  const v4records::SetTables set = Tables(kEbcdicUs);
  // The record is 2 + 2 bytes long, and N holds 3 where at most 2 elements are allowed.
  const DecodeRun run = Decode(layout, set, {0x00, 0x03, 0xC1, 0xC2});
  EXPECT_EQ(run.status, RecordsStatus::BadField);
  EXPECT_EQ(run.error.record, 1u);
  EXPECT_NE(run.error.message.find("N holds 3"), std::string::npos) << run.error.message;
}

TEST(Records, NegativeZeroIsZeroAndDecimalsKeepTheirScale) {
  const v4records::Layout layout = LayoutOf({"01  R.", "    05  P PIC S9(3)V99 COMP-3.", "    05  Z PIC S9V9."});
  const v4records::SetTables set = Tables(kEbcdicUs);
  // The first record holds a negative zero twice: the sign D ends the packed field and is the zone
  // of the last zoned digit. In the second, 10 00 0C holds the digits 10000 with two decimals, and
  // F0 C5 is 05 with one decimal.
  const DecodeRun run = Decode(layout, set, {0x00, 0x00, 0x0D, 0xF0, 0xD0, 0x10, 0x00, 0x0C, 0xF0, 0xC5});
  // Zeros after the point are kept as the picture has them, so P is written as 100.00 and not as
  // 100.
  EXPECT_EQ(run.text, "{\"P\":0.00,\"Z\":0.0}\n{\"P\":100.00,\"Z\":0.5}\n");
}

// An empty field means that the error belongs to the line as a whole, as with a key the layout
// lacks or text that is not JSON.
struct BadValue {
  const char* what;
  const char* line;
  RecordsStatus status;
  const char* field;
};

class EncodeErrors : public ::testing::TestWithParam<BadValue> {};

TEST_P(EncodeErrors, NameTheRecordAndField) {
  const v4records::Layout layout = LayoutOf({"01  R.", "    05  P PIC S9(3)V9 COMP-3.", "    05  B PIC S9(4) COMP.",
                                             "    05  U PIC 9(2).", "    05  T PIC X(3).", "    05  F COMP-1."});
  const v4records::SetTables set = Tables(kEbcdicUs);
  // 32767 has more digits than S9(4) but is accepted: the bound for a binary field is what its two
  // bytes can hold, and the table below tries 32768 as the first value beyond it.
  const std::string good = "{\"P\":1.5,\"B\":32767,\"U\":0,\"T\":\"abc\",\"F\":1}\n";
  // The extra line feed puts an empty line between the good line and the bad one. It is not
  // counted as a record, but it does count in the offset.
  const EncodeRun run = Encode(layout, set, good + "\n" + GetParam().line + "\n");
  EXPECT_EQ(run.status, GetParam().status) << run.error.message;
  EXPECT_EQ(run.error.record, 2u);
  // The offset is that of the start of the bad line in the text: the good line with its line feed,
  // then one byte for the empty line.
  EXPECT_EQ(run.error.offset, good.size() + 1);
  EXPECT_EQ(run.error.field, GetParam().field) << run.error.message;
  EXPECT_NE(run.error.message.find("record 2"), std::string::npos) << run.error.message;
}

// P is S9(3)V9, so 1234 has one digit too many before the point and 1.25 one too many after it;
// the value is refused, not rounded. 1e76 lies beyond the largest COMP-1 value, about 7.2e75. A
// leading zero as in 01 is not a JSON number, and a quoted "1" is not taken for one. A key that is
// missing or null is an error too, with no default filled in.
const BadValue kBadValues[] = {
    {"too_many_digits", "{\"P\":1234,\"B\":0,\"U\":0,\"T\":\"\",\"F\":0}", RecordsStatus::ValueTooBig, "P"},
    {"too_many_decimals", "{\"P\":1.25,\"B\":0,\"U\":0,\"T\":\"\",\"F\":0}", RecordsStatus::ValueTooBig, "P"},
    {"binary_beyond_bytes", "{\"P\":0,\"B\":32768,\"U\":0,\"T\":\"\",\"F\":0}", RecordsStatus::ValueTooBig, "B"},
    {"negative_unsigned", "{\"P\":0,\"B\":0,\"U\":-1,\"T\":\"\",\"F\":0}", RecordsStatus::ValueTooBig, "U"},
    {"text_too_long", "{\"P\":0,\"B\":0,\"U\":0,\"T\":\"abcd\",\"F\":0}", RecordsStatus::ValueTooBig, "T"},
    {"real_too_large", "{\"P\":0,\"B\":0,\"U\":0,\"T\":\"\",\"F\":1e76}", RecordsStatus::ValueTooBig, "F"},
    {"not_a_number", "{\"P\":\"1\",\"B\":0,\"U\":0,\"T\":\"\",\"F\":0}", RecordsStatus::BadInput, "P"},
    {"bad_number", "{\"P\":01,\"B\":0,\"U\":0,\"T\":\"\",\"F\":0}", RecordsStatus::BadInput, "P"},
    {"null", "{\"P\":null,\"B\":0,\"U\":0,\"T\":\"\",\"F\":0}", RecordsStatus::BadInput, "P"},
    {"missing", "{\"P\":0,\"B\":0,\"T\":\"\",\"F\":0}", RecordsStatus::BadInput, "U"},
    {"unknown_key", "{\"P\":0,\"B\":0,\"U\":0,\"T\":\"\",\"F\":0,\"X\":1}", RecordsStatus::BadInput, ""},
    {"not_json", "{\"P\":0,", RecordsStatus::BadInput, ""},
};

// The names come from the what column, which therefore needs a unique word of letters, digits and
// underscores in each row.
INSTANTIATE_TEST_SUITE_P(Cases, EncodeErrors, ::testing::ValuesIn(kBadValues),
                         [](const ::testing::TestParamInfo<BadValue>& info) { return std::string(info.param.what); });

TEST(Records, JapaneseTextAndGraphicFields) {
  const v4records::Layout layout = LayoutOf({"01  R.", "    05  T PIC X(12).", "    05  G PIC G(4)."});
  const v4records::SetTables set = Tables(kJapanese);
  // The same two kanji go into both fields, so that their bytes can be compared further down.
  const std::string json = "{\"T\":\"AB\xE6\x97\xA5\xE6\x9C\xAC\",\"G\":\"\xE6\x97\xA5\xE6\x9C\xAC\"}\n";  // AB日本, 日本
  const EncodeRun encoded = Encode(layout, set, json);
  ASSERT_EQ(encoded.status, RecordsStatus::Ok) << encoded.error.message;
  const Bytes& bytes = encoded.bytes;
  // T takes 12 bytes, and G takes two bytes for each of its 4 characters.
  ASSERT_EQ(bytes.size(), 12u + 8);
  // X: A B SO kanji kanji SI, blanks; G: two kanji without shift bytes, then two ideographic spaces.
  EXPECT_EQ(bytes[2], 0x0E);
  // The shift-out at 2 and the shift-in at 7 enclose the two kanji in bytes 3-6. They take up room
  // in the X field: the text fills 8 of its 12 bytes.
  EXPECT_EQ(bytes[7], 0x0F);
  EXPECT_EQ(Bytes(bytes.begin() + 8, bytes.begin() + 12), Bytes(4, 0x40));
  // The double-byte codes are the same in both fields. Only the shift bytes differ, which the G
  // field does without because its form already says that every character has two bytes.
  EXPECT_EQ(Bytes(bytes.begin() + 12, bytes.begin() + 16), Bytes(bytes.begin() + 3, bytes.begin() + 7));
  // An ideographic space is 40 40 in this set, so two of them look just like four single-byte
  // blanks.
  EXPECT_EQ(Bytes(bytes.begin() + 16, bytes.end()), Bytes(4, 0x40));
  const DecodeRun decoded = Decode(layout, set, bytes);
  ASSERT_EQ(decoded.status, RecordsStatus::Ok) << decoded.error.message;
  // The padding is dropped again in both fields, so the text comes back as it went in.
  EXPECT_EQ(decoded.text, json);
  // A shift byte inside a G field cannot be read there.
  Bytes shifted = bytes;
  // Byte 12 is the first of G. T is left alone, so exactly one field turns null.
  shifted[12] = 0x0E;
  EXPECT_EQ(Decode(layout, set, shifted).counts.nullFields, 1u);
  // Single-byte sets have no graphic fields.
  EXPECT_EQ(Decode(layout, Tables(kEbcdicUs), bytes).status, RecordsStatus::BadSetup);
}

TEST(Records, CharactersTheSetLacksAreStandInsOrAnError) {
  const v4records::Layout layout = LayoutOf({"01  R.", "    05  T PIC X(4)."});
  const v4records::SetTables set = Tables(kEbcdicUs);
  const std::string json = "{\"T\":\"A\xE6\x97\xA5\"}\n";  // A and a kanji
  const EncodeRun run = Encode(layout, set, json);
  ASSERT_EQ(run.status, RecordsStatus::Ok) << run.error.message;
  EXPECT_EQ(run.counts.substituted, 1u);
  ASSERT_EQ(run.bytes.size(), 4u);
  EXPECT_EQ(run.bytes[0], 0xC1);
  v4records::EncodeSettings strict;
  strict.strict = true;
  const EncodeRun stopped = Encode(layout, set, json, strict);
  // Under strict, the same character stops the run, and the error names the field that holds it.
  EXPECT_EQ(stopped.status, RecordsStatus::BadField);
  EXPECT_EQ(stopped.error.field, "T");
}

TEST(Records, TextTheSetCannotReadIsNamed) {
  // A shift-out in single-byte EBCDIC text: a LOW LINE stand-in or a field
  // that cannot be read, as the codec's choice is; named either way.
  const v4records::Layout layout = LayoutOf({"01  R.", "    05  N PIC 9.", "    05  T PIC X(3)."});
  const v4records::SetTables set = Tables(kEbcdicUs);
  // Two records of 4 bytes. The second has the shift-out, 0E, in the middle of T.
  const DecodeRun run = Decode(layout, set, {0xF1, 0xF1, 0xC1, 0xC2, 0xF2, 0xC1, 0x0E, 0xC2});
  ASSERT_EQ(run.status, RecordsStatus::Ok) << run.error.message;
  EXPECT_EQ(run.firstBad.record, 2u);
  EXPECT_EQ(run.firstBad.field, "T");
  // The offset is that of the field's start, 4 + 1, and not of the shift-out at 6.
  EXPECT_EQ(run.firstBad.offset, 5u);
  if (run.counts.substituted == 1) {
    EXPECT_EQ(run.text, "{\"N\":1,\"T\":\"1AB\"}\n{\"N\":2,\"T\":\"A_B\"}\n");
  } else {
    EXPECT_EQ(run.counts.nullFields, 1u);
    EXPECT_EQ(run.text, "{\"N\":1,\"T\":\"1AB\"}\n{\"N\":2,\"T\":null}\n");
  }
}

TEST(Records, LowValuesInTextComeBack) {
  const v4records::Layout layout = LayoutOf({"01  R.", "    05  T PIC X(4)."});
  const v4records::SetTables set = Tables(kEbcdicUs);
  // The zero bytes stand between two letters, where they are part of the value and not padding.
  const Bytes input = {0xC1, 0x00, 0x00, 0xC2};
  const DecodeRun run = Decode(layout, set, input);
  // The text holds the escapes as written, a backslash and u0000, because JSON does not allow raw
  // control characters in a string. The encoder has to turn them back into the two zero bytes.
  EXPECT_EQ(run.text, "{\"T\":\"A\\u0000\\u0000B\"}\n");
  EXPECT_TRUE(Encode(layout, set, run.text).bytes == input);
}

// The example of the README: the copybook and an extract of three records,
// kept as the generator makes them (ZETV4_WRITE_EXAMPLES=1 writes them anew).
TEST(Records, ExampleExtractIsTheGenerators) {
  const std::string folder = ZETV4_SOURCE_DIR "/examples/records/";
  const std::string copybook = FixedForm(kCustomerCopybook);
  const Bytes extract = Framed(Customers(3, 7), Framing::Rdw, 0);
  // With the variable set, the files are rewritten before they are read, so the comparisons below
  // then check only what was just written. Only a run without it can show that the stored files
  // have drifted from the generator.
  if (std::getenv("ZETV4_WRITE_EXAMPLES") != nullptr) {
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before they are read below. Binary mode keeps line feeds and record bytes from
    // being translated.
    std::ofstream(folder + "customer.cpy", std::ios::binary) << copybook;
    std::ofstream(folder + "customer.rdw", std::ios::binary).write(reinterpret_cast<const char*>(extract.data()),
                                                                   static_cast<std::streamsize>(extract.size()));
    std::ofstream(folder + "customer.jsonl", std::ios::binary) << JsonLines(Customers(3, 7));
  }
  // A file that cannot be opened gives an empty string, so a missing example shows up as a failed
  // comparison.
  const auto read = [&](const char* name) {
    std::ifstream file(folder + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  };
  EXPECT_EQ(read("customer.cpy"), copybook);
  const std::string stored = read("customer.rdw");
  EXPECT_TRUE(Bytes(stored.begin(), stored.end()) == extract);
  // What the decoder writes for it, as the README shows.
  EXPECT_EQ(read("customer.jsonl"), JsonLines(Customers(3, 7)));
  // The braces set the framing by its position in DecodeSettings, not by its name. Without it the
  // decoder would take the extract for fixed-length records.
  const DecodeRun run = Decode(LayoutOf(kCustomerCopybook), Tables(kEbcdicUs), extract, {Framing::Rdw});
  // The stored JSON was compared with the generator's above; here the decoder has to arrive at the
  // same text from the extract.
  EXPECT_EQ(run.text, read("customer.jsonl"));
}

}  // namespace
