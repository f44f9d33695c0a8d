/*
 * Defines the implementation names and joins the four parts of a case name with slashes, escaping
 * nothing.
 */
#include "BenchCases.h"

const char* const kOurs = "ZETV4";
const char* const kIconv = "iconv";
const char* const kIcu = "ICU";
const char* const kSegyio = "segyio";

std::string CaseName(const std::string& operation, const std::string& subject, const std::string& size,
                     const char* implementation) {
  return operation + "/" + subject + "/" + size + "/" + implementation;
}
