// Settings repositories. Repository NAME is the file NAME.settings in the
// directory named by ZETSettingsPath: lines "key = value", "#" starts a
// comment, blanks around key and value do not count, a later line of the same
// key wins. The file is read again at every GetRepository. Repositories
// defined in memory (tests) take precedence over files.
//
// Each name keeps one repository object for the life of the process; a new
// GetRepository refreshes its entries in place, so a pointer handed out
// earlier never dangles. One lock guards the repositories, so that a thread
// reading a setting never sees the entries half refreshed by another.
//
// Only a regular file of at most kMaxSettingsFileBytes is read: a FIFO would
// block every caller, and a device such as /dev/zero would never end.
#include <limits.h>
#include <stdlib.h>
#include <string.h>

#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "ZETFoundation.h"
#include "ZETFoundationInternal.h"
#include "ZETHostControl.h"

struct ZETSettingRepository::Entries {
  std::map<std::string, std::string> values;
};

namespace {

constexpr size_t kMaxSettingsFileBytes = 1 << 20;

struct SettingsState {
  std::mutex lock;  // guards everything below and every repository's entries
  std::map<std::string, std::map<std::string, std::string>> memoryRepositories;
  std::map<std::string, ZETSettingRepository*> handedOut;  // never freed
};

SettingsState& State() {
  static SettingsState* state = new SettingsState;
  return *state;
}

const char* const kBlanks = " \t\r\n\f\v";

std::string Trim(const std::string& text) {
  size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string::npos) return std::string();
  size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

// A repository name names a file in one directory: no separators in it.
bool UsableName(const char* name) {
  return name != nullptr && name[0] != '\0' && strpbrk(name, "/\\") == nullptr;
}

bool ReadSettingsFile(const std::string& name, std::map<std::string, std::string>& values) {
  const char* directory = getenv("ZETSettingsPath");
  if (directory == nullptr || directory[0] == '\0') return false;
  std::string content;
  if (!zethost::detail::ReadRegularFile(std::string(directory) + "/" + name + ".settings", kMaxSettingsFileBytes,
                                        content))
    return false;
  std::istringstream file(content);
  std::string line;
  while (std::getline(file, line)) {
    size_t comment = line.find('#');
    if (comment != std::string::npos) line.erase(comment);
    size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    std::string key = Trim(line.substr(0, equals));
    if (key.empty()) continue;
    values[key] = Trim(line.substr(equals + 1));
  }
  return true;
}

// A whole decimal integer within int range: optional sign, digits only.
bool ParseInt(const std::string& text, int& value) {
  if (text.empty()) return false;
  size_t digits = (text[0] == '+' || text[0] == '-') ? 1 : 0;
  if (digits == text.size()) return false;
  for (size_t i = digits; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  errno = 0;
  long long parsed = strtoll(text.c_str(), nullptr, 10);
  if (errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX) return false;
  value = static_cast<int>(parsed);
  return true;
}

std::vector<std::string> SplitValues(const std::string& text) {
  std::vector<std::string> items;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of(" \t,", start);
    if (end == std::string::npos) end = text.size();
    if (end > start) items.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return items;
}

}  // namespace

ZETSettingRepository::ZETSettingRepository(Entries* entries) : _entries(entries) {}

ZETSettingRepository::~ZETSettingRepository() { delete _entries; }

ZETSettingRepository* ZETSettingRepository::GetRepository(const char* name, int, AccessType,
                                                          ZETISysSettingController*) {
  if (!UsableName(name)) return nullptr;
  SettingsState& state = State();
  std::map<std::string, std::string> values;
  bool inMemory = false;
  {
    std::lock_guard<std::mutex> guard(state.lock);
    auto memory = state.memoryRepositories.find(name);
    if (memory != state.memoryRepositories.end()) {
      values = memory->second;
      inMemory = true;
    }
  }
  // The file is read without the lock: a slow file system holds up no one else.
  if (!inMemory && !ReadSettingsFile(name, values)) return nullptr;
  std::lock_guard<std::mutex> guard(state.lock);
  ZETSettingRepository*& repository = state.handedOut[name];
  if (repository == nullptr) repository = new ZETSettingRepository(new Entries);
  repository->_entries->values.swap(values);
  return repository;
}

long ZETSettingRepository::ReadSetting(const char* key, int* value, long count) {
  if (key == nullptr || value == nullptr || count <= 0) return 0;
  std::string text;
  {
    std::lock_guard<std::mutex> guard(State().lock);
    auto found = _entries->values.find(key);
    if (found == _entries->values.end()) return 0;
    text = found->second;
  }
  // Several integers are separated by blanks or commas; all of them must be
  // whole integers and no more than count of them, or nothing is read.
  std::vector<std::string> items = SplitValues(text);
  if (items.empty() || items.size() > static_cast<size_t>(count)) return 0;
  std::vector<int> parsed(items.size());
  for (size_t i = 0; i < items.size(); ++i)
    if (!ParseInt(items[i], parsed[i])) return 0;
  for (size_t i = 0; i < parsed.size(); ++i) value[i] = parsed[i];
  return static_cast<long>(parsed.size());
}

namespace zethost {
namespace detail {

void HoldSettingsForFork() { State().lock.lock(); }

void ReleaseSettingsAfterFork() { State().lock.unlock(); }

}  // namespace detail

void SetMemoryRepository(const std::string& name, const std::map<std::string, std::string>& entries) {
  SettingsState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  state.memoryRepositories[name] = entries;
}

void RemoveMemoryRepository(const std::string& name) {
  SettingsState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  state.memoryRepositories.erase(name);
}

void ClearMemoryRepositories() {
  SettingsState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  state.memoryRepositories.clear();
}

}  // namespace zethost
