// Legacy text to UCS-2 and back through the library's engine, against glibc
// iconv and ICU on the same bytes: one long text (1, 16 and 64 MiB) and
// 80-byte fields converted one call each. The engine's kernels run with the
// codec that the public conversions build, into a buffer of the caller's,
// as the peers do. Before a case is timed its
// result is compared with iconv's; a case that differs is reported failed.
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "BenchCases.h"
#include "BenchInputs.h"
#include "BenchLibrarySetup.h"
#include "IconvPeer.h"
#include "IcuPeer.h"
#include "codec/ZETV4CSCodec.h"

namespace {

// 1048576 / 80 rounds down to 13107 fields, so a pass over them covers 1048560 bytes, 16 short of
// 1 MiB.
const size_t kFieldCount = kMiB / kFieldLength;  // 1 MiB of fields, one conversion each

// A text cut into equal pieces, each converted by one call: one piece for a
// long text, one per field for fields.
template <typename Unit>
struct Pieces {
  // Borrowed from the input text, which must outlive the pieces. The address also serves as the
  // cache key for iconv's reference results.
  const Unit* data = nullptr;
  size_t length = 0;  // units of one piece
  size_t count = 0;
  const Unit* Piece(size_t i) const { return data + i * length; }
};

// iconv's results for every piece, one after the other.
template <typename Unit>
struct Reference {
  std::basic_string<Unit> result;
  // Exclusive end of each piece in result, since converted pieces may differ in length. With ends
  // 40 and 75, piece 0 is units 0 to 39 and piece 1 is units 40 to 74. After an error there may be
  // fewer ends than pieces, so error must be tested before Piece is called.
  std::vector<size_t> ends;
  std::string error;
  size_t Begin(size_t i) const { return i == 0 ? 0 : ends[i - 1]; }
  std::basic_string<Unit> Piece(size_t i) const { return result.substr(Begin(i), ends[i] - Begin(i)); }
};

const Reference<char16_t>& IconvToUcs2(const BenchCodeSet& set, const Pieces<char>& pieces) {
  static std::map<const void*, std::unique_ptr<Reference<char16_t>>> made;
  // Keyed by the address of the input, which is enough because inputs are kept for the process and
  // so no address is reused. The first call creates an empty slot and fills it; a failure is
  // stored too, so later calls return the same error without converting again. The unique_ptr
  // keeps the returned reference valid as the map grows.
  std::unique_ptr<Reference<char16_t>>& reference = made[pieces.data];
  if (reference) return *reference;
  reference = std::make_unique<Reference<char16_t>>();
  IconvPeer peer(kIconvUcs2, set.iconvName);
  if (!peer.ok()) {
    reference->error = peer.error();
    return *reference;
  }
  std::vector<char16_t> units(pieces.length + 1);
  for (size_t i = 0; i < pieces.count; ++i) {
    const long written = peer.Convert(pieces.Piece(i), pieces.length, units.data(), 2 * units.size());
    if (written < 0) {
      reference->error = std::string("iconv cannot convert the ") + set.iconvName + " text";
      return *reference;
    }
    // Convert reports bytes while the string counts UTF-16 units, hence the halving: 160 bytes
    // written append 80 units.
    reference->result.append(units.data(), static_cast<size_t>(written) / 2);
    reference->ends.push_back(reference->result.size());
  }
  return *reference;
}

const Reference<char>& IconvToLegacy(const BenchCodeSet& set, const Pieces<char16_t>& pieces) {
  static std::map<const void*, std::unique_ptr<Reference<char>>> made;
  // Same caching as in IconvToUcs2, in a map of its own: one slot per input address, holding
  // either the results or the error.
  std::unique_ptr<Reference<char>>& reference = made[pieces.data];
  if (reference) return *reference;
  reference = std::make_unique<Reference<char>>();
  IconvPeer peer(set.iconvName, kIconvUcs2);
  if (!peer.ok()) {
    reference->error = peer.error();
    return *reference;
  }
  // Two bytes for each unit plus one shift-out and one shift-in. An EBCDIC field of 39 double-byte
  // characters needs 2 * 39 + 2 = 80 bytes.
  std::vector<char> bytes(2 * pieces.length + 2);
  for (size_t i = 0; i < pieces.count; ++i) {
    const long written = peer.Convert(pieces.Piece(i), 2 * pieces.length, bytes.data(), bytes.size());
    if (written < 0) {
      reference->error = std::string("iconv cannot convert the UCS-2 text to ") + set.iconvName;
      return *reference;
    }
    // The shift bytes iconv writes stay in the stored result. They are taken off only for the
    // comparison with the engine, and they count towards the throughput.
    reference->result.append(bytes.data(), static_cast<size_t>(written));
    reference->ends.push_back(reference->result.size());
  }
  return *reference;
}

// The engine writes EBCDIC double-byte text without its shift bytes; the
// public conversion puts them around it.
std::string WithoutShiftBytes(const BenchCodeSet& set, const std::string& bytes) {
  // Drops exactly the first and the last byte, which is right only for a piece that is one
  // double-byte run: 0E 44 41 0F becomes 44 41. The size test also keeps size() - 2 from wrapping
  // around on an empty or one-byte result.
  if (!set.ebcdic || !set.doubleByte || bytes.size() < 2) return bytes;
  return bytes.substr(1, bytes.size() - 2);
}

bool ReportMismatch(size_t piece, size_t count, std::string* why) {
  *why = "result differs from iconv's in piece " + std::to_string(piece + 1) + " of " + std::to_string(count);
  // Returns false so that a check can report and leave in one statement.
  return false;
}

inline const unsigned char* BytesOf(const char* text) { return reinterpret_cast<const unsigned char*>(text); }
inline const unsigned short* UnitsOf(const char16_t* text) { return reinterpret_cast<const unsigned short*>(text); }

bool CheckEngineToUcs2(const zetv4::DecodeCodec& codec, const Pieces<char>& pieces,
                       const Reference<char16_t>& reference, std::string* why) {
  // Room for one unit per legacy byte. The buffer is reused for every piece, so the comparison
  // takes only the first outcome.units units and ignores what an earlier piece left behind.
  std::vector<unsigned short> units(pieces.length);
  for (size_t i = 0; i < pieces.count; ++i) {
    zetv4::DecodeOutcome outcome;
    const bool converted = zetv4::DecodeLegacyText(codec, BytesOf(pieces.Piece(i)), pieces.length, units.data(),
                                                   outcome);
    // The outcome is read only when the conversion succeeded; a refused piece counts as a mismatch
    // just as a wrong result does.
    const bool same = converted && reference.Piece(i) == std::u16string(reinterpret_cast<char16_t*>(units.data()),
                                                                        outcome.units);
    if (!same) return ReportMismatch(i, pieces.count, why);
  }
  return true;
}

bool CheckEngineToLegacy(const BenchCodeSet& set, const zetv4::EncodeCodec& codec, const Pieces<char16_t>& pieces,
                         const Reference<char>& reference, std::string* why) {
  // The codec itself says how many bytes a piece may need. One buffer serves all pieces because
  // they have equal length.
  std::vector<unsigned char> bytes(zetv4::EncodeCapacity(codec, pieces.length));
  for (size_t i = 0; i < pieces.count; ++i) {
    zetv4::EncodeOutcome outcome;
    const bool converted = zetv4::EncodeLegacyText(codec, UnitsOf(pieces.Piece(i)), pieces.length, bytes.data(),
                                                   outcome);
    // Only the reference loses its shift bytes here; the engine's output is compared as written,
    // over outcome.bytes bytes.
    const bool same = converted && WithoutShiftBytes(set, reference.Piece(i)) ==
                                       std::string(reinterpret_cast<char*>(bytes.data()), outcome.bytes);
    if (!same) return ReportMismatch(i, pieces.count, why);
  }
  return true;
}

// Each case is checked once, however often Google Benchmark runs it.
template <typename Check>
bool CheckedOnce(const std::string& name, Check check, std::string* why) {
  // Maps the case name to its failure text, with an empty text meaning passed. Google Benchmark
  // may call a case function several times while it settles the iteration count, and without this
  // memory every call would compare the whole text again.
  static std::map<std::string, std::string> outcomes;
  auto found = outcomes.find(name);
  if (found == outcomes.end()) {
    std::string failure;
    // A check that fails without giving a reason must still leave some text, or it would be
    // remembered as passed.
    if (!check(&failure) && failure.empty()) failure = "check failed";
    found = outcomes.emplace(name, failure).first;
  }
  *why = found->second;
  return why->empty();
}

// Inputs of a case: the legacy text (or fields) and the UCS-2 text (or fields).
bool LegacyPieces(const BenchCodeSet& set, size_t bytes, Pieces<char>& pieces, std::string* why) {
  // Zero bytes is the marker for the field layout; any other value asks for one text of that size.
  const std::string* text = bytes == 0 ? LegacyFields(set, kFieldCount, why) : LegacyText(set, bytes, why);
  if (text == nullptr) return false;
  pieces.data = text->data();
  pieces.length = bytes == 0 ? kFieldLength : text->size();
  // A long text is its own single piece, so the count is 1. For fields, 1048560 bytes / 80 gives
  // back the 13107 conversions.
  pieces.count = text->size() / pieces.length;
  return true;
}

bool Ucs2Pieces(const BenchCodeSet& set, size_t bytes, Pieces<char16_t>& pieces, std::string* why) {
  const std::u16string* text = bytes == 0 ? Ucs2Fields(set, kFieldCount, why) : Ucs2Text(set, bytes, why);
  if (text == nullptr) return false;
  pieces.data = text->data();
  // Measured in units, not bytes: a field is as many characters as fit 80 legacy bytes in this
  // set, so the length differs between sets.
  pieces.length = bytes == 0 ? Ucs2FieldUnits(set) : text->size();
  pieces.count = text->size() / pieces.length;
  return true;
}

// Throughput is counted in legacy bytes for every implementation of a case.
void CountLegacyBytes(benchmark::State& state, size_t legacyBytes) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * legacyBytes));
}

