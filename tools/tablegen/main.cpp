// v4tablegen: writes the code-page table files shipped with the library from
// the vendors' converters (ICU's IBM tables, glibc's iconv), all of them or the
// ones named, and lists what changes between two editions of a file. The
// catalogue's files (--all) and those of the code pages only v4conv reads
// (--extra) are written apart, into folders of their own.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "TableFileContent.h"
#include "TableFileDiff.h"
#include "TableFileRows.h"
#include "TableFileWriter.h"
#include "ZETV4DataAdminVersion.h"

namespace {

using namespace v4tablegen;

// Goes to standard output on --help and to standard error when the arguments are wrong. The exit
// statuses it lists repeat the values of ExitStatus, so the two change together.
const char kUsage[] =
    "usage: v4tablegen --all OUTDIR     write every table file of the catalogue into OUTDIR\n"
    "       v4tablegen --extra OUTDIR   write every table file that only v4conv reads\n"
    "                                   (reffiles-v4conv/NLS/codepage) into OUTDIR\n"
    "       v4tablegen NAME... OUTDIR   write the named table files (e.g. CPIA932)\n"
    "       v4tablegen --list           list the table files and their converters,\n"
    "                                   those only v4conv reads marked \"v4conv only\"\n"
    "       v4tablegen --diff OLD NEW   list how two editions of a file differ\n"
    "       v4tablegen --version        print the version of ZETV4DataAdmin it belongs to\n"
    "\n"
    "Files are written as OUTDIR/NAME.codepage; OUTDIR is created when missing.\n"
    "Exit status: 0 all written, 1 an error, 2 bad usage, 3 a converter is\n"
    "missing on this machine (its files skipped, the others written).\n"
    "Each file written is reported with its code count, the vendor's encode-only\n"
    "fallbacks it carries and the codes whose character it writes as another\n"
    "code.\n";

// main returns these values as the process's exit status. Their numeric order is no order of
// severity: kFailed outranks kConverterMissing when main combines the results of the files.
enum ExitStatus { kWritten = 0, kFailed = 1, kBadUsage = 2, kConverterMissing = 3 };

const char* BackendName(Backend backend) { return backend == Backend::Icu ? "ICU" : "glibc"; }

void ListRow(const TableFileRow& row) {
  std::printf("%-9s", row.file);
  for (const CodeSource& source : row.singleBytes) {
    // A null converter ends the sources in use; entries after it are not looked at.
    if (source.converter == nullptr) break;
    std::printf(" %s %s 0x%02X-0x%02X", BackendName(source.backend), source.converter, source.first, source.last);
  }
  if (row.layout == CodeLayout::DoubleByteUnshifted || row.layout == CodeLayout::DoubleByteShifted) {
    // For these sources first and last bound the lead byte, where the single-byte ones above give
    // the codes themselves.
    for (const CodeSource& source : row.doubleBytes) {
      if (source.converter == nullptr) break;
      std::printf(" + %s %s %s lead 0x%02X-0x%02X", BackendName(source.backend), source.converter,
                  row.layout == CodeLayout::DoubleByteShifted ? "double-byte (SO/SI)" : "two-byte", source.first,
                  source.last);
    }
  }
  if (row.layout == CodeLayout::SingleByteEbcdic || row.layout == CodeLayout::DoubleByteShifted) {
    std::printf(", less SO/SI");
  }
  for (const AddedCode& added : row.addedCodes) {
    // Character 0 ends the additions, so an added code cannot stand for U+0000 in this list.
    if (added.character == 0) break;
    std::printf(", 0x%02X as U+%04X", added.code, unsigned(added.character));
  }
  if (IsV4convTableFileRow(&row)) std::printf(" (v4conv only)");
  std::printf("\n");
}

void ListRows() {
  for (size_t i = 0; i < kTableFileRowCount; ++i) ListRow(kTableFileRows[i]);
  for (size_t i = 0; i < kV4convTableFileRowCount; ++i) ListRow(kV4convTableFileRows[i]);
}

// Takes one row through collecting, formatting and writing, and returns the status of that file
// alone; main goes on to the next row whatever it is.
ExitStatus Generate(const TableFileRow& row, const std::string& directory) {
  TableFileContent content;
  std::string missing;
  switch (CollectTableFile(row, &content, &missing)) {
    case CollectResult::Collected:
      break;
    case CollectResult::MissingConverter:
      std::fprintf(stderr, "v4tablegen: skipped %s: this machine has no converter %s\n", row.file, missing.c_str());
      return kConverterMissing;
    case CollectResult::BadRow:
      std::fprintf(stderr, "v4tablegen: %s: its row names no source\n", row.file);
      return kFailed;
  }
  // A conflict only warns: the file is still written without that line, and the status is not
  // affected.
  for (const std::string& conflict : content.conflicts) {
    std::fprintf(stderr, "v4tablegen: %s: encode-only line %s left out: no order keeps both readers right\n",
                 row.file, conflict.c_str());
  }
  std::string text;
  std::string error;
  // The whole text is formatted before anything is written: when FormatTableFile fails,
  // WriteTableFile is not called, and error holds the reason of whichever step failed.
  if (!FormatTableFile(row, content, &text, &error) || !WriteTableFile(directory, row, text, &error)) {
    std::fprintf(stderr, "v4tablegen: %s: %s\n", row.file, error.c_str());
    return kFailed;
  }
  std::printf("%s.codepage: %zu codes, %zu encode-only lines, %zu read-only codes", row.file, content.codes,
              content.encodeOnlyLines, content.readOnlyCodes);
  if (content.singleByteFallbacksLeftOut > 0) {
    std::printf(", %zu single-byte fallbacks left out", content.singleByteFallbacksLeftOut);
  }
  std::printf("\n");
  return kWritten;
}

// The exit status tells whether the comparison could be made; the differences themselves are in
// the report on standard output.
ExitStatus Diff(const std::string& oldPath, const std::string& newPath) {
  std::string report;
  std::string error;
  if (!DiffTableFiles(oldPath, newPath, &report, &error)) {
    std::fprintf(stderr, "v4tablegen: %s\n", error.c_str());
    return kFailed;
  }
  std::fputs(report.c_str(), stdout);
  return kWritten;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  // Each of these options counts only with exactly its own number of arguments. Otherwise the
  // words fall through to the checks below: --list OUT looks for a table file named --list.
  if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return kWritten;
  }
  if (arguments.size() == 1 && arguments[0] == "--version") {
    std::printf("v4tablegen (ZETV4DataAdmin) %s\n", ZETV4DATAADMIN_VERSION);
    return kWritten;
  }
  if (arguments.size() == 1 && arguments[0] == "--list") {
    ListRows();
    return kWritten;
  }
  if (arguments.size() == 3 && arguments[0] == "--diff") return Diff(arguments[1], arguments[2]);
  const bool wholeList = arguments.size() >= 1 && (arguments[0] == "--all" || arguments[0] == "--extra");
  // The shortest valid call is one name and OUTDIR. --all and --extra take exactly one more
  // argument, so --all A B stops here with status 2.
  if (arguments.size() < 2 || (wholeList && arguments.size() != 2)) {
    std::fputs(kUsage, stderr);
    return kBadUsage;
  }

