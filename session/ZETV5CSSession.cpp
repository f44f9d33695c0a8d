// The session code set, worked out once from the default ANSI code page of
// the first calling thread's locale.
#include "ZETV5CSSession.h"

#include "ZETLocaleService.h"
#include "session/ZETV4CSSessionState.h"
#include "session/ZETV5CSLocaleTable.h"

namespace {

constexpr int kNameUnits = sizeof(ZETV5CSSession::_V5CSName) / sizeof(ZETV5CSSession::_V5CSName[0]);
constexpr int kAnswerUnits = 6;  // the locale service's answer buffer
static_assert(kAnswerUnits < kNameUnits, "the answer and its terminator fit the session name");

constexpr char16_t kFallbackName[] = u"ISO646";
constexpr int kFallbackV4Num = 59;  // ISO646
constexpr int kFallbackType = 1;
constexpr int kFallbackLang = 0;

constexpr int kJapaneseSessionSet = 33;  // IBM-932
// Japanese single-byte sets whose half-width katakana a Japanese session keeps.
constexpr int kKeepKatakanaSets[] = {10, 25, 31, 3, 45};

void SetSessionName(const char16_t* name, int units) {
  int k = 0;
  for (; k < units && name[k] != u'\0'; ++k) ZETV5CSSession::_V5CSName[k] = name[k];
  for (; k < kNameUnits; ++k) ZETV5CSSession::_V5CSName[k] = u'\0';
}

}  // namespace

void ZETV5CSSession::InitSession() {
  if (ZETV5CSSessionStateData.initialised) return;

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
  _V5CSKeepKATAKANA = 0;
  ZETV5CSSessionStateData.initialised = 1;
}

int ZETV5CSSession::GetSessionV4Num() { return _V5CSV4Num; }

int ZETV5CSSession::GetSessionType() { return _V5CSType; }

int ZETV5CSSession::GetSessionLang() { return _V5CSLang; }

int ZETV5CSSession::IsKeepKATAKANA(int v4Set) {
  int keep = 0;
  if (_V5CSV4Num == kJapaneseSessionSet) {
    for (int set : kKeepKatakanaSets)
      if (set == v4Set) keep = 1;
  }
  _V5CSKeepKATAKANA = keep;
  return keep;
}

int ZETV5CSSession::GetIsKeepKATAKANA() { return _V5CSKeepKATAKANA; }

ZETV5CSSession& ZETV5CSSession::operator=(const ZETV5CSSession&) { return *this; }
