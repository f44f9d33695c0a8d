// The words of a fixed-form copybook: columns 8 to 72 of each line that is
// not a comment (* or / in column 7), cut at blanks, with quoted literals
// kept whole and the period that ends an entry as a word of its own.
#ifndef V4RECORDS_COPYBOOKTOKENS_H
#define V4RECORDS_COPYBOOKTOKENS_H

#include <string>
#include <vector>

namespace v4records {

struct CopybookToken {
  std::string text;      // upper case, except in literals
  std::string original;  // as written (data names keep their case)
  int line = 0;
  bool endsEntry = false;  // the period
};

// False with line and message for a literal left open.
std::string UpperCase(const std::string& text);

bool TokenizeCopybook(const std::string& text, std::vector<CopybookToken>& tokens, int& line, std::string& message);

}  // namespace v4records

#endif
