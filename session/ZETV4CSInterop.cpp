// The national PV code page from the host's interoperability setting, and the
// generic PV sets mapped to their national sets.
#include "ZETV4CSInterop.h"

#include "ZETFoundation.h"
#include "catalogue/ZETV4CSSetFacts.h"
#include "session/ZETV4CSSessionState.h"

namespace {

using zetv4::kInteropNationalSets;

constexpr int kLastCodePage =
    static_cast<int>(sizeof(kInteropNationalSets) / sizeof(kInteropNationalSets[0])) - 1;

// Setting index 0..8 selects national code page index + 1; anything else, or
// no repository, selects index 8.
constexpr int kDefaultSettingIndex = 8;
constexpr int kLastSettingIndex = kLastCodePage - 1;

int ReadNationalCodePage() {
  int index = kDefaultSettingIndex;
  ZETSettingRepository* repository =
      ZETSettingRepository::GetRepository("Interoperability", 0, ZETSettingRepository::ZETReadAccess, nullptr);
  if (repository != nullptr) {
    repository->ReadSetting("Code_page", &index, 1);  // a missing setting leaves the default
    if (index < 0 || index > kLastSettingIndex) index = kDefaultSettingIndex;
  }
  return index + 1;
}

bool IsNationalCodePage(int codePage) { return codePage >= 1 && codePage <= kLastCodePage; }

// Reads the setting and stores what it gave, under the reading lock, so that
// of two readers at once the one that stores last also read last.
int ReadAndStoreNationalCodePage() {
  const int codePage = ReadNationalCodePage();
  ZETV4StoreShared(ZETV4CSInterop::Default_PV_Code_Page, codePage);
  return codePage;
}

}  // namespace

int ZETV4CSInterop::GetDefaultPVCP() {
  std::lock_guard<std::mutex> lock(ZETV4CSInteropStateData.reading);
  return ReadAndStoreNationalCodePage();
}

int ZETV4CSInterop::GetPVV4CS(int v4Set) {
  // 0 means not read yet. Callers may write the member; a value that names no
  // national code page is taken as not read yet, so it never indexes the
  // table. The value is read once: one mapping uses one code page.
  int codePage = ZETV4LoadShared(Default_PV_Code_Page);
  if (!IsNationalCodePage(codePage)) {
    std::lock_guard<std::mutex> lock(ZETV4CSInteropStateData.reading);
    codePage = ZETV4LoadShared(Default_PV_Code_Page);
    if (!IsNationalCodePage(codePage)) codePage = ReadAndStoreNationalCodePage();
  }
  if (v4Set == zetv4::kGenericAsciiPVSet) return kInteropNationalSets[codePage].ascii;
  if (v4Set == zetv4::kGenericEbcdicPVSet) return kInteropNationalSets[codePage].ebcdic;
  return v4Set;
}

ZETV4CSInterop& ZETV4CSInterop::operator=(const ZETV4CSInterop&) { return *this; }
