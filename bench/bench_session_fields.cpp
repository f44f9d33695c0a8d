// The public field conversions on 80-byte fields between a legacy set and
// session text, against glibc iconv doing the same field conversion: one
// descriptor between the two code pages, opened once, the result
// blank-padded to the field's length (and, towards legacy text, the padding
// blanks of the session field left out first, as the library does). Before a
// case is timed its fields are compared with iconv's.
#include <string.h>

#include <map>
#include <vector>

#include "BenchCases.h"
#include "BenchInputs.h"
#include "BenchLibrarySetup.h"
#include "IconvPeer.h"
#include "ZETV4CSInstance.h"

namespace {

// Whole fields only: 1 MiB divided by 80 gives 13107 fields, and the remaining 16 bytes are left
// out.
const size_t kFieldCount = kMiB / kFieldLength;

// One field through iconv into out (kFieldLength + 1 bytes, like the
// library's output field); false when iconv fails.
class IconvField {
 public:
  // The blank is the padding byte of the target code set, while dropPadding concerns the blanks of
  // the source field.
  IconvField(const char* to, const char* from, unsigned char blank, bool dropPadding)
      : _peer(to, from), _blank(blank), _dropPadding(dropPadding) {}
  // Callers check this before the first Convert, since opening the descriptor can fail.
  bool ok() const { return _peer.ok(); }
  const std::string& error() const { return _peer.error(); }

  bool Convert(const char* field, char* out) {
    // The scan runs backwards from the field's end. A field of blanks only shrinks to length 0 and
    // comes out as padding alone.
    size_t length = kFieldLength;
    if (_dropPadding)
      while (length > 0 && field[length - 1] == static_cast<char>(kAsciiBlank)) --length;
    // Goes through a separate buffer because the converted text can be longer than the field it
    // has to fit.
    const long written = _peer.Convert(field, length, _buffer, sizeof _buffer);
    // A negative count marks failure, and out is then left untouched.
    if (written < 0) return false;
    // Longer results are cut to the field length by bytes: 75 bytes written keeps 75, 86 keeps 80.
    const size_t kept = static_cast<size_t>(written) < kFieldLength ? static_cast<size_t>(written) : kFieldLength;
    memcpy(out, _buffer, kept);
    // Writes at least one blank, because out has one byte more than the field. With 75 bytes kept,
    // indexes 75 to 80 are filled.
    memset(out + kept, _blank, kFieldLength + 1 - kept);
    return true;
  }

