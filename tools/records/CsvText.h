// CSV as RFC 4180 writes it: fields separated by commas, records by CRLF, a
// field quoted when it holds a comma, a quote, CR or LF, its quotes doubled.
#ifndef V4RECORDS_CSVTEXT_H
#define V4RECORDS_CSVTEXT_H

#include <string>
#include <vector>

namespace v4records {

void AppendCsvRow(const std::vector<std::string>& cells, std::string& out);

}  // namespace v4records

#endif
