#include "BenchLibrarySetup.h"

#include <stdlib.h>

#include "ZETHostControl.h"
#include "ZETV4CSTableDefinition.h"
#include "engine/ZETV4CSInstanceAccess.h"
#include "session/ZETV4CSSessionState.h"
#include "tables/ZETV4CSTransTableCache.h"

void UseShippedTableFiles() {
  const char* path = getenv("ZETReffilesPath");
  if (path == nullptr || *path == '\0') setenv("ZETReffilesPath", ZETV4_SOURCE_DIR "/reffiles", 1);
}

void UseSession(const char* ansiCodePage) {
  zethost::SetAnsiCodePageAnswer(ansiCodePage);
  ResetSessionState();
}

namespace {

bool SetFlags(const BenchCodeSet& set, std::string* why) {
  const int type = ZETV4CSTableDefinition::GetTypeFromNum(set.v4Set);
  if (type != 1 && type != 2) {
    *why = std::string("set ") + std::to_string(set.v4Set) + " is neither single- nor double-byte";
    return false;
  }
  ZETV4CSInstanceAccess::V4CSSRCNByteMax() = type;
  ZETV4CSInstanceAccess::V4CSSRCBaseCoding() = ZETV4CSTableDefinition::GetBaseFromNum(set.v4Set);
  return true;
}

std::string NoTable(const BenchCodeSet& set, const char* kind) {
  const char* file = ZETV4CSTableDefinition::GetFileFromNum(set.v4Set);
  return std::string("no ") + kind + " table for set " + std::to_string(set.v4Set) + " (" +
         (file != nullptr ? file : "no file") + ") along ZETReffilesPath";
}

}  // namespace

bool PrepareEngineToUcs2(const BenchCodeSet& set, std::string* why) {
  UseShippedTableFiles();
  if (!LoadTransTable(set.v4Set, &ZETV4CSInstanceAccess::TransTable(), &ZETV4CSInstanceAccess::TransTableSize(),
                      &ZETV4CSInstanceAccess::TransTableRank())) {
    *why = NoTable(set, "forward");
    return false;
  }
  if (!SetFlags(set, why)) return false;
  ZETV4CSInstanceAccess::ISO646Only() = 0;
  ZETV4CSInstanceAccess::V4CSKeepKATAKANA() = 0;
  return true;
}

bool PrepareEngineToLegacy(const BenchCodeSet& set, std::string* why) {
  UseShippedTableFiles();
  if (!LoadTransTableInvers(set.v4Set, &ZETV4CSInstanceAccess::TransTableInvers(),
                            &ZETV4CSInstanceAccess::TransTableInversSize(),
                            &ZETV4CSInstanceAccess::TransTableRank())) {
    *why = NoTable(set, "inverse");
    return false;
  }
  if (!SetFlags(set, why)) return false;
  ZETV4CSInstanceAccess::NODBCS() = 0;
  return true;
}
