// Finding a code-page table file along ZETReffilesPath and reading it into a
// forward (code to UCS-2) or an inverse (UCS-2 to code bytes) table.
//
// Text format: lines before a line starting "*START CP*" are ignored, the two
// lines after it are skipped, then every line up to one starting "*END CP*"
// that starts with a number holds a code and its UCS-2 value as hexadecimal
// numbers. A line that does not start with a number (a blank line, a
// comment) is passed over and not counted.
#ifndef ZETV4CSTABLEFILE_H
#define ZETV4CSTABLEFILE_H

#include <mutex>

#include "catalogue/ZETV4PrivateExport.h"

enum {
  ZETV4CS_TABLE_LINE_SIZE = 80,         // at most 79 characters of a line and a terminator
  ZETV4CS_INVERSE_ENTRIES = 65536,      // one two-byte entry per UCS-2 value
  ZETV4CS_PARTNER_LINES = 256           // data lines read from a single-byte partner's file
};

// 1 when a candidate file for the base name was opened into *handle, else 0.
int OpenTableFile(const char* name, unsigned int* handle);
// 1 when the forward table of size entries was read, else 0.
int ReadTransTable(unsigned int* handle, int size, unsigned short* table);
// 1 when at most count data lines were read into the 65536-entry inverse table.
int ReadTransTableInvers(unsigned int* handle, int count, unsigned char* table);

// One data line as a table of size entries takes it: a code below size and
// a UCS-2 value.
struct ZETV4CSTableLine {
  unsigned short code;
  unsigned short ucs;
};
// The data lines of an open file under the forward reader's rules for a table
// of size entries (codes below size, at most size lines), in line order:
// *lineCount of them into lines, which has room for size. The forward and
// the inverse table of a set are both built from these lines, so the two
// never disagree about which lines a file has. lines may be null to check
// the file only; why, when not null, receives the problem and its line.
struct ZETV4CSTableFileDiagnosis;
ZETV4_PRIVATE_API int ReadTableLines(unsigned int* handle, int size, ZETV4CSTableLine* lines, int* lineCount,
                                     ZETV4CSTableFileDiagnosis* why = nullptr);

// Opens name, reads its data lines as ReadTableLines does and closes it; 1
// when the file was found and read whole. The loaders read every file so.
int ReadTableLinesFile(const char* name, int size, ZETV4CSTableLine* lines, int* lineCount);

// What became of a table file, for tools that tell a user why a table is
// missing. Not found and unreadable are about the search; the others about a
// file that was opened and then refused by the readers.
enum ZETV4CSTableFileProblem {
  ZETV4CS_TABLE_FILE_READ = 0,         // found and read whole
  ZETV4CS_TABLE_FILE_NOT_FOUND,        // no candidate name exists along the path
  ZETV4CS_TABLE_FILE_UNREADABLE,       // a candidate exists but cannot be opened as a regular file
  ZETV4CS_TABLE_FILE_NO_START_MARKER,  // no line starts with "*START CP*"
  ZETV4CS_TABLE_FILE_TRUNCATED,        // the file ends before "*END CP*"
  ZETV4CS_TABLE_FILE_NUMBER_TOO_WIDE,  // a number does not fit 32 bits
  ZETV4CS_TABLE_FILE_NO_VALUE,         // a code without a value
  ZETV4CS_TABLE_FILE_CODE_TOO_LARGE,   // a code that does not fit the table
  ZETV4CS_TABLE_FILE_VALUE_TOO_LARGE   // a value of 0x10000 or more
};
// A short English reason for a problem ("a code without a value").
ZETV4_PRIVATE_API const char* DescribeTableFileProblem(int problem);

struct ZETV4CSTableFileDiagnosis {
  int problem;    // ZETV4CS_TABLE_FILE_...
  int line;       // line of the file (from 1) that was refused, or the last line of a
                  // truncated file; 0 when the problem is not about a line
  int candidate;  // index of the candidate name opened, or found but unreadable; -1 when none
  unsigned int number;  // the code that does not fit, or the value too large; else 0
};
// Searches and reads name as a loader would read it into a table of size
// entries (256 or 65536), and says what became of it. 1 when it was read.
int DiagnoseTableFile(const char* name, int size, ZETV4CSTableFileDiagnosis* diagnosis);

// Hands each name the search tries for the base name to visit, in the order
// of the search, until visit returns true; returns how many it handed over.
// The names are as the search builds them, with backslashes ("\"), which
// the foundation library opens as "/".
using ZETV4CSCandidateVisitor = bool (*)(const char* candidate, void* context);
ZETV4_PRIVATE_API int ListTableFileCandidates(const char* name, ZETV4CSCandidateVisitor visit, void* context);

// The directories the search tries now: ZETReffilesPath's value (a list
// separated by ";") once it was found set and not empty, else the installed
// table folder beside the library (one directory), or nowhere (null).
struct ZETV4CSSearchDirectories {
  const char* directories;
  bool isList;
};
ZETV4CSSearchDirectories CurrentTableDirectories();

// The directories searched: the value of ZETReffilesPath as stored by the
// first search that found it set and not empty; until then, the installed
// table folder beside the library. Written under the mutex; a stored value
// never changes, so a pointer handed out stays valid.
struct ZETV4CSReferencePath {
  char* value = nullptr;      // owned copy, whole; null before the first successful search
  bool found = false;
  char* installed = nullptr;  // share/ZETV4DataAdmin/reffiles beside the library, once looked up
  bool installedLookedUp = false;
  std::mutex mutex;
};
extern ZETV4CSReferencePath ZETV4CSReferencePathState;

// Static build only: forget the stored path.
void ResetReferencePath();

#endif
