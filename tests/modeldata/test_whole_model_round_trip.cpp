// A small big-endian IBM model of set 20 (EBCDIC-PV-US), read into the
// current generation the way the legacy model reader runs it and written back
// for its platform: integers, reals, character fields, tolerances and a
// language record. Read values are checked one by one; after writing back,
// every byte of the data and tolerance blocks must be as it was, except where
// a conversion loses information.
#include <gtest/gtest.h>
#include <limits.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "ZETHostControl.h"
#include "ZETLegacyModelStore.h"
#include "ZETLegacyRuntime.h"
#include "ZETV4DataAdminEntries.h"
#include "engine/ZETV4CSInstanceAccess.h"
#include "modeldata/ZETV4ConversionContext.h"
#include "session/ZETV4CSSessionState.h"
#include "support/Ebcdic037.h"
#include "support/Environment.h"
#include "support/SessionLocale.h"
#include "support/SourceTree.h"
#include "tables/ZETV4CSTableFile.h"
#include "tables/ZETV4CSTransTableCache.h"

namespace {

using Bytes = std::vector<unsigned char>;

constexpr int kMarkSet20 = 20 << 1;
constexpr int kIbmPlatform = 1;
constexpr int kBigEndian = 1;
constexpr int kIbmFormat = 1;
constexpr int kLanguageKey0 = 156, kLanguageKey1 = 39029;

Bytes BigEndian(uint64_t value, int width) {
  Bytes bytes(width);
  for (int i = 0; i < width; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * (width - 1 - i)));
  return bytes;
}

// Where each array of the model lies in the data block, and its contents.
struct ModelArray {
  size_t offset;
  Bytes bytes;
};

const int32_t kIntegers[] = {1, -2, 0x01020304, INT_MIN, INT_MAX, 0};
const int16_t kShorts[] = {1, -2, 0x1234, -32768, 32767};
struct IbmReal {
  uint64_t bits;  // big-endian IBM hexadecimal
  double value;
};
const IbmReal kSingles[] = {
    {0x41100000u, 1.0}, {0xC276A000u, -118.625}, {0x40800000u, 0.5}, {0x42640000u, 100.0}, {0, 0.0}};
const IbmReal kDoubles[] = {
    {0x4110000000000000u, 1.0},    {0xC276A00000000000u, -118.625}, {0x492540BE40000000u, 1e10},
    {0x0000000000000000u, 0.0},    {0x41FFFFFFFFFFFFFFu, 16.0},  // 56 significant bits: rounded
};
constexpr int kLossyDouble = 4;

// Read, a 0 byte of a field becomes a blank (it separates sub-strings and
// is not text); written back, that blank is the EBCDIC blank. Fields without
// 0 bytes come back as they were.
struct Field {
  const char* text;  // with its blank padding
  const char* read;  // as session text
  int length;
};
const Field kFields[] = {
    {"PART-A1     ", "PART-A1     ", 12},
    {"Bolt m8.x 2     ", "Bolt m8.x 2     ", 16},
    {"AB\0CD   ", "AB CD   ", 8},              // two sub-strings, kept at their positions
    {"\0\0\0\0\0\0\0\0", "        ", 8},  // an empty field
};

constexpr int kTolerances = 23;
constexpr int64_t kToleranceStep = 2;  // decale[4]

Bytes EbcdicField(const char* text, int length) {
  Bytes bytes;
  for (int i = 0; i < length; ++i) bytes.push_back(Ebcdic037Of(text[i]));
  return bytes;
}

struct Model {
  ModelArray integers, shorts, singles, doubles;
  std::vector<ModelArray> fields;
  int languageRecord = 0;
  size_t languageWordByte = 0;  // in the data block
};

