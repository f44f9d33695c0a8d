// Setting ZETReffilesPath for the library's table search of a test.
#ifndef REFFILES_REFERENCEPATHVARIABLE_H
#define REFFILES_REFERENCEPATHVARIABLE_H

#include <stdlib.h>

#include <string>

namespace reffiles {

inline void SetReferencePathVariable(const std::string& value) {
#ifdef _WIN32
  _putenv_s("ZETReffilesPath", value.c_str());
#else
  setenv("ZETReffilesPath", value.c_str(), 1);
#endif
}

}  // namespace reffiles

#endif