enum class Implementation { Ours, Iconv, Icu };

// Inputs, reference and buffers are made before the state loop and are therefore not timed. Every
// failure skips the case with its reason and returns before the loop is entered.
void ToUcs2(benchmark::State& state, const BenchCodeSet* set, size_t bytes, Implementation implementation,
            const std::string& name) {
  std::string why;
  Pieces<char> pieces;
  if (!LegacyPieces(*set, bytes, pieces, &why)) return state.SkipWithError(why.c_str());
  const Reference<char16_t>& reference = IconvToUcs2(*set, pieces);
  if (!reference.error.empty()) return state.SkipWithError(reference.error.c_str());
  std::vector<char16_t> units(pieces.length + 1);

  switch (implementation) {
    case Implementation::Ours: {
      zetv4::DecodeCodec codec;
      // The codec has to be ready before the check, which captures it by reference. If preparing
      // fails, the check is not run and nothing is remembered under the case name.
      if (!PrepareDecodeCodec(*set, codec, &why) ||
          !CheckedOnce(name,
                       [&](std::string* failure) { return CheckEngineToUcs2(codec, pieces, reference, failure); },
                       &why))
        return state.SkipWithError(why.c_str());
      unsigned short* out = reinterpret_cast<unsigned short*>(units.data());
      for (auto _ : state) {
        for (size_t i = 0; i < pieces.count; ++i) {
          zetv4::DecodeOutcome outcome;
          // Passing the return value to DoNotOptimize keeps the compiler from dropping the call,
          // as neither it nor the outcome is used afterwards.
          benchmark::DoNotOptimize(zetv4::DecodeLegacyText(codec, BytesOf(pieces.Piece(i)), pieces.length, out,
                                                           outcome));
        }
        benchmark::ClobberMemory();
      }
      break;
    }
    case Implementation::Iconv: {
      // No comparison is needed here, since the reference was made by the same class with the same
      // pair of names.
      IconvPeer peer(kIconvUcs2, set->iconvName);
      if (!peer.ok()) return state.SkipWithError(peer.error().c_str());
      for (auto _ : state) {
        for (size_t i = 0; i < pieces.count; ++i)
          benchmark::DoNotOptimize(peer.Convert(pieces.Piece(i), pieces.length, units.data(), 2 * units.size()));
        benchmark::ClobberMemory();
      }
      break;
    }
    case Implementation::Icu: {
      IcuPeer peer(set->icuName);
      if (!peer.ok()) return state.SkipWithError(peer.error().c_str());
      // Unlike the library, ICU is not failed for a different result, as converters may map some
      // characters differently. The number of differing pieces goes into the label and the case is
      // timed all the same. This pass is repeated on each call of the function, outside the timed
      // loop.
      size_t differing = 0;
      for (size_t i = 0; i < pieces.count; ++i) {
        const long written = peer.ToUnicode(pieces.Piece(i), pieces.length, units.data(), units.size());
        // The sign is tested first because -1 cast to size_t would ask for an enormous string.
        if (written < 0 || reference.Piece(i) != std::u16string(units.data(), static_cast<size_t>(written)))
          ++differing;
      }
      if (differing != 0) state.SetLabel("differs from iconv in " + std::to_string(differing) + " pieces");
      for (auto _ : state) {
        for (size_t i = 0; i < pieces.count; ++i)
          benchmark::DoNotOptimize(peer.ToUnicode(pieces.Piece(i), pieces.length, units.data(), units.size()));
        benchmark::ClobberMemory();
      }
      break;
    }
  }
  CountLegacyBytes(state, pieces.length * pieces.count);
}