// Lays the model out in the runtime stand-in: a flagged Japanese language
// record first, then the arrays, then the tolerances.
Model BuildModel() {
  Model model;
  decale[9] = 0;
  model.languageRecord = zethost::AddRecord(3);
  Bytes language = BigEndian(1, 4);                     // word 0: in use
  for (uint64_t word : {0x0A0B0C0Du, 0x00000041u, 0x01010101u}) {  // word 2: group 1, flag set
    const Bytes bytes = BigEndian(word, 4);
    language.insert(language.end(), bytes.begin(), bytes.end());
  }
  const int address = zethost::SetRecordData(model.languageRecord, kLanguageKey0, kLanguageKey1, language);
  EXPECT_EQ(address, 1);
  model.languageWordByte = 8 * (address - 1) + 8;

  size_t offset = 4096;
  auto place = [&offset](Bytes bytes) {
    ModelArray array{offset, std::move(bytes)};
    memcpy(data + array.offset, array.bytes.data(), array.bytes.size());
    offset += (array.bytes.size() + 15) / 8 * 8;  // a gap of at least 8 bytes
    return array;
  };
  auto join = [](const auto& values, int width, auto bits) {
    Bytes bytes;
    for (const auto& value : values) {
      const Bytes one = BigEndian(bits(value), width);
      bytes.insert(bytes.end(), one.begin(), one.end());
    }
    return bytes;
  };
  model.integers = place(join(kIntegers, 4, [](int32_t v) { return static_cast<uint32_t>(v); }));
  model.shorts = place(join(kShorts, 2, [](int16_t v) { return static_cast<uint16_t>(v); }));
  model.singles = place(join(kSingles, 4, [](const IbmReal& r) { return r.bits; }));
  model.doubles = place(join(kDoubles, 8, [](const IbmReal& r) { return r.bits; }));
  for (const Field& field : kFields) model.fields.push_back(place(EbcdicField(field.text, field.length)));

  decale[4] = kToleranceStep;
  for (int i = 0; i < kTolerances; ++i) {
    const Bytes bytes = BigEndian(kDoubles[i % kLossyDouble].bits, 8);
    memcpy(toler + 8 * (kToleranceStep + i), bytes.data(), 8);
  }
  return model;
}

template <typename T>
T Element(const ModelArray& array, int index) {
  T value;
  memcpy(&value, data + array.offset + sizeof(T) * index, sizeof value);
  return value;
}

void ConvertArrays(Model& model) {
  int count = sizeof kIntegers / sizeof kIntegers[0];
  std::vector<int32_t> integerCopy(count);
  EXPECT_EQ(cvti4(data + model.integers.offset, &count, integerCopy.data()), 0);
  count = sizeof kShorts / sizeof kShorts[0];
  std::vector<int16_t> shortCopy(count);
  EXPECT_EQ(cvti2(data + model.shorts.offset, &count, shortCopy.data()), 0);
  count = sizeof kSingles / sizeof kSingles[0];
  EXPECT_EQ(cvtr4(data + model.singles.offset, &count), 0);
  count = sizeof kDoubles / sizeof kDoubles[0];
  EXPECT_EQ(cvtr8(data + model.doubles.offset, &count), 0);
  for (size_t i = 0; i < model.fields.size(); ++i) {
    int length = kFields[i].length;
    EXPECT_EQ(cvtcrc(reinterpret_cast<char*>(data + model.fields[i].offset), &length, 1), 0) << "field " << i;
  }
  int error = -1;
  EXPECT_EQ(ZETolerEngine(error), 0);
  EXPECT_EQ(error, 0);
}

struct Reading {
  const char* what;
  const char* ansiCodePage;
  bool languageScan;  // cvtoolw, which scans the language records, instead of cvtinit
};

class WholeModelRoundTrip : public ::testing::TestWithParam<Reading> {
 protected:
  void SetUp() override {
    zetv4test::SetVariable("ZETReffilesPath", zetv4test::ShippedReffiles());
    ASSERT_TRUE(zetv4test::UseAnsiCodePage(GetParam().ansiCodePage)) << GetParam().ansiCodePage;
    ResetModelDataLayer();
    zethost::ResetModelStore();
    zethost::SetCurrentModel(true);
  }
  void TearDown() override { zetv4test::UseDefaultLocale(); }

  static Bytes DataBlock() { return Bytes(data, data + ZET_DATA_BLOCK_BYTES); }
  static Bytes ToleranceBlock() { return Bytes(toler, toler + ZET_TOLER_BLOCK_BYTES); }
};

