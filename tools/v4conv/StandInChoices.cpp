// The stand-in and line-end choices of decode and encode (StandInChoices.h).
#include "StandInChoices.h"

namespace v4conv {

// Maps the texts of --substitute and --newline to the codec's enum values, in that order, matching
// them exactly, case included. On false, error holds the message and choices.substitute may
// already have changed, so choices is to be used only after true.
bool ChooseStandIns(const ParsedOptions& options, const LegacySet& set, StandInChoices& choices, std::string& error) {
  const std::string substitute = OptionValue(options, "--substitute", "lowline");
  if (substitute == "lowline") {
    choices.substitute = zetv4::Substitute::LowLine;
  } else if (substitute == "sub") {
    choices.substitute = zetv4::Substitute::Sub;
  } else if (substitute == "replacement") {
    choices.substitute = zetv4::Substitute::Replacement;
  } else if (substitute == "skip") {
    choices.substitute = zetv4::Substitute::Skip;
  } else {
    error = "--substitute must be lowline, sub, replacement or skip";
    return false;
  }
  const std::string newLine = OptionValue(options, "--newline", "table");
  if (newLine == "table") {
    choices.newLine = zetv4::NewLine::AsTable;
  } else if (newLine == "lf") {
    // Checked only for an explicit lf, so table passes with a set of any base.
    if (set.base != 1) {
      error = "--newline lf is for EBCDIC sets (" + set.Describe() + " is not one)";
      return false;
    }
    choices.newLine = zetv4::NewLine::SwapLfNl;
  } else {
    error = "--newline must be lf or table";
    return false;
  }
  return true;
}

}  // namespace v4conv
