// One character field: the two field converters and trctrc under the
// conversion context.
#include <string.h>

#include "CharacterFieldTestSupport.h"

namespace {

constexpr unsigned char kGuard = 0xA5;

struct FieldResult {
  int result, status;
  Bytes output;  // the field's n bytes
  bool guardKept;
};

using Converter = int (*)(const int*, const int*, const char*, const int*, char*, const int*, int*, size_t, size_t);

// Runs a converter on input into an output of capacity bytes (followed by
// guard bytes), with a field length of n.
FieldResult RunConverter(Converter convert, int source, int target, const Bytes& input, int n, int capacity) {
  Bytes output(static_cast<size_t>(capacity > 0 ? capacity : 0) + 4, kGuard);
  FieldResult r{};
  r.status = -7;
  r.result = convert(&source, &target, reinterpret_cast<const char*>(input.data()), &n,
                     reinterpret_cast<char*>(output.data()), &capacity, &r.status, 1, 1);
  const size_t fieldBytes = n > 0 && n <= capacity ? static_cast<size_t>(n) : 0;
  r.output.assign(output.begin(), output.begin() + fieldBytes);
  r.guardKept = true;
  for (size_t i = fieldBytes; i < output.size(); ++i) r.guardKept = r.guardKept && output[i] == kGuard;
  return r;
}

TEST_F(CharacterFieldTest, ReadsALegacyFieldIntoSessionText) {
  FieldResult r = RunConverter(trcodew, 20, 120, Ebcdic037Of("Part 42 "), 8, 8);
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.output, BytesOf("Part 42 "));
  EXPECT_TRUE(r.guardKept);

  // A larger output receives only the field's bytes.
  r = RunConverter(trcodew, 5, 120, BytesOf("A~B"), 3, 10);
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.output, BytesOf("A_B"));  // the tilde has no code in the table
  EXPECT_TRUE(r.guardKept);
}

TEST_F(CharacterFieldTest, WritesSessionTextAsALegacyField) {
  FieldResult r = RunConverter(trcv5v4odew, 120, 20, BytesOf("Part 42 "), 8, 8);
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.output, Ebcdic037Of("Part 42 "));
  EXPECT_TRUE(r.guardKept);

  // The generic EBCDIC set writes with its national set (code page 9: US).
  r = RunConverter(trcv5v4odew, 120, 2, BytesOf("AB"), 2, 2);
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.output, Ebcdic037Of("AB"));
}

struct RefusalCase {
  bool writing;
  int source, target, n, capacity;
  int status;
};

std::ostream& operator<<(std::ostream& os, const RefusalCase& c) {
  return os << (c.writing ? "trcv5v4odew" : "trcodew") << " sets " << c.source << "," << c.target << " n " << c.n
            << " capacity " << c.capacity;
}

class FieldRefusal : public CharacterFieldTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(FieldRefusal, LeavesTheOutputAlone) {
  const RefusalCase& c = GetParam();
  const FieldResult r =
      RunConverter(c.writing ? trcv5v4odew : trcodew, c.source, c.target, BytesOf("ABCD"), c.n, c.capacity);
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.status, c.status);
  EXPECT_TRUE(r.guardKept);
  for (unsigned char b : r.output) EXPECT_EQ(b, kGuard);
}

INSTANTIATE_TEST_SUITE_P(Checks, FieldRefusal,
                         ::testing::Values(
                             // Length, then room, then the current-generation side, in that order.
                             RefusalCase{false, 20, 120, 0, 4, 1}, RefusalCase{false, 20, 60, -1, 4, 1},
                             RefusalCase{false, 20, 60, 4, 3, 2}, RefusalCase{false, 20, 60, 4, 4, 3},
                             RefusalCase{false, 20, 20, 4, 4, 3}, RefusalCase{true, 120, 20, 0, 4, 1},
                             RefusalCase{true, 60, 20, 4, 3, 2}, RefusalCase{true, 60, 20, 4, 4, 3}));

struct BlankCase {
  bool writing;
  int source, target;
  const char* input;  // a field of 5 bytes
  int result, status;
  unsigned char blank;
};

std::ostream& operator<<(std::ostream& os, const BlankCase& c) {
  return os << (c.writing ? "trcv5v4odew" : "trcodew") << " sets " << c.source << "," << c.target
            << (c.input[0] == 0 ? " empty" : " text");
}

class FieldBlank : public CharacterFieldTest, public ::testing::WithParamInterface<BlankCase> {};

// Empty fields and failed conversions are blanked: session text and ASCII or
// ISO legacy text with 0x20, EBCDIC legacy text with the EBCDIC space 0x40.
TEST_P(FieldBlank, FillsTheWholeField) {
  const BlankCase& c = GetParam();
  const Bytes input(c.input, c.input + 5);
  const FieldResult r = RunConverter(c.writing ? trcv5v4odew : trcodew, c.source, c.target, input, 5, 5);
  EXPECT_EQ(r.result, c.result);
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.output, Bytes(5, c.blank));
  EXPECT_TRUE(r.guardKept);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, FieldBlank,
    ::testing::Values(
        // A first byte of 0 makes the field empty, whatever follows.
        BlankCase{false, 20, 120, "\0ABCD", 0, 0, 0x20}, BlankCase{false, 60, 120, "\0ABCD", 0, 0, 0x20},
        BlankCase{true, 120, 60, "\0ABCD", 0, 0, 0x20}, BlankCase{true, 120, 20, "\0ABCD", 0, 0, 0x40},
        BlankCase{true, 120, 2, "\0ABCD", 0, 0, 0x40},
        // No table file for CPPEUK (set 21) or CPPAUK (set 6); 120 has none at all.
        BlankCase{false, 21, 120, "ABCDE", 1, 4, 0x20}, BlankCase{true, 120, 21, "ABCDE", 1, 4, 0x40},
        BlankCase{true, 120, 6, "ABCDE", 1, 4, 0x20}, BlankCase{false, 120, 120, "ABCDE", 1, 4, 0x20},
        // A set the catalogue does not know.
        BlankCase{false, 4, 120, "ABCDE", 1, 4, 0x20}, BlankCase{true, 120, 999, "ABCDE", 1, 4, 0x20}));

