// The session code set, worked out once from the default ANSI code page of
// the first calling thread's locale.
#include "ZETV5CSSession.h"

#include "ZETLocaleService.h"
#include "catalogue/ZETV4CSSetFacts.h"
#include "session/ZETV4CSSessionState.h"
#include "session/ZETV5CSLocaleTable.h"

namespace {

constexpr int kNameUnits = sizeof(ZETV5CSSession::_V5CSName) / sizeof(ZETV5CSSession::_V5CSName[0]);
constexpr int kAnswerUnits = 6;  // the locale service's answer buffer
static_assert(kAnswerUnits < kNameUnits, "the answer and its terminator fit the session name");

constexpr char16_t kFallbackName[] = u"ISO646";
constexpr int kFallbackV4Num = zetv4::kIso646Set;
constexpr int kFallbackType = 1;
constexpr int kFallbackLang = 0;


void SetSessionName(const char16_t* name, int units) {
  int k = 0;
  for (; k < units && name[k] != u'\0'; ++k) ZETV5CSSession::_V5CSName[k] = name[k];
  for (; k < kNameUnits; ++k) ZETV5CSSession::_V5CSName[k] = u'\0';
}

bool Initialised() { return ZETV5CSSessionStateData.initialised.load(std::memory_order_acquire) != 0; }

}  // namespace

// The first caller works the values out; a caller that comes meanwhile waits
// and returns once they are set, so every caller reads them whole.
void ZETV5CSSession::InitSession() {
  if (Initialised()) return;
  std::lock_guard<std::mutex> lock(ZETV5CSSessionStateData.initialising);
  if (Initialised()) return;

  char16_t answer[kAnswerUnits] = {};
  const int written = GetLocaleInfoW(GetThreadLocale(), LOCALE_IDEFAULTANSICODEPAGE, answer, kAnswerUnits);
  // The copy stops at the terminator or the buffer's end, whatever the count says.
  if (written > 0)
    SetSessionName(answer, kAnswerUnits);
  else
    SetSessionName(kFallbackName, kNameUnits);

  const int row = FindLocaleRow(_V5CSName);
  if (row >= 0) {
    _V5CSV4Num = ZETV5CSLocaleTable[row].v4Num;
    _V5CSType = ZETV5CSLocaleTable[row].type;
    _V5CSLang = ZETV5CSLocaleTable[row].lang;
  } else {
    SetSessionName(kFallbackName, kNameUnits);
    _V5CSV4Num = kFallbackV4Num;
    _V5CSType = kFallbackType;
    _V5CSLang = kFallbackLang;
  }
  ZETV4StoreShared(_V5CSKeepKATAKANA, 0);
  ZETV5CSSessionStateData.initialised.store(1, std::memory_order_release);
}

// Before InitSession has set them the values read 0, as at load.
int ZETV5CSSession::GetSessionV4Num() { return Initialised() ? _V5CSV4Num : 0; }

int ZETV5CSSession::GetSessionType() { return Initialised() ? _V5CSType : 0; }

int ZETV5CSSession::GetSessionLang() { return Initialised() ? _V5CSLang : 0; }

int ZETV5CSSession::IsKeepKATAKANA(int v4Set) {
  const int keep =
      GetSessionV4Num() == zetv4::kJapaneseSessionSet && zetv4::IsOneOfSets(zetv4::kKeepKatakanaSets, v4Set) ? 1 : 0;
  ZETV4StoreShared(_V5CSKeepKATAKANA, keep);
  return keep;
}

int ZETV5CSSession::GetIsKeepKATAKANA() { return ZETV4LoadShared(_V5CSKeepKATAKANA); }

ZETV5CSSession& ZETV5CSSession::operator=(const ZETV5CSSession&) { return *this; }
