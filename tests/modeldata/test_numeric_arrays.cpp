// Byte reversal, the integer converters with their copy array, and the real
// converters on big- and little-endian models in both directions, with what
// they hand to the conversion debug hook.
#include <gtest/gtest.h>
#include <limits.h>
#include <stdint.h>
#include <string.h>

#include <vector>

#include "ZETLegacyModelStore.h"
#include "ZETV4DataAdminEntries.h"
#include "modeldata/ZETV4ConversionContext.h"
#include "modeldata/ZETV4WorkingStorage.h"
#include "support/RealReference.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Two independent pairs of codes share the values 1 and 2: byte orders first, real formats second.
// kBig equals kIbm and kLittle equals kIeee, so the compiler accepts swapped arguments to
// SetContext; keep to the sequence order, format, order, format.
enum { kBig = 1, kLittle = 2, kIbm = 1, kIeee = 2 };

// The converters take their settings from the global ZETV4ModelData.context and report through the
// global ZETV4Working.arrayStatus and the hook call log, so the fixture resets that state before
// each test. A test that needs a known status word still has to seed it itself.
class NumericArrays : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetModelDataStorage();
    zethost::ResetModelStore();
  }

  // Reading is flagged with -1 and writing with 0. For the integer converters the flag decides
  // when the copy is taken: after the reversal when reading, before it when writing.
  static void SetContext(int sourceOrder, int sourceFormat, int targetOrder, int targetFormat, bool reading) {
    ZETV4ConversionContext& context = ZETV4ModelData.context;
    context.sourceByteOrder = sourceOrder;
    context.sourceRealFormat = sourceFormat;
    context.targetByteOrder = targetOrder;
    context.targetRealFormat = targetFormat;
    context.v4ToV5 = reading ? -1 : 0;
  }

  // A mismatch in the number of calls is recorded with EXPECT because gtest's ASSERT macros need a
  // function returning void. The static empty record gives the function something to refer to when
  // the log is empty, so the caller's comparison still runs.
  static const zethost::DebugHookCall& OnlyHookCall() {
    const auto& calls = zethost::DebugHookCalls();
    EXPECT_EQ(calls.size(), 1u);
    static const zethost::DebugHookCall none{};
    return calls.empty() ? none : calls.back();
  }
};

template <typename T>
Bytes BytesOf(const std::vector<T>& words) {
  Bytes bytes(words.size() * sizeof(T));
  memcpy(bytes.data(), words.data(), bytes.size());
  return bytes;
}

TEST_F(NumericArrays, SwapsReverseEachElement) {
  std::vector<uint32_t> words = {0x01020304u, 0x0A0B0C0Du, 0x11223344u};
  int count = 3;
  EXPECT_EQ(swapi4(words.data(), &count), 0);
  EXPECT_EQ(words, (std::vector<uint32_t>{0x04030201u, 0x0D0C0B0Au, 0x44332211u}));

  // count still holds 3 here and is passed by address, as the converters expect.
  std::vector<uint16_t> halves = {0x1234, 0xABCD, 0x00FF};
  EXPECT_EQ(swapi2(halves.data(), &count), 0);
  EXPECT_EQ(halves, (std::vector<uint16_t>{0x3412, 0xCDAB, 0xFF00}));

  // Odd and even counts, from an unaligned start, 64-bit elements.
  Bytes bytes(1 + 8 * 5);
  // Byte 0 is a guard in front of the elements and must stay 0. Element e covers bytes 1 + 8e to 8
  // + 8e, so for e = 0 expected[1] becomes 8 and expected[8] becomes 1.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i);
  Bytes expected = bytes;
  for (int e = 0; e < 5; ++e)
    for (int b = 0; b < 8; ++b) expected[1 + 8 * e + b] = bytes[1 + 8 * e + 7 - b];
  count = 5;
  EXPECT_EQ(swapr8(bytes.data() + 1, &count), 0);
  EXPECT_EQ(bytes, expected);
}

