// Copybooks to layouts: every form's size, the fixed-form columns, REDEFINES
// and OCCURS, and the line that a copybook this reader cannot take names.
#include <gtest/gtest.h>

#include <iterator>

#include "RecordsFixture.h"

namespace {

using namespace records_test;
using v4records::FieldForm;
using v4records::Layout;
using v4records::LayoutNode;

// A group's children are indices into layout.nodes, not pointers, so the layout has to outlive the
// returned reference. The at() call throws when a group has fewer children than a test expects,
// which fails that test instead of reading past the vector.
const LayoutNode& Child(const Layout& layout, const LayoutNode& group, size_t i) {
  return layout.nodes[static_cast<size_t>(group.children.at(i))];
}

TEST(Copybook, EveryFormHasItsSize) {
  const Layout layout = LayoutOf({
      "01  REC.",
      "    05  NAME        PIC X(10).",
      "    05  AMOUNT      PIC S9(7)V99 COMP-3.",
      "    05  EVEN        PIC 9(4) PACKED-DECIMAL.",
      "    05  QTY         PIC S9(4) COMP.",
      "    05  BIG         PIC 9(9) BINARY.",
      "    05  HUGE        PIC S9(18) COMP-5.",
      "    05  ZONED       PIC S999V99.",
      "    05  SEP         PIC S9(3) SIGN LEADING SEPARATE.",
      "    05  RATE        COMP-1.",
      "    05  EXACT       USAGE IS COMP-2.",
      "    05  KANJI       PIC G(3).",
      "    05  WIDE        PIC N(2).",
      "    05  FILLER      PIC X(2).",
  });
  const LayoutNode& record = layout.nodes[0];
  EXPECT_EQ(record.name, "REC");
  // For Text and Graphic rows, digits holds the number of characters in the picture, while size is
  // in bytes: PIC G(3) has digits 3 and size 6.
  struct Expected {
    const char* name;
    FieldForm form;
    size_t size;
    int digits, scale;
    bool isSigned;
  };
  // Packed fields hold two digits to a byte with the last half byte kept for the sign: AMOUNT has
  // 9 digits and a sign, 10 halves in 5 bytes, and EVEN has 4 digits and a sign, 5 halves rounded
  // up to 3 bytes. Binary fields take 2, 4 or 8 bytes for 4, 9 and 18 digits. ZONED spends no byte
  // on its V or its sign, but SEP gains one for its separate sign: 3 + 1 = 4.
  const Expected expected[] = {
      {"NAME", FieldForm::Text, 10, 10, 0, false},     {"AMOUNT", FieldForm::Packed, 5, 9, 2, true},
      {"EVEN", FieldForm::Packed, 3, 4, 0, false},     {"QTY", FieldForm::Binary, 2, 4, 0, true},
      {"BIG", FieldForm::Binary, 4, 9, 0, false},      {"HUGE", FieldForm::Binary, 8, 18, 0, true},
      {"ZONED", FieldForm::Zoned, 5, 5, 2, true},      {"SEP", FieldForm::Zoned, 4, 3, 0, true},
      {"RATE", FieldForm::HexReal, 4, 0, 0, true},     {"EXACT", FieldForm::HexReal, 8, 0, 0, true},
      {"KANJI", FieldForm::Graphic, 6, 3, 0, false},   {"WIDE", FieldForm::Graphic, 4, 2, 0, false},
      {"", FieldForm::Text, 2, 2, 0, false},
  };
  // This has to stop the test on a mismatch, since the loop below uses the table's indices on the
  // children. FILLER counts as a child too, with an empty name.
  ASSERT_EQ(record.children.size(), std::size(expected));
  size_t total = 0;
  for (size_t i = 0; i < std::size(expected); ++i) {
    const LayoutNode& node = Child(layout, record, i);
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(node.name, expected[i].name);
    EXPECT_EQ(node.form, expected[i].form);
    EXPECT_EQ(node.size, expected[i].size);
    EXPECT_EQ(node.digits, expected[i].digits);
    EXPECT_EQ(node.scale, expected[i].scale);
    EXPECT_EQ(node.isSigned, expected[i].isSigned);
    total += expected[i].size;
  }
  // Child 7 is SEP, in the order of the copybook. Its sign flags are checked here because the
  // table has no columns for them.
  EXPECT_TRUE(Child(layout, record, 7).signLeading);
  EXPECT_TRUE(Child(layout, record, 7).signSeparate);
  // The sizes add up to 65, so no slack bytes are put in to align the binary or floating-point
  // fields.
  EXPECT_EQ(layout.recordLength, total);
}

TEST(Copybook, FixedFormColumnsCommentsAndEntriesOverLines) {
  // Sequence numbers in 1-6, comments by * and /, text past column 72 and
  // an entry spread over three lines.
  const std::string text =
      "000100 01  CUSTOMER-RECORD.                                                 IGNORED1\n"
      "000200*    05  OLD-FIELD PIC X(99).\n"
      "000300/    page eject comment\n"
      "000400     05  CUST-ID\n"
      "000500         PIC 9(6)\n"
      "000600         COMP-3.                                                      IGNORED2\n"
      "\n"
      "000700     05  CUST-NAME PIC X(20) VALUE 'A. B. C.'.\n"
      "000800     05  STATUS-CODE PIC X.\n"
      "000900         88  ACTIVE VALUE 'A'.\n"
      "001000         88  CLOSED VALUES ARE 'C' 'X'.\n"
      "001100     66  ALIAS RENAMES CUST-ID.\n";
  // The text goes to the parser as it stands, because FixedForm writes a blank indicator column
  // and nothing past the line, which are the very things under test here.
  const v4records::CopybookResult result = v4records::ParseCopybook(text, "CUST.cpy");
  ASSERT_TRUE(result.ok) << result.message;
  const Layout& layout = result.layout;
  // Three children are left: the commented OLD-FIELD is not read, and the level 88 and level 66
  // entries take no storage and add no node.
  ASSERT_EQ(layout.nodes[0].children.size(), 3u);
  EXPECT_EQ(Child(layout, layout.nodes[0], 0).name, "CUST-ID");
  // COMP-3 stands two lines below the item's name, so this form is found only if the entry runs on
  // to its period.
  EXPECT_EQ(Child(layout, layout.nodes[0], 0).form, FieldForm::Packed);
  // The periods inside the VALUE literal must not end the entry, or the words after them would be
  // read as a new one.
  EXPECT_EQ(Child(layout, layout.nodes[0], 1).size, 20u);
  // CUST-ID has 6 digits and a sign, 7 half bytes rounded up to 4 bytes.
  EXPECT_EQ(layout.recordLength, 4u + 20 + 1);
}

TEST(Copybook, GroupsOccursAndRedefines) {
  const Layout layout = LayoutOf({
      "01  ORDER.",
      "    05  LINE-COUNT   PIC 9(2) COMP.",
      "    05  HEADER.",
      "        10  KIND     PIC X.",
      "        10  DATE-8   PIC 9(8).",
      "    05  DATE-PARTS REDEFINES HEADER.",
      "        10  FILLER   PIC X.",
      "        10  YYYY     PIC 9(4).",
      "        10  MMDD     PIC 9(4).",
      "        10  EXTRA    PIC X(3).",
      "    05  PACKED-GROUP COMP-3.",
      "        10  P1       PIC S9(3).",
      "        10  P2       PIC S9(5).",
      "    05  LINES OCCURS 1 TO 5 TIMES DEPENDING ON LINE-COUNT",
      "            INDEXED BY LINE-INDEX.",
      "        10  ITEM     PIC X(4).",
      "        10  QTY      PIC S9(3) COMP-3 OCCURS 2.",
  });
  const LayoutNode& record = layout.nodes[0];
  ASSERT_EQ(record.children.size(), 4u);  // the redefinition is left out
  const LayoutNode& header = Child(layout, record, 1);
  // The header keeps its own size, 1 + 8. The longer redefinition does not stretch it.
  EXPECT_EQ(header.size, 9u);
  // The 12 - 9 bytes by which the longest view exceeds the first are kept apart in trailing, so
  // that the item after the header still starts at the right place.
  EXPECT_EQ(header.trailing, 3u);  // DATE-PARTS is 12 bytes
  const LayoutNode& packed = Child(layout, record, 2);
  EXPECT_EQ(Child(layout, packed, 0).form, FieldForm::Packed);  // the group's usage
  // Three digits and a sign fill 2 bytes, five digits and a sign fill 3.
  EXPECT_EQ(packed.size, 2u + 3);
  const LayoutNode& lines = Child(layout, record, 3);
  EXPECT_TRUE(lines.occurs);
  EXPECT_EQ(lines.occursMin, 1);
  EXPECT_EQ(lines.occursMax, 5);
  // dependingOn is an index into layout.nodes, as the entries of children are, so the two can be
  // compared directly.
  EXPECT_EQ(lines.dependingOn, record.children[0]);
  // The size is that of one element, not of the whole table: ITEM's 4 bytes and two QTY values of
  // 2 bytes each.
  EXPECT_EQ(lines.size, 4u + 2 * 2);
  // The record length counts the header with its trailing bytes, 9 + 3 = 12, and the table at its
  // maximum of 5 elements of 8 bytes, which gives 59 in all.
  EXPECT_EQ(layout.recordLength, 2u + 12 + 5 + 5 * 8);
}

// Without a level 01 entry the parser makes the record itself and names it after the second
// argument, which elsewhere serves as the file name in messages.
TEST(Copybook, ItemsWithoutTheirRecordMakeOne) {
  const v4records::CopybookResult result =
      v4records::ParseCopybook(FixedForm({"05  A PIC X(3).", "05  B PIC 9(2)."}), "PARTS");
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(result.layout.nodes[0].name, "PARTS");
  EXPECT_EQ(result.layout.recordLength, 5u);
}

// COUNT-OF has to find Count-Of, and ITEM has to find Item, while the nodes keep the spelling of
// the entry that declares them. Alias is a second view of Item's 3 * 2 bytes, so only two children
// remain.
TEST(Copybook, NamesKeepTheirCaseAndWordsHaveNone) {
  const Layout layout = LayoutOf({"01  rec.", "    05  Count-Of pic 9 comp.", "    05  Item occurs 1 to 3 depending on COUNT-OF",
                                  "        Pic x(2).", "    05  Alias redefines ITEM pic x(6)."});
  const LayoutNode& record = layout.nodes[0];
  ASSERT_EQ(record.children.size(), 2u);
  EXPECT_EQ(record.name, "rec");
  EXPECT_EQ(Child(layout, record, 0).name, "Count-Of");
  EXPECT_EQ(Child(layout, record, 1).dependingOn, record.children[0]);
}

// A level 01 item with its own PICTURE still gets a root node with one child, so code that walks
// nodes[0].children finds the field there as in a group.
TEST(Copybook, AnElementaryRecordHoldsItself) {
  const Layout layout = LayoutOf({"01  WHOLE-LINE PIC X(80)."});
  ASSERT_EQ(layout.nodes[0].children.size(), 1u);
  EXPECT_EQ(Child(layout, layout.nodes[0], 0).name, "WHOLE-LINE");
  EXPECT_EQ(layout.recordLength, 80u);
}

// The length stays 3 although SECOND is 30 bytes long: a later level 01 neither adds fields nor
// widens the record.
TEST(Copybook, ALaterRecordIsAnotherViewAndSkipped) {
  const Layout layout = LayoutOf({"01  FIRST.", "    05  A PIC X(3).", "01  SECOND.", "    05  B PIC X(30)."});
  EXPECT_EQ(layout.nodes[0].name, "FIRST");
  EXPECT_EQ(layout.recordLength, 3u);
}

// FixedForm turns each entry of lines into one line of text, so line is simply the position in
// that vector, counted from 1.
struct BadCopybook {
  const char* what;
  std::vector<std::string> lines;
  int line;             // of the problem, from 1
  const char* message;  // a part of it
};

class CopybookErrors : public ::testing::TestWithParam<BadCopybook> {};

// The line is checked both as a number and in the text. A result of 0 from rfind with start 0
// means that the message begins with the file name and line.
TEST_P(CopybookErrors, NameTheLine) {
  const BadCopybook& bad = GetParam();
  const v4records::CopybookResult result = v4records::ParseCopybook(FixedForm(bad.lines), "BAD.cpy");
  ASSERT_FALSE(result.ok);
  EXPECT_EQ(result.line, bad.line);
  EXPECT_NE(result.message.find(bad.message), std::string::npos) << result.message;
  EXPECT_EQ(result.message.rfind("BAD.cpy line " + std::to_string(bad.line) + ": ", 0), 0u) << result.message;
}

const BadCopybook kBadCopybooks[] = {
    {"no_period", {"01  R.", "    05  A PIC X(3)"}, 2, "no period"},
    {"edited_picture", {"01  R.", "    05  A PIC X(3).", "    05  B PIC ZZ9.99."}, 3, "symbol Z"},
    {"no_picture", {"01  R.", "    05  A."}, 2, "no PICTURE"},
    {"group_with_picture", {"01  R.", "    05  G PIC X.", "        10  A PIC X."}, 2, "has a PICTURE"},
    {"unknown_clause", {"01  R.", "    05  A PIC X(3) WOBBLE."}, 2, "unexpected 'WOBBLE'"},
    {"bad_level", {"01  R.", "    05  A PIC X.", "    55  B PIC X."}, 3, "level 55"},
    {"levels_out_of_step", {"01  R.", "    05  G.", "        10  A PIC X.", "      07  B PIC X."}, 4, "level 7"},
    {"binary_too_long", {"01  R.", "    05  A PIC 9(19) COMP."}, 2, "at most 18 digits"},
    {"real_with_picture", {"01  R.", "    05  A PIC 9(4) COMP-2."}, 2, "no PICTURE"},
    {"redefines_nothing", {"01  R.", "    05  A PIC X.", "    05  B REDEFINES C PIC X."}, 3, "REDEFINES C"},
    {"depending_on_nothing", {"01  R.", "    05  A OCCURS 1 TO 3 DEPENDING ON N PIC X."}, 2, "DEPENDING ON N"},
    {"range_without_depending", {"01  R.", "    05  A OCCURS 1 TO 3 PIC X."}, 2, "needs DEPENDING ON"},
    {"open_literal", {"01  R.", "    05  A PIC X VALUE 'OPEN."}, 2, "not closed"},
    {"sign_on_text", {"01  R.", "    05  A PIC X(2) SIGN LEADING."}, 2, "SIGN"},
    {"two_usages", {"01  R.", "    05  A PIC 9(3) COMP COMP-3."}, 2, "two usages"},
    {"only_condition_names", {"88  READY VALUE 'Y'."}, 1, "no record"},
};

// The what column becomes the test's name, and GoogleTest takes only letters, digits and
// underscores there, with no name used twice in the suite.
INSTANTIATE_TEST_SUITE_P(Cases, CopybookErrors, ::testing::ValuesIn(kBadCopybooks),
                         [](const ::testing::TestParamInfo<BadCopybook>& info) { return std::string(info.param.what); });

}  // namespace
