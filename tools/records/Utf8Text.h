// UTF-8 to and from the UCS-2 units the set conversions take.
#ifndef V4RECORDS_UTF8TEXT_H
#define V4RECORDS_UTF8TEXT_H

#include <string>
#include <vector>

namespace v4records {

// One character (up to U+10FFFF) in UTF-8.
void AppendUtf8Character(unsigned long character, std::string& out);

// A surrogate pair becomes its character; a lone surrogate U+FFFD.
void AppendUtf8(const unsigned short* units, size_t count, std::string& out);

// False at bytes that are not UTF-8 or at a character beyond U+FFFF (no
// legacy set holds one); at says where.
bool Utf8ToUnits(const std::string& text, std::vector<unsigned short>& units, size_t& at);

}  // namespace v4records

#endif
