/*
 * Cuts fixed-form lines into words, quoted literals and end-of-entry marks, each with its line
 * number. The cursor first walks the rows, then the text area of each row, so no token spans two
 * lines. The line and message outputs are set only on failure.
 */
#include "CopybookTokens.h"

namespace v4records {

namespace {

constexpr size_t kIndicatorColumn = 6;  // column 7, from 0
constexpr size_t kTextEnd = 72;         // columns 73-80 are the identification area

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == ',' || c == ';'; }

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string UpperCase(const std::string& text) {
  std::string upper;
  for (char c : text) upper.push_back(Upper(c));
  return upper;
}

bool TokenizeCopybook(const std::string& text, std::vector<CopybookToken>& tokens, int& line, std::string& message) {
  size_t start = 0;
  int number = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string row = text.substr(start, end - start);
    start = end + 1;
    ++number;
    if (!row.empty() && row.back() == '\r') row.pop_back();
    // A row this short has no indicator column. After a last row skipped here, start lies beyond
    // the text and ends the loop.
    if (row.size() <= kIndicatorColumn) continue;
    const char indicator = row[kIndicatorColumn];
    if (indicator == '*' || indicator == '/') continue;
    // Takes at most 65 characters, columns 8 to 72; a shorter row gives what it has.
    const std::string area = row.substr(kIndicatorColumn + 1, kTextEnd - kIndicatorColumn - 1);
    size_t at = 0;
    while (at < area.size()) {
      if (IsBlank(area[at])) {
        ++at;
        continue;
      }
      CopybookToken token;
      token.line = number;
      if (area[at] == '\'' || area[at] == '"') {
        const char quote = area[at];
        const size_t close = area.find(quote, at + 1);
        if (close == std::string::npos) {
          line = number;
          message = "a literal is not closed on its line";
          return false;
        }
        // The quotes stay in the text, so the literal 'PIC' cannot pass for the keyword.
        token.text = area.substr(at, close + 1 - at);
        at = close + 1;
      } else {
        while (at < area.size() && !IsBlank(area[at])) token.original.push_back(area[at++]);
        token.text = UpperCase(token.original);
      }
      // A period followed by a blank (or the end of the line) ends the entry.
      bool period = false;
      // Words end only at blanks, so a period inside 9.99 stays, while "X(5)." gives X(5) and a
      // stop. A period right after a literal becomes a token of its own, handled below.
      if (token.text.size() > 1 && token.text.back() == '.' && token.text[0] != '\'' && token.text[0] != '"') {
        token.text.pop_back();
        if (!token.original.empty()) token.original.pop_back();
        period = true;
      } else if (token.text == ".") {
        token.text.clear();
        period = true;
      }
      if (!token.text.empty()) tokens.push_back(token);
      if (period) {
        CopybookToken stop;
        stop.line = number;
        stop.endsEntry = true;
        tokens.push_back(stop);
      }
    }
    if (end == text.size()) break;
  }
  return true;
}

}  // namespace v4records
