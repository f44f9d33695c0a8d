/*
 * Brings the library into the state a case needs. The two Prepare functions set the table path,
 * load a table by set number, check the set's type and only then build the codec, so a false
 * result leaves codec untouched. UseSession is independent of them and changes the session for the
 * whole process.
 */
#include "BenchLibrarySetup.h"

#include <stdlib.h>

#include "ZETHostControl.h"
#include "ZETV4CSTableDefinition.h"
#include "engine/ZETV4CSCodecsOfSets.h"
#include "session/ZETV4CSSessionState.h"
#include "tables/ZETV4CSTransTableCache.h"

void UseShippedTableFiles() {
  // An empty value counts as unset, and setenv needs its overwrite flag to replace it.
  const char* path = getenv("ZETReffilesPath");
  if (path == nullptr || *path == '\0') setenv("ZETReffilesPath", ZETV4_SOURCE_DIR "/reffiles", 1);
}

void UseSession(const char* ansiCodePage) {
  // The answer is set before the reset, so a session worked out afterwards cannot pick up the old
  // code page.
  zethost::SetAnsiCodePageAnswer(ansiCodePage);
  ResetSessionState();
}

namespace {

// The set's type; 0, with the reason, when it is neither single- nor double-byte.
int TypeOf(const BenchCodeSet& set, std::string* why) {
  const int type = ZETV4CSTableDefinition::GetTypeFromNum(set.v4Set);
  if (type == 1 || type == 2) return type;
  *why = std::string("set ") + std::to_string(set.v4Set) + " is neither single- nor double-byte";
  return 0;
}

std::string NoTable(const BenchCodeSet& set, const char* kind) {
  const char* file = ZETV4CSTableDefinition::GetFileFromNum(set.v4Set);
  return std::string("no ") + kind + " table for set " + std::to_string(set.v4Set) + " (" +
         (file != nullptr ? file : "no file") + ") along ZETReffilesPath";
}

}  // namespace

bool PrepareDecodeCodec(const BenchCodeSet& set, zetv4::DecodeCodec& codec, std::string* why) {
  UseShippedTableFiles();
  unsigned short* table = nullptr;
  int size = 0, rank = 0;
  if (!LoadTransTable(set.v4Set, &table, &size, &rank)) {
    *why = NoTable(set, "forward");
    return false;
  }
  const int type = TypeOf(set, why);
  if (type == 0) return false;
  // Shared by all calls, so preparing another set may rewrite what an earlier decode codec points
  // to; use one at a time.
  static zetv4::ByteClasses scratch;  // outlives the codec, which may point into it
  codec = zetv4::DecodeCodecOf(table, type, ZETV4CSTableDefinition::GetBaseFromNum(set.v4Set),
                               ZETV4CSTableDefinition::GetFileFromNum(set.v4Set), zetv4::Restriction::None, scratch);
  return true;
}

bool PrepareEncodeCodec(const BenchCodeSet& set, zetv4::EncodeCodec& codec, std::string* why) {
  UseShippedTableFiles();
  unsigned char* inverse = nullptr;
  int size = 0, rank = 0;
  if (!LoadTransTableInvers(set.v4Set, &inverse, &size, &rank)) {
    *why = NoTable(set, "inverse");
    return false;
  }
  const int type = TypeOf(set, why);
  if (type == 0) return false;
  codec = zetv4::EncodeCodecOfCachedTable(inverse, type, false);
  return true;
}