TEST_F(NumericArrays, SwapsWithoutElementsChangeNothing) {
  // INT_MIN is the hard case: it cannot be negated in an int, and multiplying it by an element
  // size overflows. A count below one has to be turned away before any such arithmetic or loop.
  for (int count : {0, -5, INT_MIN}) {
    Bytes bytes = {1, 2, 3, 4, 5, 6, 7, 8};
    const Bytes before = bytes;
    EXPECT_EQ(swapi2(bytes.data(), &count), 0);
    EXPECT_EQ(swapi4(bytes.data(), &count), 0);
    EXPECT_EQ(swapr8(bytes.data(), &count), 0);
    EXPECT_EQ(bytes, before) << count;
  }
}

TEST_F(NumericArrays, IntegersReadFromABigEndianModel) {
  SetContext(kBig, kIbm, kLittle, kIeee, true);
  // Big-endian 256. Reversed, the bytes 00 01 00 00 are 256 again for a little-endian reader.
  Bytes a = {0x00, 0x00, 0x01, 0x00};
  // The 0xEE filling differs from the expected bytes, so a copy that was never written fails the
  // comparison.
  Bytes b(4, 0xEE);
  int count = 1;
  EXPECT_EQ(cvti4(a.data(), &count, b.data()), 0);
  EXPECT_EQ(a, (Bytes{0x00, 0x01, 0x00, 0x00}));
  EXPECT_EQ(b, a);  // the copy receives the converted values

  std::vector<uint16_t> shorts = {0x0102, 0x0304}, copy(2, 0);
  count = 2;
  EXPECT_EQ(cvti2(shorts.data(), &count, copy.data()), 0);
  EXPECT_EQ(shorts, (std::vector<uint16_t>{0x0201, 0x0403}));
  EXPECT_EQ(copy, shorts);
}

TEST_F(NumericArrays, IntegersWrittenForABigEndianModel) {
  // When writing, the copy has to be taken before the reversal: the caller keeps usable host
  // values in b while a turns into model bytes. Reading does it the other way round, so the two
  // steps cannot share one fixed order.
  SetContext(kLittle, kIeee, kBig, kIbm, false);
  std::vector<uint16_t> a = {0x0102}, b = {0};
  int count = 1;
  EXPECT_EQ(cvti2(a.data(), &count, b.data()), 0);
  EXPECT_EQ(b[0], 0x0102);  // the copy keeps the current-generation value
  EXPECT_EQ(a[0], 0x0201);

  std::vector<uint32_t> words = {0x01020304u, 0xA0B0C0D0u}, copy(2, 0);
  count = 2;
  EXPECT_EQ(cvti4(words.data(), &count, copy.data()), 0);
  EXPECT_EQ(copy, (std::vector<uint32_t>{0x01020304u, 0xA0B0C0D0u}));
  EXPECT_EQ(words, (std::vector<uint32_t>{0x04030201u, 0xD0C0B0A0u}));
}

TEST_F(NumericArrays, IntegersWithEqualByteOrdersAreOnlyCopied) {
  for (bool reading : {true, false}) {
    // 0 and 3 are not known byte orders but are equal on both sides, so they too must end in a
    // plain copy. The int{} casts are needed because a braced list in a range-for must have a
    // single element type, and the enumerators would otherwise clash with the plain ints.
    for (int order : {int{kLittle}, int{kBig}, 0, 3}) {
      SetContext(order, kIeee, order, kIeee, reading);
      std::vector<uint32_t> a = {0x01020304u, 5u, 6u}, b(3, 0);
      int count = 3;
      cvti4(a.data(), &count, b.data());
      EXPECT_EQ(a, (std::vector<uint32_t>{0x01020304u, 5u, 6u}));
      EXPECT_EQ(b, a);
    }
  }
  // Orders outside 1 and 2 never reverse.
  SetContext(1, kIeee, 3, kIeee, true);
  // The two orders differ here, 1 against 3, and still nothing is reversed: inequality alone is
  // not the condition. The copy is made all the same.
  std::vector<uint16_t> a = {0x0102}, b = {0};
  int count = 1;
  cvti2(a.data(), &count, b.data());
  EXPECT_EQ(a[0], 0x0102);
  EXPECT_EQ(b[0], 0x0102);
}

