/*
 * Readies the library for a benchmark case by settling the table path, the session's code page and
 * the codecs. The two codec builders run alike: the environment variable first, then the table by
 * set number, then the type check. Only then is the codec assigned, so on failure it stays as the
 * caller passed it and only the reason is filled in.
 */
#include "BenchLibrarySetup.h"

#include <stdlib.h>

#include "ZETHostControl.h"
#include "ZETV4CSTableDefinition.h"
#include "session/ZETV4CSSessionState.h"
#include "tables/ZETV4CSLoadedTables.h"

void UseShippedTableFiles() {
  const char* path = getenv("ZETReffilesPath");
  // An empty variable counts as unset, and the overwrite flag 1 is needed to replace it; with 0
  // setenv would keep the empty value.
  if (path == nullptr || *path == '\0') setenv("ZETReffilesPath", ZETV4_SOURCE_DIR "/reffiles", 1);
}

void UseSession(const char* ansiCodePage) {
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
  // The null test on the file name keeps a null pointer out of the string concatenation.
  return std::string("no ") + kind + " table for set " + std::to_string(set.v4Set) + " (" +
         (file != nullptr ? file : "no file") + ") along ZETReffilesPath";
}

}  // namespace

bool PrepareDecodeCodec(const BenchCodeSet& set, zetv4::DecodeCodec& codec, std::string* why) {
  UseShippedTableFiles();
  const zetv4::LoadedTable* table = LoadForwardOfSet(set.v4Set);
  if (table == nullptr) {
    *why = NoTable(set, "forward");
    return false;
  }
  if (TypeOf(set, why) == 0) return false;
  codec = table->Decoder(zetv4::Restriction::None);
  return true;
}

bool PrepareEncodeCodec(const BenchCodeSet& set, zetv4::EncodeCodec& codec, std::string* why) {
  UseShippedTableFiles();
  const zetv4::LoadedTable* table = LoadInverseOfSet(set.v4Set);
  if (table == nullptr) {
    *why = NoTable(set, "inverse");
    return false;
  }
  if (TypeOf(set, why) == 0) return false;
  codec = table->Encoder(false);
  return true;
}