// The mirror of ToUcs2, with lengths in UCS-2 units on the way in and bytes on the way out.
void ToLegacy(benchmark::State& state, const BenchCodeSet* set, size_t bytes, Implementation implementation,
              const std::string& name) {
  std::string why;
  Pieces<char16_t> pieces;
  if (!Ucs2Pieces(*set, bytes, pieces, &why)) return state.SkipWithError(why.c_str());
  const Reference<char>& reference = IconvToLegacy(*set, pieces);
  if (!reference.error.empty()) return state.SkipWithError(reference.error.c_str());
  std::vector<char> bytesOut(2 * pieces.length + 2);

  switch (implementation) {
    case Implementation::Ours: {
      zetv4::EncodeCodec codec;
      // As in ToUcs2, the codec is prepared first and the comparison is then made once per case
      // name.
      if (!PrepareEncodeCodec(*set, codec, &why) ||
          !CheckedOnce(
              name, [&](std::string* failure) { return CheckEngineToLegacy(*set, codec, pieces, reference, failure); },
              &why))
        return state.SkipWithError(why.c_str());
      unsigned char* out = reinterpret_cast<unsigned char*>(bytesOut.data());
      for (auto _ : state) {
        for (size_t i = 0; i < pieces.count; ++i) {
          zetv4::EncodeOutcome outcome;
          benchmark::DoNotOptimize(
              zetv4::EncodeLegacyText(codec, UnitsOf(pieces.Piece(i)), pieces.length, out, outcome));
        }
        benchmark::ClobberMemory();
      }
      break;
    }
    case Implementation::Iconv: {
      IconvPeer peer(set->iconvName, kIconvUcs2);
      if (!peer.ok()) return state.SkipWithError(peer.error().c_str());
      for (auto _ : state) {
        // iconv takes its input size in bytes, hence twice the number of units; the ICU calls
        // below take units.
        for (size_t i = 0; i < pieces.count; ++i)
          benchmark::DoNotOptimize(peer.Convert(pieces.Piece(i), 2 * pieces.length, bytesOut.data(),
                                                bytesOut.size()));
        benchmark::ClobberMemory();
      }
      break;
    }
    case Implementation::Icu: {
      IcuPeer peer(set->icuName);
      if (!peer.ok()) return state.SkipWithError(peer.error().c_str());
      size_t differing = 0;
      for (size_t i = 0; i < pieces.count; ++i) {
        const long written = peer.FromUnicode(pieces.Piece(i), pieces.length, bytesOut.data(), bytesOut.size());
        // Compared with iconv's bytes as they stand, shift bytes included, because ICU's result is
        // not stripped either.
        if (written < 0 || reference.Piece(i) != std::string(bytesOut.data(), static_cast<size_t>(written)))
          ++differing;
      }
      if (differing != 0) state.SetLabel("differs from iconv in " + std::to_string(differing) + " pieces");
      for (auto _ : state) {
        for (size_t i = 0; i < pieces.count; ++i)
          benchmark::DoNotOptimize(peer.FromUnicode(pieces.Piece(i), pieces.length, bytesOut.data(),
                                                    bytesOut.size()));
        benchmark::ClobberMemory();
      }
      break;
    }
  }
  // The legacy side is the output here, so its size comes from iconv's result. An EBCDIC field
  // counts as 80 bytes even for the engine, which writes 78 without the shift bytes, so the rates
  // of one case share a base.
  CountLegacyBytes(state, reference.result.size());
}

