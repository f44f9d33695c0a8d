// v4tablegen: writes the code-page table files shipped with the library from
// glibc's iconv converters, all of them or the ones named.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "IconvCodeMapping.h"
#include "TableFileRows.h"
#include "TableFileWriter.h"

namespace {

const char kUsage[] =
    "usage: v4tablegen --all OUTDIR     write every table file into OUTDIR\n"
    "       v4tablegen NAME... OUTDIR   write the named table files (e.g. CPIA932)\n"
    "       v4tablegen --list           list the table files and their converters\n"
    "\n"
    "Files are written as OUTDIR/NAME.codepage; OUTDIR is created when missing.\n"
    "Exit status: 0 all written, 1 an error, 2 bad usage, 3 a converter is\n"
    "missing on this machine (its files skipped, the others written).\n";

enum ExitStatus { kWritten = 0, kFailed = 1, kBadUsage = 2, kConverterMissing = 3 };

void ListRows() {
  for (size_t i = 0; i < v4tablegen::kTableFileRowCount; ++i) {
    const v4tablegen::TableFileRow& row = v4tablegen::kTableFileRows[i];
    std::printf("%-9s", row.file);
    for (const v4tablegen::SingleByteSource& source : row.sources) {
      if (source.converter == nullptr) break;
      std::printf(" %s 0x%02X-0x%02X", source.converter, source.first, source.last);
    }
    if (row.layout == v4tablegen::CodeLayout::DoubleByteUnshifted) std::printf(" + two-byte codes");
    if (row.layout == v4tablegen::CodeLayout::SingleByteEbcdic) std::printf(" less SO/SI");
    if (row.layout == v4tablegen::CodeLayout::DoubleByteShifted) std::printf(" + double-byte codes (SO/SI)");
    if (row.adjustment == v4tablegen::CodeAdjustment::HalfWidthKatakana) std::printf(", katakana in half width");
    std::printf("\n");
  }
}

ExitStatus Generate(const v4tablegen::TableFileRow& row, const std::string& directory) {
  std::vector<v4tablegen::CodeMapping> mappings;
  std::string missing;
  switch (v4tablegen::CollectCodeMappings(row, &mappings, &missing)) {
    case v4tablegen::CollectResult::Collected:
      break;
    case v4tablegen::CollectResult::MissingConverter:
      std::fprintf(stderr, "v4tablegen: skipped %s: glibc iconv has no converter %s\n", row.file, missing.c_str());
      return kConverterMissing;
    case v4tablegen::CollectResult::BadRow:
      std::fprintf(stderr, "v4tablegen: %s: its sources do not give ascending codes\n", row.file);
      return kFailed;
  }
  std::string text;
  std::string error;
  if (!v4tablegen::FormatTableFile(row, mappings, &text, &error) ||
      !v4tablegen::WriteTableFile(directory, row, text, &error)) {
    std::fprintf(stderr, "v4tablegen: %s: %s\n", row.file, error.c_str());
    return kFailed;
  }
  std::printf("%s.codepage: %zu codes\n", row.file, mappings.size());
  return kWritten;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return kWritten;
  }
  if (arguments.size() == 1 && arguments[0] == "--list") {
    ListRows();
    return kWritten;
  }
  if (arguments.size() < 2 || (arguments[0] == "--all" && arguments.size() != 2)) {
    std::fputs(kUsage, stderr);
    return kBadUsage;
  }

  // Every name is checked before anything is written.
  std::vector<const v4tablegen::TableFileRow*> rows;
  if (arguments[0] == "--all") {
    for (size_t i = 0; i < v4tablegen::kTableFileRowCount; ++i) rows.push_back(&v4tablegen::kTableFileRows[i]);
  } else {
    for (size_t i = 0; i + 1 < arguments.size(); ++i) {
      const v4tablegen::TableFileRow* row = v4tablegen::FindTableFileRow(arguments[i].c_str());
      if (row == nullptr) {
        std::fprintf(stderr, "v4tablegen: no table file named '%s' (see v4tablegen --list)\n", arguments[i].c_str());
        return kBadUsage;
      }
      rows.push_back(row);
    }
  }

  const std::string directory = arguments.back();
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (error || !std::filesystem::is_directory(directory, error)) {
    std::fprintf(stderr, "v4tablegen: cannot use output directory '%s': %s\n", directory.c_str(),
                 error ? error.message().c_str() : "not a directory");
    return kFailed;
  }

  ExitStatus status = kWritten;
  for (const v4tablegen::TableFileRow* row : rows) {
    const ExitStatus result = Generate(*row, directory);
    if (result == kFailed) status = kFailed;
    if (result == kConverterMissing && status == kWritten) status = kConverterMissing;
  }
  return status;
}
