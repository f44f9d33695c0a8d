// Loaded tables of the shipped sets: each carries what its file's catalogue
// row and structure say, and the prepared parts its codecs use; a generic PV
// set gets the table of the national set it stands for.
#include <string>

#include "TableFileFixture.h"
#include "ZETV4CSTableDefinition.h"
#include "catalogue/ZETV4CSDoubleByteStructure.h"
#include "codec/ZETV4CSLoadedTable.h"
#include "support/SourceTree.h"
#include "tables/ZETV4CSLoadedTables.h"

namespace {

class LoadedTables : public TableFileTest {
 protected:
  void SetUp() override {
    TableFileTest::SetUp();
    SetReffilesPath(zetv4test::ShippedReffiles());
  }
};

TEST_F(LoadedTables, EverySetsTableCarriesItsFilesStructureAndPreparedParts) {
  int loaded = 0;
  for (int set = 1; set <= 335; ++set) {
    const char* file = ZETV4CSTableDefinition::GetFileFromNum(set);
    if (file == nullptr || ZETV4CSTableDefinition::IsAvailable(set) == 0) continue;
    const zetv4::LoadedTable* forward = LoadForwardOfSet(set);
    const zetv4::LoadedTable* inverse = LoadInverseOfSet(set);
    if (forward == nullptr) continue;  // a file that is not shipped
    SCOPED_TRACE("set " + std::to_string(set) + " (" + file + ")");
    ++loaded;
    ASSERT_NE(inverse, nullptr);
    const int type = ZETV4CSTableDefinition::GetTypeFromNum(set);
    const int base = ZETV4CSTableDefinition::GetBaseFromNum(set);
    EXPECT_EQ(forward->type, type);
    EXPECT_EQ(forward->base, base);
    const bool tableDecided = type == zetv4::kDoubleByteType && base != zetv4::kEbcdicBase;
    EXPECT_EQ(forward->structure, tableDecided ? zetv4::DoubleByteStructureOf(file) : nullptr);
    EXPECT_NE(inverse->firstPage, nullptr);
    for (const zetv4::Restriction restriction :
         {zetv4::Restriction::None, zetv4::Restriction::Iso646, zetv4::Restriction::Iso646KeepKatakana}) {
      const zetv4::DecodeCodec codec = forward->Decoder(restriction);
      EXPECT_EQ(codec.table, forward->forward);
      EXPECT_EQ(codec.width, type == zetv4::kSingleByteType ? 1 : 2);
      // Single-byte text always looks up its prepared table; double-byte text
      // with catalogued lead bytes does when a restriction changes its single bytes.
      const bool prepared = type == zetv4::kSingleByteType ||
                            (forward->structure != nullptr && restriction != zetv4::Restriction::None);
      EXPECT_EQ(codec.prepared != nullptr, prepared);
      EXPECT_EQ(codec.classes != nullptr, tableDecided);
    }
    // Loaded again: the very same table.
    EXPECT_EQ(LoadForwardOfSet(set), forward);
    EXPECT_EQ(LoadInverseOfSet(set), inverse);
  }
  EXPECT_GT(loaded, 30);
}

TEST_F(LoadedTables, AGenericSetGetsItsNationalSetsTable) {
  SetCodePageSetting(7);  // national code page 8: UK
  ASSERT_NE(LoadForwardOfSet(21), nullptr);
  ASSERT_NE(LoadInverseOfSet(6), nullptr);
  EXPECT_NE(LoadForwardOfSet(20), LoadForwardOfSet(21));
  EXPECT_EQ(LoadForwardOfSet(2), LoadForwardOfSet(21));  // EBCDIC-PV as EBCDIC-PV-UK
  EXPECT_EQ(LoadInverseOfSet(1), LoadInverseOfSet(6));   // ASCII-PV as ASCII-PV-UK
  EXPECT_EQ(LoadForwardOfSet(999), nullptr);
  EXPECT_EQ(LoadForwardOfFile("NOSUCH"), nullptr);
}

}  // namespace
