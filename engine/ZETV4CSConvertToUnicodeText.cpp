// Legacy text named by its table file into a Unicode string, converted as one
// run up to its terminator.
#include <climits>
#include <cstring>

#include "ZETFoundation.h"
#include "ZETV4CSFileDefinition.h"
#include "ZETV4CSInstance.h"
#include "engine/ZETV4CSTextCodes.h"
#include "tables/ZETV4CSTransTableCache.h"

using namespace zetv4text;

int ZETV4CSInstance::ConvertV4TextToUnicodeText(const char* file, const char* text, ZETUnicodeString& result) {
  result = "";
  if (file == nullptr || text == nullptr) return 0;
  const int row = ZETV4CSFileDefinition::IsAvailable(file);
  if (row == 0) return 0;
  const size_t length = std::strlen(text);
  if (length == 0) return 1;
  if (length > static_cast<size_t>(INT_MAX)) return 0;

  if (!LoadTransTableFromFile(file, &_TransTable, &_TransTableSize, &_TransTableRank)) return 0;
  const int type = ZETV4CSFileDefinition::GetTypeFromFile(row);
  if (type != kSingleByteType && type != kDoubleByteType) return 0;
  _V4CSSRCNByteMax = type;
  _V4CSSRCBaseCoding = ZETV4CSFileDefinition::GetBaseFromFile(row);
  _ISO646Only = 0;
  _V4CSKeepKATAKANA = 0;

  unsigned short* units = nullptr;
  int count = 0;
  const int converted = V4CStoUCS2(text, static_cast<int>(length), units, count);
  const int built = converted && result.BuildFromUCChar(units, count);
  delete[] units;
  if (!built) {
    result = "";
    return 0;
  }
  return 1;
}