struct Size {
  const char* name;
  size_t bytes;  // 0: 80-byte fields
  bool withPeers;
};
// The peers run only at the two sizes marked true; the 1 MiB and 64 MiB texts are timed for the
// library alone.
const Size kSizes[] = {
    {"16MiB", 16 * kMiB, true}, {"80B-fields", 0, true}, {"1MiB", kMiB, false}, {"64MiB", 64 * kMiB, false}};

void RegisterCases() {
  const struct {
    Implementation implementation;
    const char* name;
  } implementations[] = {{Implementation::Ours, kOurs}, {Implementation::Iconv, kIconv}, {Implementation::Icu, kIcu}};
  for (const char* operation : {"ToUCS2", "FromUCS2"}) {
    const bool toUcs2 = std::string(operation) == "ToUCS2";
    for (const Size& size : kSizes) {
      for (const BenchCodeSet& set : kBenchCodeSets) {
        for (const auto& implementation : implementations) {
          // This leaves 2 * 3 + 2 * 1 = 8 cases for each set and direction, or 64 over four sets
          // and two directions.
          if (!size.withPeers && implementation.implementation != Implementation::Ours) continue;
          const std::string name = CaseName(operation, set.label, size.name, implementation.name);
          // Points into the global array, so it stays valid when the case runs after this function
          // has returned. The lambdas capture by value for the same reason, as the loop variables
          // are gone by then.
          const BenchCodeSet* code = &set;
          const size_t bytes = size.bytes;
          const Implementation which = implementation.implementation;
          if (toUcs2)
            RegisterCase(name, [=](benchmark::State& state) { ToUcs2(state, code, bytes, which, name); });
          else
            RegisterCase(name, [=](benchmark::State& state) { ToLegacy(state, code, bytes, which, name); });
        }
      }
    }
  }
}

}  // namespace

// Registering only stores the lambdas. Inputs and references are built when a case first runs, so
// a filter on the command line also spares the work for cases it leaves out.
ZETV4_BENCHMARK_MAIN(RegisterCases)
