// The entry points that need no object: a set's tables and a copybook.
#include "Records.h"

#include "CopybookParser.h"
#include "tables/ZETV4CSLoadedTables.h"

namespace v4records {

SetTables LoadSetTables(int number) {
  SetTables set;
  set.number = number;
  set.forward = LoadForwardOfSet(number);
  set.inverse = LoadInverseOfSet(number);
  return set;
}

CopybookResult ParseCopybook(const std::string& text, const std::string& name) {
  CopybookResult result;
  CopybookProblem problem;
  result.ok = ParseCopybookText(text, name, result.layout, problem);
  if (!result.ok) {
    result.line = problem.line;
    result.message = name + " line " + std::to_string(problem.line) + ": " + problem.message;
  }
  return result;
}

}  // namespace v4records
