// Tables of table files outside the catalogue, built and prepared as the
// cache builds and prepares its own, and owned by the caller.
#include <new>

#include "catalogue/ZETV4CSDoubleByteStructure.h"
#include "catalogue/ZETV4Codes.h"
#include "tables/ZETV4CSLoadedTables.h"
#include "tables/ZETV4CSTableFile.h"
#include "tables/ZETV4CSTransTableCache.h"

zetv4::LoadedTable* NewTableOfLines(bool inverse, int type, int base, const char* structureOf,
                                    const ZETV4CSTableLine* lines, int lineCount) {
  zetv4::LoadedTable* table = new (std::nothrow) zetv4::LoadedTable;
  if (table == nullptr) return nullptr;
  table->type = type;
  table->base = base;
  if (inverse) {
    table->inverse = NewInverseTableOf(lines, lineCount);
    table->size = ZETV4CS_INVERSE_ENTRIES;
  } else {
    table->size = type == zetv4::kSingleByteType ? ZETV4CS_SBCS_CODES : ZETV4CS_DBCS_CODES;
    table->forward = NewForwardTableOf(table->size, lines, lineCount);
  }
  if (table->forward == nullptr && table->inverse == nullptr) {
    delete table;
    return nullptr;
  }
  const bool tableDecided = type != zetv4::kSingleByteType && base != zetv4::kEbcdicBase;
  zetv4::PrepareLoadedTable(*table, tableDecided && structureOf ? zetv4::DoubleByteStructureOf(structureOf) : nullptr);
  return table;
}

void FreeTableOfLines(zetv4::LoadedTable* table) {
  if (table == nullptr) return;
  zetv4::FreePreparedParts(*table);
  delete[] table->forward;
  delete[] table->inverse;
  delete table;
}
