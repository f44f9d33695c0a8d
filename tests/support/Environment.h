// Environment variables for tests, set in the process's own environment so
// that the library's getenv() sees them at once. On Windows _putenv_s updates
// the C runtime's copy and the process environment together; it cannot make
// a variable that is set but empty (an empty value removes it), so tests of
// an empty value say what they check there.
#ifndef TESTS_SUPPORT_ENVIRONMENT_H
#define TESTS_SUPPORT_ENVIRONMENT_H

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

namespace zetv4test {

// Whether SetVariable(name, "") leaves the variable set (and empty).
#ifdef _WIN32
constexpr bool kEmptyVariablesExist = false;
#else
constexpr bool kEmptyVariablesExist = true;
#endif

inline void SetVariable(const char* name, const std::string& value) {
#ifdef _WIN32
  _putenv_s(name, value.c_str());
#else
  setenv(name, value.c_str(), 1);
#endif
}

inline void SetVariable(const char* name, const char* value) { SetVariable(name, std::string(value)); }
// A path in the system's own encoding of names, as the library reads it.
inline void SetVariable(const char* name, const std::filesystem::path& value) { SetVariable(name, value.string()); }

inline void UnsetVariable(const char* name) {
#ifdef _WIN32
  _putenv_s(name, "");
#else
  unsetenv(name);
#endif
}

// Sets (or unsets, with nullopt) a variable and puts the old value back.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value) SetVariable(name, *value);
    else UnsetVariable(name);
  }
  ~ScopedVariable() {
    if (old_) SetVariable(name_.c_str(), *old_);
    else UnsetVariable(name_.c_str());
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace zetv4test

#endif
