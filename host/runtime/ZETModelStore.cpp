// The in-memory model store: records with an identifier, a type and data under
// keys. Record data live in the data block after byte 4 x decale[9], in areas
// of 8-byte steps handed out one after the other and never reused, so that an
// address once reported stays valid until the store is reset. Every operation
// holds the runtime's lock while it reads or changes the store.
#include <string.h>

#include <algorithm>

#include "ZETRuntimeInternal.h"

namespace {

using zethost::detail::ModelStoreState;
using zethost::detail::Runtime;
using zethost::detail::RuntimeState;
using zethost::detail::Record;
using zethost::detail::RecordArea;

// Addresses, capacities and lengths are counted in these steps; only the byte offsets into the
// block and the vectors are in bytes.
constexpr size_t kStep = 8;

// Byte where the record areas begin, or false when decale[9] leaves the block.
bool AreaBase(size_t& base) {
  // Read afresh on each call: an address is relative to this base, so changing decale[9] after
  // data are stored makes the same address name other bytes.
  int64_t offset = decale[9];
  // Bounding the offset before it is multiplied by 4 keeps the product inside the block size.
  if (offset < 0 || offset > ZET_DATA_BLOCK_BYTES / 4) return false;
  base = static_cast<size_t>(offset) * 4;
  return true;
}

// Byte of the area's first step and whether length steps from there fit.
bool AreaBytes(const RecordArea& area, int length, size_t& first) {
  // With decale[9] = 2 the base is byte 8, and address 3 begins at 8 + 8 x 2 = 24. The room is
  // compared by subtraction, after first is known to be within the block, so the unsigned
  // difference cannot wrap.
  size_t base;
  if (!AreaBase(base) || area.address < 1 || length < 0) return false;
  first = base + kStep * static_cast<size_t>(area.address - 1);
  return first <= ZET_DATA_BLOCK_BYTES && static_cast<size_t>(length) * kStep <= ZET_DATA_BLOCK_BYTES - first;
}

// The caller must hold the runtime's lock. The pointer leads into the store's maps, whose elements
// stay in place until the store is reset; key must point to two ints.
RecordArea* FindArea(ModelStoreState& store, int identifier, const int* key) {
  auto record = store.records.find(identifier);
  if (record == store.records.end()) return nullptr;
  auto area = record->second.areas.find({key[0], key[1]});
  return area == record->second.areas.end() ? nullptr : &area->second;
}

}  // namespace

namespace zethost {

// The inner block gives up the lock before ClearCallLog, which takes the same non-recursive mutex
// and would otherwise deadlock. Afterwards identifiers start at 1 again, a forced moddat failure
// is gone and logging is on.
void ResetModelStore() {
  {
    RuntimeState& runtime = Runtime();
    std::lock_guard<std::mutex> guard(runtime.lock);
    runtime.store = ModelStoreState();
    memset(data, 0, sizeof data);
    memset(decale, 0, sizeof decale);
    memset(toler, 0, sizeof toler);
  }
  SetCrccopFailure(false);
  ClearCallLog();
}

int AddRecord(int type) {
  RuntimeState& runtime = Runtime();
  std::lock_guard<std::mutex> guard(runtime.lock);
  ModelStoreState& store = runtime.store;
  int identifier = store.nextIdentifier++;
  store.records[identifier].type = type;
  return identifier;
}

// Returns the address, counted from 1, or 0 when the record is unknown or the data do not fit.
// Setting a key again takes a new area and leaves the old one unused.
int SetRecordData(int identifier, int key0, int key1, const std::vector<unsigned char>& bytes) {
  RuntimeState& runtime = Runtime();
  std::lock_guard<std::mutex> guard(runtime.lock);
  ModelStoreState& store = runtime.store;
  auto record = store.records.find(identifier);
  size_t base;
  if (record == store.records.end() || !AreaBase(base)) return 0;
  // Rounded up to whole steps: 13 bytes take (13 + 7) / 8 = 2.
  size_t steps = (bytes.size() + kStep - 1) / kStep;
  size_t start = std::max(store.nextFreeByte, base);
  // Steps are aligned to the base, not to the block: with base 12 and next free byte 24, start
  // becomes 12 + 16 = 28, which is address 3.
  start = base + (start - base + kStep - 1) / kStep * kStep;
  if (start > ZET_DATA_BLOCK_BYTES || steps * kStep > ZET_DATA_BLOCK_BYTES - start) return 0;
  // Clears the padding after the last byte too, since readers get whole steps.
  memset(data + start, 0, steps * kStep);
  // An empty vector may have a null data pointer, which memcpy must not be given even for zero
  // bytes.
  if (!bytes.empty()) memcpy(data + start, bytes.data(), bytes.size());
  store.nextFreeByte = start + steps * kStep;
  RecordArea& area = record->second.areas[{key0, key1}];
  area.address = static_cast<int>((start - base) / kStep + 1);
  area.capacity = static_cast<int>(steps);
  area.length = static_cast<int>(steps);
  return area.address;
}

// Gives whole steps, so 13 bytes stored come back as 16, the last three zero. An unknown record or
// key gives an empty vector.
std::vector<unsigned char> RecordData(int identifier, int key0, int key1) {
  const int key[2] = {key0, key1};
  RuntimeState& runtime = Runtime();
  std::lock_guard<std::mutex> guard(runtime.lock);
  const RecordArea* area = FindArea(runtime.store, identifier, key);
  size_t first;
  if (area == nullptr || !AreaBytes(*area, area->length, first)) return {};
  return std::vector<unsigned char>(data + first, data + first + kStep * static_cast<size_t>(area->length));
}

// A nonzero error makes moddat fail with it until 0 is set or the store is reset.
void SetModdatFailure(int error) {
  RuntimeState& runtime = Runtime();
  std::lock_guard<std::mutex> guard(runtime.lock);
  runtime.store.moddatFailure = error;
}

}  // namespace zethost

