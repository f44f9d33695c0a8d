// "Did you mean ...": the known word nearest a mistyped one.
#ifndef V4CONV_SUGGESTIONS_H
#define V4CONV_SUGGESTIONS_H

#include <string>
#include <vector>

namespace v4conv {

// Edits (a character inserted, removed, changed, or two neighbours swapped)
// between two words, letters compared without regard to case.
size_t EditDistance(const std::string& a, const std::string& b);

// The candidate nearest text, when it is near enough to be what was meant
// (at most a third of its length away, and at most three edits); empty
// otherwise, and for a text of one or two characters. The first of equally
// near candidates wins.
std::string NearestWord(const std::string& text, const std::vector<std::string>& candidates);

// " (did you mean 'WORD'?)" for the nearest candidate, or "".
std::string DidYouMean(const std::string& text, const std::vector<std::string>& candidates);

}  // namespace v4conv

#endif