 private:
  IconvPeer _peer;
  unsigned char _blank;
  bool _dropPadding;
  // Room for 336 bytes, four per input byte plus a small reserve.
  char _buffer[4 * kFieldLength + 16];
};

enum class Direction { ToSession, FromSession };

// Owns nothing: set points into the table of code sets, and fields stays null until PrepareFields
// has run.
struct FieldCase {
  const BenchCodeSet* set;
  Direction direction;
  const std::string* fields = nullptr;
};

// Runs at the start of each case, since cases differ in session code page. The table files and
// session are chosen before the fields are requested. On false, why holds the reason.
bool PrepareFields(FieldCase& field, std::string* why) {
  UseShippedTableFiles();
  UseSession(field.set->ansiCodePage);
  field.fields = field.direction == Direction::ToSession ? LegacyFields(*field.set, kFieldCount, why)
                                                         : SessionFields(*field.set, kFieldCount, why);
  return field.fields != nullptr;
}

// The target name comes first and the source name second. Only session text has its padding
// dropped, and the result is padded with the blank of the side being written.
IconvField PeerOf(const FieldCase& field) {
  const BenchCodeSet& set = *field.set;
  if (field.direction == Direction::ToSession) return IconvField(set.sessionIconvName, set.iconvName, kAsciiBlank, false);
  return IconvField(set.iconvName, set.sessionIconvName, LegacyBlank(set), true);
}

// Input and output have the same length. A zero result is treated as failure by SameAsIconv.
int LibraryConvert(const FieldCase& field, const char* text, char* out) {
  char* output = out;
  const int length = static_cast<int>(kFieldLength);
  if (field.direction == Direction::ToSession)
    return ZETV4CSInstance::ConvertV4TextToV5Text(field.set->v4Set, text, length, output, length);
  return ZETV4CSInstance::ConvertV5TextToV4Text(field.set->v4Set, text, length, output, length);
}

// Every field of the case, library against iconv, once per case.
bool SameAsIconv(const FieldCase& field, std::string* why) {
  // Kept across calls because the benchmark library may enter a case several times while choosing
  // its iteration count. Failures are remembered too, and an empty string records success.
  static std::map<std::string, std::string> outcomes;
  // The sign keeps the two directions of one set apart, for example IBM-930> and IBM-930<.
  const std::string key = std::string(field.set->label) + (field.direction == Direction::ToSession ? ">" : "<");
  auto found = outcomes.find(key);
  if (found == outcomes.end()) {
    std::string failure;
    IconvField peer = PeerOf(field);
    char ours[kFieldLength + 1], theirs[kFieldLength + 1];
    // Stops at the first failure. A descriptor that did not open is reported on the first pass,
    // before it is used.
    for (size_t i = 0; i < kFieldCount && failure.empty(); ++i) {
      // Fields lie back to back without terminators, so the third one starts at byte 160.
      const char* text = field.fields->data() + i * kFieldLength;
      if (!peer.ok()) {
        failure = peer.error();
      } else if (!peer.Convert(text, theirs)) {
        failure = "iconv cannot convert field " + std::to_string(i + 1);
      } else if (!LibraryConvert(field, text, ours)) {
        // Messages count fields from 1, while the loop counts from 0.
        failure = "the library fails on field " + std::to_string(i + 1);
      } else if (memcmp(ours, theirs, kFieldLength) != 0) {
        failure = "field " + std::to_string(i + 1) + " differs from iconv's";
      }
    }
    found = outcomes.emplace(key, failure).first;
  }
  *why = found->second;
  // On success this also clears any text the caller had in why.
  return why->empty();
}

// Takes the case by value because PrepareFields fills in its fields pointer, and the copy captured
// by the registered lambda is constant.
void Ours(benchmark::State& state, FieldCase field) {
  std::string why;
  // The order matters: the comparison reads the fields that PrepareFields supplies.
  if (!PrepareFields(field, &why) || !SameAsIconv(field, &why)) return state.SkipWithError(why.c_str());
  char out[kFieldLength + 1];
  for (auto _ : state) {
    for (size_t i = 0; i < kFieldCount; ++i)
      benchmark::DoNotOptimize(LibraryConvert(field, field.fields->data() + i * kFieldLength, out));
    benchmark::ClobberMemory();
  }
  // One iteration converts all 13107 fields, so it counts 1,048,560 bytes.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFieldCount * kFieldLength));
}

void Iconv(benchmark::State& state, FieldCase field) {
  std::string why;
  if (!PrepareFields(field, &why)) return state.SkipWithError(why.c_str());
  // Opened before the timed loop, so the cost of opening the descriptor is not part of the result.
  IconvField peer = PeerOf(field);
  if (!peer.ok()) return state.SkipWithError(peer.error().c_str());
  char out[kFieldLength + 1];
  for (auto _ : state) {
    for (size_t i = 0; i < kFieldCount; ++i)
      benchmark::DoNotOptimize(peer.Convert(field.fields->data() + i * kFieldLength, out));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFieldCount * kFieldLength));
}

void RegisterCases() {
  for (Direction direction : {Direction::ToSession, Direction::FromSession}) {
    for (const BenchCodeSet& set : kBenchCodeSets) {
      // The address stays valid after registration because the loop variable is a reference into
      // kBenchCodeSets; a copy per turn would leave the pointer dangling when the case runs.
      const FieldCase field{&set, direction};
      const std::string operation = direction == Direction::ToSession ? "ToSession" : "FromSession";
      const std::string subject = std::string(set.label) + "~" + set.ansiCodePage;
      RegisterCase(CaseName(operation, subject, "80B-fields", kOurs),
                   [field](benchmark::State& state) { Ours(state, field); });
      RegisterCase(CaseName(operation, subject, "80B-fields", kIconv),
                   [field](benchmark::State& state) { Iconv(state, field); });
    }
  }
}

}  // namespace

ZETV4_BENCHMARK_MAIN(RegisterCases)