extern "C" {

int reclsu(const int* identifierIn, int* identifierOut, int* type, int* other) {
  zethost::detail::NoteCall("reclsu");
  if (identifierIn == nullptr || identifierOut == nullptr || type == nullptr) return 1;
  RuntimeState& runtime = Runtime();
  std::lock_guard<std::mutex> guard(runtime.lock);
  const ModelStoreState& store = runtime.store;
  // Strictly greater, so passing each identifier found back in walks the records in ascending
  // order; 0 finds the first, and the input need not exist.
  auto next = store.records.upper_bound(*identifierIn);
  if (next == store.records.end()) return 1;
  *identifierOut = next->first;
  *type = next->second.type;
  if (other != nullptr) *other = 0;
  return 0;
}

int adres1(const int* identifier, const int* key, int* address, int* length) {
  zethost::detail::NoteCall("adres1");
  if (identifier == nullptr || key == nullptr || address == nullptr || length == nullptr) return 1;
  RuntimeState& runtime = Runtime();
  std::lock_guard<std::mutex> guard(runtime.lock);
  const RecordArea* area = FindArea(runtime.store, *identifier, key);
  if (area == nullptr) return 1;
  *address = area->address;
  *length = area->length;
  return 0;
}

// Overwrites data under an existing key and never reserves an area; the address passed in goes
// only into the log.
int moddat(const int* identifier, const int* key, const int* length, const void* buffer, const int*,
           const int* address, int* error) {
  RuntimeState& runtime = Runtime();
  std::lock_guard<std::mutex> guard(runtime.lock);
  ModelStoreState& store = runtime.store;
  const bool logging = runtime.logging.load(std::memory_order_relaxed);
  // The lock is already held, so NoteCall would block on it here.
  if (logging) zethost::detail::NoteCallLocked(runtime, "moddat");
  zethost::ModdatCall call{};
  call.identifier = identifier != nullptr ? *identifier : 0;
  call.key[0] = key != nullptr ? key[0] : 0;
  call.key[1] = key != nullptr ? key[1] : 0;
  call.length = length != nullptr ? *length : 0;
  call.address = address != nullptr ? *address : 0;

  int reason = 0;
  RecordArea* area = nullptr;
  size_t first = 0;
  // The order matters: the forced failure wins over everything, and the null checks come before
  // the branches that dereference.
  if (store.moddatFailure != 0) {
    reason = store.moddatFailure;
  } else if (identifier == nullptr || key == nullptr || length == nullptr || *length < 0 ||
             (buffer == nullptr && *length > 0)) {
    reason = zethost::ModdatBadArgument;
  } else if (store.records.count(*identifier) == 0) {
    reason = zethost::ModdatNoRecord;
  } else if ((area = FindArea(store, *identifier, key)) == nullptr) {
    // Measured against capacity, not the current length, so data that were shortened can grow
    // again.
    reason = zethost::ModdatNoData;
  } else if (*length > area->capacity) {
    reason = zethost::ModdatTooLong;
  } else if (!AreaBytes(*area, *length, first)) {
    reason = zethost::ModdatOutsideBlock;
  }
  if (reason == 0) {
    size_t bytes = kStep * static_cast<size_t>(*length);
    // The buffer may be the record's own data in the block.
    if (bytes > 0) memmove(data + first, buffer, bytes);
    area->length = *length;
    // Taken from the block, because an overlapping buffer may have been changed by the move.
    if (logging) call.bytes.assign(data + first, data + first + bytes);
  }
  if (logging) {
    zethost::detail::CallLogState& log = runtime.log;
    // moddatBytes never passes kModdatLogBytes, so the subtraction cannot wrap. Failed calls are
    // logged too, without bytes.
    if (log.moddatCalls.size() < zethost::kCallLogLimit &&
        call.bytes.size() <= zethost::kModdatLogBytes - log.moddatBytes) {
      log.moddatBytes += call.bytes.size();
      log.moddatCalls.push_back(std::move(call));
    } else {
      ++log.notLogged;
    }
  }
  if (error != nullptr) *error = reason;
  return reason == 0 ? 0 : 1;
}

}  // extern "C"
