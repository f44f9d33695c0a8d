// How many codes the calling thread's last text or field conversion replaced
// by a stand-in (LOW LINE or FULLWIDTH LOW LINE); a LOW LINE of the text
// itself is not counted. Each public conversion sets it, also when it fails.
#ifndef ZETV4CSLASTSUBSTITUTIONS_H
#define ZETV4CSLASTSUBSTITUTIONS_H

#include <cstddef>

namespace zetv4 {

size_t LastSubstitutions();
void SetLastSubstitutions(size_t count);

// The count of one public conversion, added up over its sub-strings and set
// on every way out of it.
class SubstitutionTally {
 public:
  SubstitutionTally() = default;
  SubstitutionTally(const SubstitutionTally&) = delete;
  SubstitutionTally& operator=(const SubstitutionTally&) = delete;
  ~SubstitutionTally() { SetLastSubstitutions(count_); }
  void Add(size_t count) { count_ += count; }

 private:
  size_t count_ = 0;
};

}  // namespace zetv4

#endif
