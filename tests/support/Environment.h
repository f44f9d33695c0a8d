// Environment variables for tests, set in the process's own environment so
// that the library's getenv() sees them at once. On Windows _putenv_s updates
// the C runtime's copy and the process environment together; it cannot make
// a variable that is set but empty (an empty value removes it), so tests of
// an empty value say what they check there.
#ifndef TESTS_SUPPORT_ENVIRONMENT_H
#define TESTS_SUPPORT_ENVIRONMENT_H

#include <stddef.h>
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

// The longest value a variable holds: on Windows 32,767 characters with its
// terminator (a longer one is cut short or worse), on Linux as long as memory
// allows.
#ifdef _WIN32
constexpr size_t kLongestValue = 32766;
#else
constexpr size_t kLongestValue = static_cast<size_t>(-1);
#endif

// How many of count elements of elementLength characters (separator
// included) fit in one value beside reserve characters more: count, or fewer
// on Windows.
inline size_t ElementsThatFit(size_t count, size_t elementLength, size_t reserve = 0) {
  if (elementLength == 0 || kLongestValue / elementLength >= count + reserve) return count;
  const size_t fit = (kLongestValue - reserve) / elementLength;
  return fit < count ? fit : count;
}

// False when the value could not be set whole.
inline bool SetVariable(const char* name, const std::string& value) {
#ifdef _WIN32
  return value.size() <= kLongestValue && _putenv_s(name, value.c_str()) == 0;
#else
  return setenv(name, value.c_str(), 1) == 0;
#endif
}

inline bool SetVariable(const char* name, const char* value) { return SetVariable(name, std::string(value)); }
// A path in the system's own encoding of names, as the library reads it.
inline bool SetVariable(const char* name, const std::filesystem::path& value) {
  return SetVariable(name, value.string());
}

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