TEST_F(NumericArrays, CopyArrayMayBeTheArrayOrOverlapIt) {
  SetContext(kBig, kIbm, kLittle, kIeee, true);
  std::vector<uint32_t> a = {0x01020304u, 0x05060708u};
  int count = 2;
  // Array and copy are the same memory. The values must be reversed exactly once, so the copying
  // step may neither undo nor repeat the reversal.
  cvti4(a.data(), &count, a.data());
  EXPECT_EQ(a, (std::vector<uint32_t>{0x04030201u, 0x08070605u}));

  // Writing, with the copy one element further on: it still receives the
  // values as they were, not the first one repeated.
  SetContext(kLittle, kIeee, kBig, kIbm, false);
  // The array is elements 0 to 2 and the copy is elements 1 to 3. Copying first with overlap
  // respected gives 1, 1, 2, 3; reversing the first three then gives 0x01000000, 0x01000000,
  // 0x02000000, and 3 stays unreversed beyond the array. A plain forward element loop would have
  // spread the 1 through the copy.
  std::vector<uint32_t> area = {1u, 2u, 3u, 0u};
  count = 3;
  cvti4(area.data(), &count, area.data() + 1);
  EXPECT_EQ(area, (std::vector<uint32_t>{0x01000000u, 0x01000000u, 0x02000000u, 3u}));
}

TEST_F(NumericArrays, IntegerConvertersWithoutElementsTouchNothing) {
  SetContext(kBig, kIbm, kLittle, kIeee, false);
  for (int count : {0, -1}) {
    // The copies start with a filling that differs from the arrays, so even a single element
    // copied by mistake would show.
    uint32_t a = 0x01020304u, b = 0xEEEEEEEEu;
    cvti4(&a, &count, &b);
    uint16_t a2 = 0x0102, b2 = 0xEEEE;
    cvti2(&a2, &count, &b2);
    EXPECT_EQ(a, 0x01020304u);
    EXPECT_EQ(b, 0xEEEEEEEEu);
    EXPECT_EQ(a2, 0x0102);
    EXPECT_EQ(b2, 0xEEEE);
  }
}

TEST_F(NumericArrays, HookSeesEachConverterWithItsTagCountAndStatusWord) {
  SetContext(kBig, kIbm, kLittle, kIeee, true);
  // Sized for three elements of the widest type, eight bytes each, so the same area serves all
  // four converters.
  Bytes area(8 * 3);
  Bytes copy(8 * 3);
  int count = 3;
  // Two different seeds show which status word the hook was handed and whether it ran before or
  // after the converter changed it.
  ZETV4Working.arrayStatus.cvti2 = 11;
  ZETV4Working.arrayStatus.cvti4 = 12;
  cvti2(area.data(), &count, copy.data());
  cvti4(area.data(), &count, copy.data());
  cvtr4(area.data(), &count);
  cvtr8(area.data(), &count);

  struct Expected {
    char tag;
    int byteCount;
    // Compared as an address: the hook must get the converter's own status word, not a copy of its
    // value.
    int* status;
  };
  // The byte count is the element count times the element size: 3 * 2 = 6, 3 * 4 = 12 and 3 * 8 =
  // 24. The tag's case separates the narrow type from the wide one.
  const Expected expected[] = {
      {'i', 6, &ZETV4Working.arrayStatus.cvti2},
      {'I', 12, &ZETV4Working.arrayStatus.cvti4},
      {'r', 12, &ZETV4Working.arrayStatus.cvtr4},
      {'R', 24, &ZETV4Working.arrayStatus.cvtr8},
  };
  const auto& calls = zethost::DebugHookCalls();
  // ASSERT rather than EXPECT, because the loop below indexes four entries and must not run on a
  // shorter log.
  ASSERT_EQ(calls.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(calls[i].array, area.data());
    EXPECT_EQ(calls[i].tag, expected[i].tag);
    EXPECT_EQ(calls[i].byteCount, expected[i].byteCount) << expected[i].tag;
    EXPECT_EQ(calls[i].status, expected[i].status) << expected[i].tag;
  }
  EXPECT_EQ(calls[0].statusAtCall, 11);
  EXPECT_EQ(ZETV4Working.arrayStatus.cvti2, 11);  // cvti2 never writes its status word
  // The hook still saw 12 although the word ends as 0, so cvti4 calls the hook before it clears
  // the status.
  EXPECT_EQ(calls[1].statusAtCall, 12);
  EXPECT_EQ(ZETV4Working.arrayStatus.cvti4, 0);  // cvti4 clears its own at the end
}

