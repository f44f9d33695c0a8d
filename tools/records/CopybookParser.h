// COBOL record descriptions in fixed form (sequence area, indicator column,
// text to column 72) to a Layout: the subset host extracts are described
// with. Level 66, 77 and 88 entries are skipped, and so is every 01 after the
// first (another view of the same record, as a REDEFINES is).
#ifndef V4RECORDS_COPYBOOKPARSER_H
#define V4RECORDS_COPYBOOKPARSER_H

#include <string>

#include "Layout.h"

namespace v4records {

struct CopybookProblem {
  int line = 0;  // from 1
  std::string message;
};

bool ParseCopybookText(const std::string& text, const std::string& name, Layout& layout, CopybookProblem& problem);

}  // namespace v4records

#endif
