// The operating system's locale service, driven by the environment: the locale
// selected for LC_CTYPE (first non-empty of LC_ALL, LC_CTYPE, LANG) gives
// Windows' default ANSI code page for its language, territory and script.
// No installed locale data is needed. Tests may override the answer.
#include <ctype.h>
#include <stdlib.h>

#include <atomic>
#include <mutex>
#include <string>

#include "ZETFoundationInternal.h"
#include "ZETHostControl.h"
#include "ZETLocaleService.h"

namespace {

// The one locale identifier the service hands out: "the locale the environment
// selects" (Windows' LOCALE_USER_DEFAULT). LOCALE_SYSTEM_DEFAULT answers alike.
constexpr LCID kEnvironmentLocale = 0x0400;
constexpr LCID kSystemLocale = 0x0800;

struct LanguageCodePage {
  const char* language;  // ISO 639 code, lower case
  const char* codePage;
};

// Default ANSI code page per language. Languages whose page depends on the
// territory or the script (zh, sr, bs, az, uz) are decided in code below.
constexpr LanguageCodePage kLanguageCodePages[] = {
    {"ja", "932"}, {"ko", "949"},
    // Central European
    {"cs", "1250"}, {"hu", "1250"}, {"pl", "1250"}, {"ro", "1250"}, {"sk", "1250"}, {"sl", "1250"},
    {"hr", "1250"}, {"sq", "1250"}, {"tk", "1250"}, {"hsb", "1250"}, {"dsb", "1250"},
    // Cyrillic
    {"ru", "1251"}, {"uk", "1251"}, {"be", "1251"}, {"bg", "1251"}, {"mk", "1251"}, {"kk", "1251"},
    {"ky", "1251"}, {"tt", "1251"}, {"mn", "1251"}, {"ba", "1251"}, {"tg", "1251"}, {"sah", "1251"},
    {"cv", "1251"}, {"os", "1251"},
    {"el", "1253"},
    {"tr", "1254"},
    {"he", "1255"}, {"iw", "1255"}, {"yi", "1255"},
    {"ar", "1256"}, {"fa", "1256"}, {"ur", "1256"}, {"ug", "1256"}, {"ps", "1256"}, {"sd", "1256"},
    {"ckb", "1256"},
    // Baltic
    {"et", "1257"}, {"lv", "1257"}, {"lt", "1257"},
    {"vi", "1258"},
    {"th", "874"},
    // Western European and other Latin-script languages
    {"af", "1252"}, {"an", "1252"}, {"ast", "1252"}, {"br", "1252"}, {"ca", "1252"}, {"co", "1252"},
    {"cy", "1252"}, {"da", "1252"}, {"de", "1252"}, {"en", "1252"}, {"eo", "1252"}, {"es", "1252"},
    {"eu", "1252"}, {"fi", "1252"}, {"fil", "1252"}, {"fo", "1252"}, {"fr", "1252"}, {"fur", "1252"},
    {"fy", "1252"}, {"ga", "1252"}, {"gd", "1252"}, {"gl", "1252"}, {"gv", "1252"}, {"ha", "1252"},
    {"ht", "1252"}, {"ia", "1252"}, {"id", "1252"}, {"ig", "1252"}, {"is", "1252"}, {"it", "1252"},
    {"kl", "1252"}, {"kw", "1252"}, {"lb", "1252"}, {"li", "1252"}, {"mg", "1252"}, {"mi", "1252"},
    {"ms", "1252"}, {"mt", "1252"}, {"nb", "1252"}, {"nds", "1252"}, {"nl", "1252"}, {"nn", "1252"},
    {"no", "1252"}, {"oc", "1252"}, {"pt", "1252"}, {"rm", "1252"}, {"rw", "1252"}, {"se", "1252"},
    {"so", "1252"}, {"st", "1252"}, {"sv", "1252"}, {"sw", "1252"}, {"tl", "1252"}, {"tn", "1252"},
    {"ts", "1252"}, {"wa", "1252"}, {"xh", "1252"}, {"yo", "1252"}, {"zu", "1252"},
};

struct ScriptCodePages {
  const char* language;
  const char* latin;     // page for the Latin script
  const char* cyrillic;  // page for the Cyrillic script
  const char* byDefault;
};

// Languages written in Latin or Cyrillic script; the script comes from a
// "@latin"/"@cyrillic" modifier or a "Latn"/"Cyrl" subtag.
constexpr ScriptCodePages kScriptCodePages[] = {
    {"sr", "1250", "1251", "1251"},
    {"bs", "1250", "1251", "1250"},
    {"az", "1254", "1251", "1254"},
    {"uz", "1254", "1251", "1254"},
};

// Territories whose Chinese is written in traditional characters.
constexpr const char* kTraditionalChineseTerritories[] = {"TW", "HK", "MO"};

// The override is read by every thread that asks the service and changed by
// tests; the generation lets readers see a change without taking the lock.
struct LocaleServiceState {
  enum class Override { None, Answer, Failure };
  std::mutex lock;
  Override override = Override::None;  // guarded by lock
  std::string answer;                  // guarded by lock
  std::atomic<unsigned> generation{1};
};

LocaleServiceState& State() {
  static LocaleServiceState* state = new LocaleServiceState;  // outlives every static user
  return *state;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return text;
}

// The parts of a locale name: language[_territory][.codeset][@modifier], where
// the territory may also be a script subtag ("sr_Latn_RS", "zh-Hant-TW").
struct LocaleName {
  std::string language, script, territory, modifier;
};

LocaleName ParseLocaleName(const std::string& name) {
  LocaleName parts;
  std::string base = name;
  size_t at = base.find('@');
  if (at != std::string::npos) {
    parts.modifier = Lower(base.substr(at + 1));
    base.erase(at);
  }
  size_t dot = base.find('.');
  if (dot != std::string::npos) base.erase(dot);  // the code set does not change the ANSI page
  size_t start = 0;
  bool first = true;
  while (start <= base.size()) {
    size_t end = base.find_first_of("_-", start);
    if (end == std::string::npos) end = base.size();
    std::string subtag = base.substr(start, end - start);
    if (first) {
      parts.language = Lower(subtag);
      first = false;
    } else if (subtag.size() == 4) {
      parts.script = Lower(subtag);
    } else if (!subtag.empty()) {
      std::string upper = subtag;
      for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
      parts.territory = upper;
    }
    start = end + 1;
  }
  return parts;
}

const char* CodePageOfLocale(const std::string& name) {
  if (name.empty() || name == "C" || name == "POSIX") return nullptr;
  LocaleName locale = ParseLocaleName(name);
  if (locale.language == "c" || locale.language == "posix") return nullptr;  // "C.UTF-8"
  if (locale.language == "zh") {
    bool traditional = locale.script == "hant";
    for (const char* territory : kTraditionalChineseTerritories)
      if (locale.territory == territory && locale.script != "hans") traditional = true;
    return traditional ? "950" : "936";
  }
  for (const ScriptCodePages& row : kScriptCodePages) {
    if (locale.language != row.language) continue;
    if (locale.script == "latn" || locale.modifier == "latin") return row.latin;
    if (locale.script == "cyrl" || locale.modifier == "cyrillic") return row.cyrillic;
    return row.byDefault;
  }
  for (const LanguageCodePage& row : kLanguageCodePages)
    if (locale.language == row.language) return row.codePage;
  return nullptr;
}

std::string EnvironmentLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = getenv(variable);
    if (value != nullptr && value[0] != '\0') return value;
  }
  return std::string();
}