TEST_F(NumericArrays, HookByteCountIsClampedInsteadOfWrapping) {
  // Reading with equal byte orders converts nothing, so a huge count only
  // reaches the hook.
  SetContext(kLittle, kIeee, kLittle, kIeee, true);
  // One word is enough storage for counts up to INT_MAX only because it is passed as both array
  // and copy with equal byte orders, which leaves no element to move.
  uint32_t word = 0;
  struct Case {
    int count;
    int expected;
  };
  // With a 32-bit int, INT_MAX / 4 is 536870911 and times 4 gives 2147483644, which fits; one
  // element more gives 2147483648 and is clamped to INT_MAX. On the other side INT_MIN / 4 times 4
  // is exactly INT_MIN, and one less is clamped to it. Small negative counts are passed on as
  // negative sizes, -3 as -12, not as zero.
  const Case cases[] = {{INT_MAX, INT_MAX}, {INT_MAX / 4 + 1, INT_MAX}, {INT_MAX / 4, (INT_MAX / 4) * 4},
                        {INT_MIN, INT_MIN}, {INT_MIN / 4 - 1, INT_MIN}, {-3, -12}, {0, 0}};
  for (const Case& c : cases) {
    // OnlyHookCall expects a single entry, so the previous case's call has to be dropped first.
    zethost::ClearCallLog();
    cvti4(&word, &c.count, &word);
    EXPECT_EQ(OnlyHookCall().byteCount, c.expected) << c.count;
  }
  // The real converters do nothing for counts below one, whatever their size.
  zethost::ClearCallLog();
  const int lowest = INT_MIN;
  cvtr8(&word, &lowest);
  EXPECT_EQ(OnlyHookCall().byteCount, INT_MIN);
}

