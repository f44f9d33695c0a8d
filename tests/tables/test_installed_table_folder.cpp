// An installed library finds the table files installed beside it: with
// ZETReffilesPath unset or empty it searches share/ZETV4DataAdmin/reffiles of
// its installation prefix, found from where the library lies; once the
// variable is set, only the variable's directories are searched. The shared
// library is copied into a fresh prefix and loaded from there (lib/ on
// Linux, bin/ with the host's DLLs on Windows).
#include <gtest/gtest.h>
#include <stdlib.h>
#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <filesystem>
#include <string>

#include "support/Environment.h"
#include "support/TableFileWriting.h"
#include "support/TemporaryDirectory.h"

namespace {

using Convert = int (*)(int num, const char* text, int length, char*& out, int outLength);
const char kConvertSymbol[] = "_ZN15ZETV4CSInstance21ConvertV4TextToV5TextEiPKciRPci";

// The built libraries' folder, and the installed one (the library finds its
// tables from there: lib/, lib64/ or lib/x86_64-linux-gnu/ as the build was
// told; the build tree has the same).
#ifdef _WIN32
const char kBuiltLibraryFolder[] = "bin";
const char kLibraryFolder[] = "bin";
const char* const kLibraries[] = {"ZETV4DataAdmin.dll", "ZETFoundation.dll", "ZETLegacyRuntime.dll"};
// Its dependencies are looked for beside it first, as beside an installed DLL.
void* LoadLibraryFile(const std::filesystem::path& file) {
  return reinterpret_cast<void*>(LoadLibraryExW(file.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}
std::string LoadError() { return "error " + std::to_string(GetLastError()); }
void* Symbol(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}
#else
const char kBuiltLibraryFolder[] = ZETV4_BUILT_LIBRARY_DIR;
const char kLibraryFolder[] = ZETV4_INSTALLED_LIBRARY_DIR;
const char* const kLibraries[] = {"libZETV4DataAdmin.so.1", "libZETFoundation.so", "libZETLegacyRuntime.so"};
void* LoadLibraryFile(const std::filesystem::path& file) { return dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL); }
std::string LoadError() { return dlerror(); }
void* Symbol(void* library, const char* name) { return dlsym(library, name); }
#endif

class InstalledTableFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path builtLibraries = std::filesystem::path(ZETV4_BINARY_DIR) / kBuiltLibraryFolder;
    prefix_ = std::filesystem::path(prefixDirectory_.path());
    std::filesystem::create_directories(prefix_ / kLibraryFolder);
    // The library with the host's libraries beside it, as installed: it finds
    // them through its run path relative to itself.
    for (const char* name : kLibraries) {
      ASSERT_TRUE(std::filesystem::exists(builtLibraries / name)) << name;
      std::filesystem::copy_file(std::filesystem::canonical(builtLibraries / name), prefix_ / kLibraryFolder / name);
    }
    library_ = prefix_ / kLibraryFolder / kLibraries[0];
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
    if (handle_ == nullptr) handle_ = LoadLibraryFile(library_);
    if (handle_ == nullptr) return std::string("not loaded: ") + LoadError();
    Convert convert = reinterpret_cast<Convert>(Symbol(handle_, kConvertSymbol));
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
  // empty: the installed folder (on Windows an empty value unsets the variable)
  EXPECT_EQ(ConvertA(5), "B");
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