void ChangeOverride(LocaleServiceState::Override kind, const std::string& answer) {
  LocaleServiceState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  state.override = kind;
  state.answer = answer;
  state.generation.fetch_add(1, std::memory_order_release);
}

}  // namespace

namespace zethost {
namespace detail {

bool AnsiCodePageText(std::string& codePage) {
  LocaleServiceState& state = State();
  {
    std::lock_guard<std::mutex> guard(state.lock);
    switch (state.override) {
      case LocaleServiceState::Override::Answer:
        codePage = state.answer;
        return true;
      case LocaleServiceState::Override::Failure:
        return false;
      case LocaleServiceState::Override::None:
        break;
    }
  }
  const char* page = CodePageOfLocale(EnvironmentLocaleName());
  if (page == nullptr) return false;
  codePage = page;
  return true;
}

unsigned LocaleGeneration() { return State().generation.load(std::memory_order_acquire); }

void HoldLocaleServiceForFork() { State().lock.lock(); }

void ReleaseLocaleServiceAfterFork() { State().lock.unlock(); }

}  // namespace detail

void SetAnsiCodePageAnswer(const std::string& codePageText) {
  ChangeOverride(LocaleServiceState::Override::Answer, codePageText);
}

void SetAnsiCodePageFailure() { ChangeOverride(LocaleServiceState::Override::Failure, std::string()); }

void ClearAnsiCodePageOverride() { ChangeOverride(LocaleServiceState::Override::None, std::string()); }

std::string CurrentAnsiCodePage() {
  std::string page;
  return detail::AnsiCodePageText(page) ? page : std::string();
}

}  // namespace zethost

extern "C" {

LCID GetThreadLocale(void) { return kEnvironmentLocale; }

int GetLocaleInfoW(LCID locale, unsigned int type, char16_t* buffer, int size) {
  if (type != LOCALE_IDEFAULTANSICODEPAGE) return 0;
  if (locale != kEnvironmentLocale && locale != kSystemLocale) return 0;
  if (buffer == nullptr || size <= 0) return 0;
  std::string page;
  if (!zethost::detail::AnsiCodePageText(page)) return 0;
  if (page.size() + 1 > static_cast<size_t>(size)) return 0;
  for (size_t i = 0; i < page.size(); ++i) buffer[i] = static_cast<unsigned char>(page[i]);
  buffer[page.size()] = 0;
  return static_cast<int>(page.size() + 1);
}

}  // extern "C"
