// An installed library finds the table files installed beside it: with
// ZETReffilesPath unset or empty it searches share/ZETV4DataAdmin/reffiles of
// its installation prefix, found from where the library lies; once the
// variable is set, only the variable's directories are searched. The shared
// library is copied into a fresh prefix and loaded from there.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "support/TableFileWriting.h"
#include "support/TemporaryDirectory.h"
#include "support/Environment.h"

namespace {

using Convert = int (*)(int num, const char* text, int length, char*& out, int outLength);
const char kConvertSymbol[] = "_ZN15ZETV4CSInstance21ConvertV4TextToV5TextEiPKciRPci";

class InstalledTableFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path builtLibraries = std::filesystem::path(ZETV4_BINARY_DIR) / "lib";
    prefix_ = std::filesystem::path(prefixDirectory_.path());
    std::filesystem::create_directories(prefix_ / "lib");
    // The library with the host's libraries beside it, as installed: it finds
    // them through its run path relative to itself.
    for (const char* name : {"libZETV4DataAdmin.so.1", "libZETFoundation.so", "libZETLegacyRuntime.so"}) {
      ASSERT_TRUE(std::filesystem::exists(builtLibraries / name)) << name;
      std::filesystem::copy_file(std::filesystem::canonical(builtLibraries / name), prefix_ / "lib" / name);
    }
    library_ = prefix_ / "lib" / "libZETV4DataAdmin.so.1";
    // The installed files map A to B, so a conversion shows which file it read.
    installed_ = (prefix_ / "share" / "ZETV4DataAdmin" / "reffiles").string();
    WriteTableFile(installed_, "CPPAUS", TableFileText({{0x41, 0x42}}));
    WriteTableFile(installed_, "CPPAUK", TableFileText({{0x41, 0x42}}));
    WriteTableFile(installed_, "CPPADT", TableFileText({{0x41, 0x42}}));
    zetv4test::UnsetVariable("ZETReffilesPath");
  }
  // The library stays loaded: its tables live as long as the process, as they do in a host.
  void TearDown() override { zetv4test::UnsetVariable("ZETReffilesPath"); }

  // Converts "A" in set num with the library of the prefix: what it gives, or "failed".
  std::string ConvertA(int num) {
    if (handle_ == nullptr) handle_ = dlopen(library_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) return std::string("not loaded: ") + dlerror();
    Convert convert = reinterpret_cast<Convert>(dlsym(handle_, kConvertSymbol));
    if (convert == nullptr) return "no symbol";
    char out[2] = {'?', '?'};
    char* outPointer = out;
    if (convert(num, "A", 1, outPointer, 1) != 1) return "failed";
    return std::string(out, 1);
  }

  TemporaryDirectory prefixDirectory_;
  TemporaryDirectory otherDirectory_;
  std::filesystem::path prefix_;
  std::filesystem::path library_;
  std::string installed_;
  void* handle_ = nullptr;
};

TEST_F(InstalledTableFolder, UnsetOrEmptySearchesTheInstalledFolderAndASetValueOnlyItself) {
  zetv4test::SetVariable("ZETReffilesPath", "");
  EXPECT_EQ(ConvertA(5), "B");  // empty: the installed folder
  zetv4test::UnsetVariable("ZETReffilesPath");
  EXPECT_EQ(ConvertA(6), "B");  // unset: the installed folder
  // Set: its directories alone, the installed folder is not appended.
  const std::string own = std::filesystem::path(otherDirectory_.path()).string();
  WriteTableFile(own, "CPPAUK", TableFileText({{0x41, 0x43}}));
  zetv4test::SetVariable("ZETReffilesPath", own);
  EXPECT_EQ(ConvertA(8), "failed");  // CPPADT only in the installed folder
  EXPECT_EQ(ConvertA(5), "B");       // cached before
}

}  // namespace
