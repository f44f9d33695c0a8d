// The old edition of the table files (reffiles-editions/glibc-2.36): today's
// files as they were made from glibc's converters, for sites whose stored
// data are of that edition. It holds only files that read or write otherwise
// than the shipped ones, keeps their control codes, and wins when a site puts
// it first on the path.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ReferencePathVariable.h"
#include "support/TableFileReading.h"
#include "ShippedTableFiles.h"
#include "tables/ZETV4CSTableFile.h"

namespace reffiles {
namespace {

const std::string kReffiles = std::string(ZETV4_SOURCE_DIR) + "/reffiles";
const std::string kEdition = std::string(ZETV4_SOURCE_DIR) + "/reffiles-editions/glibc-2.36";
const unsigned short kUnset = 0xFFFF;

struct Tables {
  std::vector<unsigned short> forward;
  std::vector<unsigned char> inverse;
};

// A file's tables as the library reads them along the given path.
Tables ReadAlong(const std::string& path, const ShippedFile& file) {
  SetReferencePathVariable(path);
  ResetReferencePath();
  Tables tables{std::vector<unsigned short>(IsDoubleByte(file.layout) ? 65536 : 256, kUnset),
                std::vector<unsigned char>(2 * ZETV4CS_INVERSE_ENTRIES, 0xFF)};
  EXPECT_EQ(ReadTransTableFile(file.name, static_cast<int>(tables.forward.size()), tables.forward.data()), 1)
      << file.name << " along " << path;
  EXPECT_EQ(ReadTransTableInversFile(file.name, ZETV4CS_INVERSE_ENTRIES, tables.inverse.data()), 1)
      << file.name << " along " << path;
  ResetReferencePath();
  return tables;
}

std::vector<const ShippedFile*> EditionFiles() {
  std::vector<const ShippedFile*> files;
  for (const auto& entry : std::filesystem::directory_iterator(kEdition + "/NLS/codepage")) {
    const std::string name = entry.path().stem().string();
    const ShippedFile* file = FindShippedFile(name.c_str());
    EXPECT_NE(file, nullptr) << name << " is no shipped file";
    EXPECT_EQ(entry.path().extension(), ".codepage");
    if (file != nullptr) files.push_back(file);
  }
  return files;
}

// Codes the library reads as controls: the EBCDIC controls 0x00-0x3F and
// 0xFF, the ASCII controls 0x00-0x1F and 0x7F, and any code an old file maps
// to a C0 or C1 control character.
bool IsControl(const ShippedFile& file, unsigned int code, unsigned int oldCharacter) {
  if (code <= 0xFF && (IsEbcdic(file.layout) ? code <= 0x3F || code == 0xFF : code <= 0x1F || code == 0x7F)) {
    return true;
  }
  return oldCharacter != kUnset && (oldCharacter <= 0x1F || (oldCharacter >= 0x7F && oldCharacter <= 0x9F));
}

TEST(OldEdition, HoldsChangedFilesWhoseControlCodesAreKept) {
  const std::vector<const ShippedFile*> files = EditionFiles();
  ASSERT_FALSE(files.empty());
  for (const ShippedFile* file : files) {
    const Tables old = ReadAlong(kEdition, *file);
    const Tables shipped = ReadAlong(kReffiles, *file);
    EXPECT_TRUE(old.forward != shipped.forward || old.inverse != shipped.inverse)
        << file->name << " reads and writes as the shipped file: it does not belong in the old edition";
    for (unsigned int code = 0; code < old.forward.size(); ++code) {
      if (IsControl(*file, code, old.forward[code])) {
        EXPECT_EQ(shipped.forward[code], old.forward[code]) << file->name << std::hex << " control 0x" << code;
      }
    }
  }
}

// Put first on the path, the edition's files win and the others come from
// the shipped folder.
TEST(OldEdition, PutFirstOnThePathItsFilesWin) {
  const ShippedFile* cpia932 = FindShippedFile("CPIA932");
  const ShippedFile* cppeus = FindShippedFile("CPPEUS");
  ASSERT_TRUE(cpia932 != nullptr && cppeus != nullptr);
  ASSERT_FALSE(std::filesystem::exists(kEdition + "/NLS/codepage/CPPEUS.codepage"));
  const std::string path = kEdition + ";" + kReffiles;
  EXPECT_EQ(ReadAlong(path, *cpia932).forward[0x88B1], 0x9C3A);  // the old edition's 鰺
  EXPECT_EQ(ReadAlong(kReffiles, *cpia932).forward[0x88B1], 0x9BF5);
  EXPECT_EQ(ReadAlong(path, *cppeus).forward, ReadAlong(kReffiles, *cppeus).forward);
}

}  // namespace
}  // namespace reffiles