TEST_P(WholeModelRoundTrip, ReadsValuesAndWritesBackTheOriginalBytes) {
  Model model = BuildModel();
  Bytes expectedData = DataBlock();
  const Bytes expectedToler = ToleranceBlock();

  // Reading set-up for the model's platform.
  int mode = -1, error = -1;
  if (GetParam().languageScan) {
    cvtoolw(kMarkSet20, kIbmPlatform, kBigEndian, mode, error);
  } else {
    ASSERT_EQ(cvtinit(&kMarkSet20, &kIbmPlatform, &kBigEndian, &mode, &error), 0);
  }
  ASSERT_EQ(error, 0);
  ASSERT_EQ(mode, 1);
  EXPECT_EQ(ZETV4ModelData.context.sourceSet, 20);  // the language never changes an EBCDIC model's set

  ConvertArrays(model);
  for (size_t i = 0; i < sizeof kIntegers / sizeof kIntegers[0]; ++i)
    EXPECT_EQ(Element<int32_t>(model.integers, i), kIntegers[i]) << "integer " << i;
  for (size_t i = 0; i < sizeof kShorts / sizeof kShorts[0]; ++i)
    EXPECT_EQ(Element<int16_t>(model.shorts, i), kShorts[i]) << "short " << i;
  for (size_t i = 0; i < sizeof kSingles / sizeof kSingles[0]; ++i)
    EXPECT_EQ(Element<float>(model.singles, i), static_cast<float>(kSingles[i].value)) << "single " << i;
  for (size_t i = 0; i < sizeof kDoubles / sizeof kDoubles[0]; ++i) {
    if (i == kLossyDouble)
      EXPECT_NEAR(Element<double>(model.doubles, i), kDoubles[i].value, 1e-14);
    else
      EXPECT_EQ(Element<double>(model.doubles, i), kDoubles[i].value) << "double " << i;
  }
  for (size_t i = 0; i < model.fields.size(); ++i)
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data + model.fields[i].offset), kFields[i].length),
              kFields[i].read)
        << "field " << i;
  for (int i = 0; i < kTolerances; ++i) {
    double value;
    memcpy(&value, toler + 8 * (kToleranceStep + i), sizeof value);
    EXPECT_EQ(value, kDoubles[i % kLossyDouble].value) << "tolerance " << i;
  }

  // A session with a language group stores the flagged record back without
  // its flag, in the model's byte order.
  if (GetParam().languageScan && std::string(GetParam().ansiCodePage) == "932") {
    ASSERT_EQ(zethost::ModdatCalls().size(), 1u);
    expectedData[model.languageWordByte + 3] = 0x01;
  } else {
    EXPECT_TRUE(zethost::ModdatCalls().empty());
  }

  // Writing set-up for the same platform, then the same entries again.
  cvtv5v4(20, kIbmFormat, kBigEndian, mode, error);
  ASSERT_EQ(error, 0);
  ASSERT_EQ(mode, 1);
  ConvertArrays(model);

  // Where the conversion loses information the bytes differ; everywhere
  // else they are the original ones.
  Bytes actualData = DataBlock();
  const size_t lossy = model.doubles.offset + 8 * kLossyDouble;
  EXPECT_NE(memcmp(&actualData[lossy], &expectedData[lossy], 8), 0);
  memcpy(&actualData[lossy], &expectedData[lossy], 8);
  for (size_t i = 0; i < model.fields.size(); ++i) {
    const Bytes writtenBack = EbcdicField(kFields[i].read, kFields[i].length);
    memcpy(&expectedData[model.fields[i].offset], writtenBack.data(), writtenBack.size());
  }
  for (size_t i = 0; i < actualData.size(); ++i)
    if (actualData[i] != expectedData[i]) {
      ADD_FAILURE() << "data byte " << i << " is " << int(actualData[i]) << ", was " << int(expectedData[i]);
      break;
    }
  EXPECT_TRUE(ToleranceBlock() == expectedToler);
}

INSTANTIATE_TEST_SUITE_P(Readers, WholeModelRoundTrip,
                         ::testing::Values(Reading{"Cvtinit", "1252", false},
                                           Reading{"LanguageScanWestern", "1252", true},
                                           Reading{"LanguageScanJapanese", "932", true}),
                         [](const ::testing::TestParamInfo<Reading>& info) { return std::string(info.param.what); });

}  // namespace