TEST_F(NumericArrays, RealsReadFromABigEndianIbmModel) {
  SetContext(kBig, kIbm, kLittle, kIeee, true);
  // 0x41100000 has exponent 0x41 - 64 = 1 and fraction 1/16, so 16 * 1/16 = 1.0. 0xC276A000 is
  // negative with exponent 2, so its fraction reads as hexadecimal 76.A, which is 118.625. The
  // expected bytes are the IEEE words 0x3F800000 and 0xC2ED4000 in little-endian order.
  Bytes singles = {0x41, 0x10, 0x00, 0x00, 0xC2, 0x76, 0xA0, 0x00};
  int count = 2;
  EXPECT_EQ(cvtr4(singles.data(), &count), 0);
  EXPECT_EQ(singles, (Bytes{0x00, 0x00, 0x80, 0x3F, 0x00, 0x40, 0xED, 0xC2}));

  Bytes doubles = {0x41, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  count = 1;
  EXPECT_EQ(cvtr8(doubles.data(), &count), 0);
  double value;
  memcpy(&value, doubles.data(), 8);
  EXPECT_EQ(value, 1.0);
}

TEST_F(NumericArrays, RealsWrittenForABigEndianIbmModel) {
  SetContext(kLittle, kIeee, kBig, kIbm, false);
  Bytes doubles = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F};
  int count = 1;
  EXPECT_EQ(cvtr8(doubles.data(), &count), 0);
  EXPECT_EQ(doubles, (Bytes{0x41, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));

  float single = -118.625f;
  EXPECT_EQ(cvtr4(&single, &count), 0);
  // After the call the variable holds big-endian IBM bytes, which mean nothing as a host float, so
  // they are compared as bytes.
  Bytes bytes(4);
  memcpy(bytes.data(), &single, 4);
  EXPECT_EQ(bytes, (Bytes{0xC2, 0x76, 0xA0, 0x00}));
}

TEST_F(NumericArrays, RealsOnLittleEndianModels) {
  // Formats differ, byte orders agree: converted in host order.
  SetContext(kLittle, kIbm, kLittle, kIeee, true);
  std::vector<uint32_t> singles = {0x41100000u};
  int count = 1;
  cvtr4(singles.data(), &count);
  EXPECT_EQ(singles[0], 0x3F800000u);
  SetContext(kLittle, kIeee, kLittle, kIbm, false);
  // This converts the result of the first call back, so the pair also checks that 1.0 survives the
  // round trip.
  cvtr4(singles.data(), &count);
  EXPECT_EQ(singles[0], 0x41100000u);

  // Formats agree, byte orders differ: only reversed, in either direction,
  // and the status word is cleared as for a conversion.
  for (bool reading : {true, false}) {
    SCOPED_TRACE(reading ? "reading" : "writing");
    if (reading)
      SetContext(kBig, kIeee, kLittle, kIeee, true);
    else
      SetContext(kLittle, kIbm, kBig, kIbm, false);
    // The infinity patterns and the tiny 0x00000001 would be replaced or rescaled by a format
    // conversion. Coming out with their bytes merely reversed, they prove that no conversion took
    // place.
    std::vector<uint64_t> doubles = {0x0102030405060708u, 0x7FF0000000000000u};
    std::vector<uint32_t> words = {0x01020304u, 0x7F800000u, 0x00000001u};
    int two = 2, three = 3;
    ZETV4Working.arrayStatus.cvtr4 = 9;
    ZETV4Working.arrayStatus.cvtr8 = 9;
    cvtr8(doubles.data(), &two);
    cvtr4(words.data(), &three);
    EXPECT_EQ(doubles, (std::vector<uint64_t>{0x0807060504030201u, 0x000000000000F07Fu}));
    EXPECT_EQ(words, (std::vector<uint32_t>{0x04030201u, 0x0000807Fu, 0x01000000u}));
    EXPECT_EQ(ZETV4Working.arrayStatus.cvtr4, 0);
    EXPECT_EQ(ZETV4Working.arrayStatus.cvtr8, 0);
  }
}

TEST_F(NumericArrays, BothSidesBigEndianConvertAroundAReversal) {
  // Not set up by either set-up routine: the words are reversed into host
  // order for the conversion and back, so the array stays big-endian.
  SetContext(kBig, kIbm, kBig, kIeee, true);
  Bytes singles = {0x41, 0x10, 0x00, 0x00};
  int count = 1;
  cvtr4(singles.data(), &count);
  EXPECT_EQ(singles, (Bytes{0x3F, 0x80, 0x00, 0x00}));
  SetContext(kBig, kIeee, kBig, kIbm, false);
  Bytes doubles = {0x3F, 0xF0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  cvtr8(doubles.data(), &count);
  EXPECT_EQ(doubles, (Bytes{0x41, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
  // With equal formats nothing changes at all.
  SetContext(kBig, kIeee, kBig, kIeee, true);
  cvtr8(doubles.data(), &count);
  EXPECT_EQ(doubles, (Bytes{0x41, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
}

TEST_F(NumericArrays, RealStatusWordHoldsTheLastElementsStatus) {
  SetContext(kLittle, kIbm, kLittle, kIeee, true);
  struct Case {
    std::vector<uint32_t> words;
    int status;
  };
  // Each row tells the last element's status from the first or the worst one. In the third row the
  // elements give 7, 5 and 4 in turn, and 4 remains because every element overwrites the word, a
  // clean one with 0.
  const Case cases[] = {
      {{0x41100000u, 0x41100000u, 0x7FFFFFFFu}, 7},  // only the last overflows
      {{0x7FFFFFFFu, 0x41100000u, 0x41100000u}, 0},  // only the first
      {{0x7FFFFFFFu, 0x00100000u, 0x42010000u}, 4},
      // Five elements: the last one after a full group of four.
      {{0x41100000u, 0x41100000u, 0x41100000u, 0x41100000u, 0x20100000u}, 6},
      {{0x41100000u, 0x41100000u, 0x41100000u, 0x00000001u}, 5},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> words = c.words;
    int count = static_cast<int>(words.size());
    // -1 is not a status the conversions produce, so a converter that never wrote the word would
    // be noticed.
    ZETV4Working.arrayStatus.cvtr4 = -1;
    cvtr4(words.data(), &count);
    EXPECT_EQ(ZETV4Working.arrayStatus.cvtr4, c.status) << std::hex << c.words.back();
  }

  SetContext(kLittle, kIeee, kLittle, kIbm, false);
  // Infinity gives status 1 and the largest IBM value, 1.0 gives 0, and the denormal gives 3 and
  // becomes zero. The word keeps the 3 of the last element.
  std::vector<uint64_t> doubles = {0x7FF0000000000000u, 0x3FF0000000000000u, 0x0000000000000001u};
  int count = 3;
  cvtr8(doubles.data(), &count);
  EXPECT_EQ(ZETV4Working.arrayStatus.cvtr8, 3);
  EXPECT_EQ(doubles, (std::vector<uint64_t>{0x7FFFFFFFFFFFFFFFu, 0x4110000000000000u, 0}));
}

TEST_F(NumericArrays, RealsWithNothingToConvertStillClearTheStatus) {
  SetContext(kLittle, kIeee, kLittle, kIeee, true);
  std::vector<uint32_t> singles = {0x7F800000u, 0x00000001u};
  // A NaN pattern held as an integer, so that no floating-point load can change its bits before
  // the comparison.
  std::vector<uint64_t> doubles = {0x7FF0000000000001u};
  int count = 2, one = 1;
  ZETV4Working.arrayStatus.cvtr4 = 9;
  ZETV4Working.arrayStatus.cvtr8 = 9;
  cvtr4(singles.data(), &count);
  cvtr8(doubles.data(), &one);
  EXPECT_EQ(singles, (std::vector<uint32_t>{0x7F800000u, 0x00000001u}));
  EXPECT_EQ(doubles[0], 0x7FF0000000000001u);
  EXPECT_EQ(ZETV4Working.arrayStatus.cvtr4, 0);
  EXPECT_EQ(ZETV4Working.arrayStatus.cvtr8, 0);
  EXPECT_EQ(zethost::DebugHookCalls().size(), 2u);
}

// This differs from arrays that have elements but need no conversion: those set the status to 0,
// while a count below one leaves the 9 alone. The hook is called in both situations, here 2 counts
// times 2 converters, 4 calls.
TEST_F(NumericArrays, RealsWithoutElementsLeaveTheStatusWord) {
  SetContext(kBig, kIbm, kLittle, kIeee, true);
  uint64_t value = 0x4110000000000000u;
  ZETV4Working.arrayStatus.cvtr4 = 9;
  ZETV4Working.arrayStatus.cvtr8 = 9;
  for (int count : {0, -2}) {
    cvtr4(&value, &count);
    cvtr8(&value, &count);
  }
  EXPECT_EQ(value, 0x4110000000000000u);
  EXPECT_EQ(ZETV4Working.arrayStatus.cvtr4, 9);
  EXPECT_EQ(ZETV4Working.arrayStatus.cvtr8, 9);
  EXPECT_EQ(zethost::DebugHookCalls().size(), 4u);
}

// Steps a linear congruential generator modulo 2^64. Its low bits repeat with short periods and
// the caller picks cases with r % 6, so the high bits are folded into the returned value; the
// state itself stays unfolded.
uint64_t NextRandom(uint64_t& state) {
  state = state * 6364136223846793005u + 1442695040888963407u;
  return state ^ (state >> 29);
}

// Real words of every kind mixed: mostly moderate normal numbers, with zeros,
// unnormalised and out-of-range ones, IEEE specials and arbitrary patterns
// dropped in at random, so that neighbours mix the common and the rare paths.
template <typename Word>
std::vector<Word> MixedReals(size_t count, uint64_t seed) {
  constexpr bool single = sizeof(Word) == 4;
  // Shift of the top byte, which in the IBM formats holds the sign and the seven exponent bits.
  constexpr int topShift = single ? 24 : 56;
  // For singles the shifted entries come to 0x00010000, 0x41000001 and 0x20100000. The last is a
  // valid IBM number that becomes an IEEE denormal.
  const Word specials[] = {
      0,
      static_cast<Word>(~Word{0}),
      static_cast<Word>(Word{1} << (sizeof(Word) * 8 - 1)),
      static_cast<Word>(Word{0x01} << (topShift - 8)),       // unnormalised, tiny
      static_cast<Word>(Word{0x41} << topShift | 1),         // unnormalised
      static_cast<Word>(single ? 0x7F800000u : 0x7FF0000000000000u),  // IEEE infinity
      static_cast<Word>(1),
      static_cast<Word>(Word{0x20} << topShift | Word{1} << (topShift - 4)),
  };
  std::vector<Word> words(count);
  uint64_t state = seed;
  for (Word& word : words) {
    // Out of six remainders, 0 picks a special, 1 an arbitrary pattern and the other four a
    // moderate number. Higher bits of r make the further choices, so these are not tied to the
    // remainder.
    const uint64_t r = NextRandom(state);
    // The shifted draw fills the upper half of a 64-bit word; for 32-bit words the cast drops it.
    const Word bits = static_cast<Word>(NextRandom(state) ^ (NextRandom(state) << 32));
    if (r % 6 == 0) {
      word = specials[(r >> 8) % (sizeof specials / sizeof specials[0])];
    } else if (r % 6 == 1) {
      word = bits;
    } else {
      // Top bytes run from 0x38 to 0x47. Read as IBM that is an exponent of 16 from -8 to 7; read
      // as an IEEE single it is roughly 2^-15 to 2^16, far from either format's limits.
      const Word exponent = static_cast<Word>(0x38u + (r >> 40) % 16) << topShift;  // moderate in both formats
      // Keeps the sign and everything below the top byte, 0x80FFFFFF for singles, and clears the
      // seven bits that exponent then fills.
      const Word keep = static_cast<Word>((Word{1} << (sizeof(Word) * 8 - 1)) | ((Word{1} << topShift) - 1));
      word = (bits & keep) | exponent;
    }
  }
  return words;
}

using real_reference::ConvertOne;
using real_reference::Reverse;

// The last three fields restate what the first four imply, so a new row must keep them in step:
// reverseBefore when the source is big-endian, reverseAfter when the target is, direction 0 from
// IBM to IEEE and 1 back. The formats must differ, because the check converts every word without
// looking at them.
struct Arrangement {
  int sourceOrder, sourceFormat, targetOrder, targetFormat;
  bool reverseBefore, reverseAfter;
  int direction;
};
const Arrangement kArrangements[] = {
    {kBig, kIbm, kLittle, kIeee, true, false, 0},     // reading a big-endian IBM model
    {kLittle, kIbm, kLittle, kIeee, false, false, 0},
    {kLittle, kIeee, kBig, kIbm, false, true, 1},     // writing a big-endian IBM model
    {kLittle, kIeee, kLittle, kIbm, false, false, 1},
    {kLittle, kIbm, kBig, kIeee, false, true, 0},
    {kBig, kIeee, kLittle, kIbm, true, false, 1},
    {kBig, kIbm, kBig, kIeee, true, true, 0},
};

// The array converters give, element for element, what trans4 and trans8
// give, in every arrangement of byte orders, from aligned and unaligned
// starts, with counts that do and do not fill whole groups.
template <typename Word>
void CheckAgainstOneByOne(int (*convert)(void*, const int*), const int& statusWord) {
  const std::vector<Word> input = MixedReals<Word>(100003, sizeof(Word));
  for (const Arrangement& a : kArrangements) {
    for (size_t offset : {size_t{0}, size_t{1}}) {
      // In groups of four these counts leave 3, 2 and 3 elements over, and the last one never
      // fills a group.
      for (int count : {100003, 100000 - 2, 3}) {
        SCOPED_TRACE(testing::Message() << "orders " << a.sourceOrder << a.targetOrder << " formats "
                                        << a.sourceFormat << a.targetFormat << " offset " << offset
                                        << " count " << count);
        // v4ToV5 is not set, although the rows convert in both directions: the real converters
        // have to find the direction from the two formats.
        ZETV4ConversionContext& context = ZETV4ModelData.context;
        context.sourceByteOrder = a.sourceOrder;
        context.sourceRealFormat = a.sourceFormat;
        context.targetByteOrder = a.targetOrder;
        context.targetRealFormat = a.targetFormat;

        std::vector<Word> expected(input.begin(), input.begin() + count);
        // ConvertOne receives this by reference for each word, so after the loop it holds the
        // status of the last element, which is what the array converter must leave behind.
        int lastStatus = -1;
        for (Word& word : expected) {
          Word w = a.reverseBefore ? Reverse(word) : word;
          w = ConvertOne(w, a.direction, lastStatus);
          word = a.reverseAfter ? Reverse(w) : w;
        }
        Bytes area(offset + static_cast<size_t>(count) * sizeof(Word));
        // memcpy is used because with offset 1 the elements are not aligned for Word and may not
        // be accessed through a Word pointer. It also leaves input untouched for the next
        // arrangement.
        memcpy(area.data() + offset, input.data(), static_cast<size_t>(count) * sizeof(Word));
        convert(area.data() + offset, &count);
        std::vector<Word> got(static_cast<size_t>(count));
        memcpy(got.data(), area.data() + offset, got.size() * sizeof(Word));

        size_t differing = 0;
        for (size_t i = 0; i < got.size(); ++i) {
          // Every mismatch is counted, but only the first four are printed, so a broken converter
          // does not flood the log with 100003 failures.
          if (got[i] != expected[i] && ++differing <= 4)
            ADD_FAILURE() << std::hex << "element " << i << " from " << input[i] << ": " << got[i] << " not "
                          << expected[i];
        }
        EXPECT_EQ(differing, 0u);
        // statusWord is a reference to the global word, so this reads what the call just left
        // there, not a value from when the check began.
        EXPECT_EQ(statusWord, lastStatus);
      }
    }
  }
}

TEST_F(NumericArrays, SinglesAgreeWithOneByOneConversion) {
  CheckAgainstOneByOne<uint32_t>(cvtr4, ZETV4Working.arrayStatus.cvtr4);
}

TEST_F(NumericArrays, DoublesAgreeWithOneByOneConversion) {
  CheckAgainstOneByOne<uint64_t>(cvtr8, ZETV4Working.arrayStatus.cvtr8);
}

}  // namespace