  // Every name is checked before anything is written.
  std::vector<const TableFileRow*> rows;
  if (arguments[0] == "--all") {
    for (size_t i = 0; i < kTableFileRowCount; ++i) rows.push_back(&kTableFileRows[i]);
  } else if (arguments[0] == "--extra") {
    for (size_t i = 0; i < kV4convTableFileRowCount; ++i) rows.push_back(&kV4convTableFileRows[i]);
  } else {
    // The last argument is OUTDIR, so the loop stops one short: for CPIA932 OUT the size is 2 and
    // only index 0 is looked up. A name given twice is generated twice.
    for (size_t i = 0; i + 1 < arguments.size(); ++i) {
      const TableFileRow* row = FindTableFileRow(arguments[i].c_str());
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
  // create_directories also returns false for a directory that already exists, so error is what
  // tells a failure. When it is set, is_directory is not called, which would overwrite it before
  // its message is printed.
  if (error || !std::filesystem::is_directory(directory, error)) {
    std::fprintf(stderr, "v4tablegen: cannot use output directory '%s': %s\n", directory.c_str(),
                 error ? error.message().c_str() : "not a directory");
    return kFailed;
  }

  ExitStatus status = kWritten;
  for (const TableFileRow* row : rows) {
    const ExitStatus result = Generate(*row, directory);
    // A failure sticks, and a missing converter only replaces kWritten. With results 3, 1, 3 the
    // status goes 3, 1, 1; keeping the largest value would end at 3 and hide the failure.
    if (result == kFailed) status = kFailed;
    if (result == kConverterMissing && status == kWritten) status = kConverterMissing;
  }
  return status;
}