TEST_F(CharacterFieldTest, ConvertsInPlace) {
  Bytes field = Ebcdic037Of("in place");
  const int n = 8;
  int status = -7;
  const int ebcdic = 20, session = 120;
  char* bytes = reinterpret_cast<char*>(field.data());
  EXPECT_EQ(trcodew(&ebcdic, &session, bytes, &n, bytes, &n, &status, 1, 1), 0);
  EXPECT_EQ(field, BytesOf("in place"));
  EXPECT_EQ(trcv5v4odew(&session, &ebcdic, bytes, &n, bytes, &n, &status, 1, 1), 0);
  EXPECT_EQ(field, Ebcdic037Of("in place"));
}

// trctrc under a context set up as the cases say.
struct TrctrcResult {
  int result, error;
  Bytes output;
};

TrctrcResult Trctrc(const Bytes& input, int n, int capacity) {
  Bytes output(static_cast<size_t>(capacity > 0 ? capacity : 0), kGuard);
  TrctrcResult r{};
  r.error = -7;
  r.result = trctrc(reinterpret_cast<const char*>(input.data()), &n, reinterpret_cast<char*>(output.data()), &capacity,
                    &r.error, 1, 1);
  r.output = output;
  return r;
}

TEST_F(CharacterFieldTest, TrctrcConvertsInTheContextsDirection) {
  ReadSetup(20, 1, 1);
  TrctrcResult r = Trctrc(Ebcdic037Of("READ"), 4, 4);
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.error, 0);
  EXPECT_EQ(r.output, BytesOf("READ"));

  WriteSetup(20, 1, 1);
  r = Trctrc(BytesOf("BACK"), 4, 4);
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.error, 0);
  EXPECT_EQ(r.output, Ebcdic037Of("BACK"));

  // The converters' status comes back as the error.
  WriteSetup(20, 1, 1);
  r = Trctrc(BytesOf("BACK"), 4, 3);
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.error, 2);
}

TEST_F(CharacterFieldTest, TrctrcCopiesInCopyMode) {
  ReadSetup(60, 1, 1);  // session text itself: mode 2
  ASSERT_EQ(ContextNow().conversionMode, 2);
  const Bytes field = {'c', 0xE9, 0x00, 'p', 'y'};

  TrctrcResult r = Trctrc(field, 5, 5);
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.error, 0);
  EXPECT_EQ(r.output, field);

  // No room: nothing is copied.
  r = Trctrc(field, 5, 4);
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.error, 747);
  EXPECT_EQ(r.output, Bytes(4, kGuard));

  // A negative length is no count to copy.
  r = Trctrc(field, -1, 4);
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.error, 747);
  EXPECT_EQ(r.output, Bytes(4, kGuard));

  zethost::SetCrccopFailure(true);
  r = Trctrc(field, 5, 5);
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.error, 747);
  zethost::SetCrccopFailure(false);
}

struct ContextRefusalCase {
  bool writing;
  int set, realFormat, byteOrder;
  int error;
};

std::ostream& operator<<(std::ostream& os, const ContextRefusalCase& c) {
  return os << (c.writing ? "writing " : "reading ") << c.set << " formats " << c.realFormat << "," << c.byteOrder;
}

class TrctrcRefusal : public CharacterFieldTest, public ::testing::WithParamInterface<ContextRefusalCase> {};

TEST_P(TrctrcRefusal, LeavesTheOutputAlone) {
  const ContextRefusalCase& c = GetParam();
  if (c.writing)
    WriteSetup(c.set, c.realFormat, c.byteOrder);
  else
    ReadSetup(c.set, c.realFormat, c.byteOrder);
  const TrctrcResult r = Trctrc(BytesOf("ABCD"), 4, 4);
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.error, c.error);
  EXPECT_EQ(r.output, Bytes(4, kGuard));
}

INSTANTIATE_TEST_SUITE_P(Contexts, TrctrcRefusal,
                         ::testing::Values(
                             // Mode 0 on session text: the direction does not match the sets.
                             ContextRefusalCase{false, 60, 2, 2, 746}, ContextRefusalCase{true, 60, 2, 2, 746},
                             // Both sets 120 in mode 1: the legacy side is no single- or double-byte set.
                             ContextRefusalCase{true, 120, 1, 1, 747},
                             // Sets the attribute block refuses, on either side.
                             ContextRefusalCase{true, 34, 1, 1, 745}, ContextRefusalCase{false, 34, 1, 1, 745},
                             ContextRefusalCase{false, 4, 2, 2, 745}, ContextRefusalCase{true, 600, 2, 2, 745}));

}  // namespace
