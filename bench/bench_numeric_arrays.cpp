// The numeric-array converters on 16M values of a big-endian IBM model, read
// into the host (byte reversal, then IBM to IEEE) and written back, against
// segyio's IBM-float routines doing the same to the same values; cvti4 and
// swapi4 on 16M integers. Each timed run starts from the same input, copied
// in while the clock is stopped.
#include <string.h>

#include <vector>

#include "BenchCases.h"
#include "BenchInputs.h"
#include "SegyioPeer.h"
#include "ZETV4DataAdminEntries.h"
#include "modeldata/ZETV4ConversionContext.h"

namespace {

// The count must also fit an int, because the converters take it through a pointer to int.
const size_t kValues = 16 * kMiB;
// Lives at namespace scope so that the captureless lambdas below can pass its address to the
// converters.
const int kCount = static_cast<int>(kValues);

// Two separate code pairs share this enum, so values repeat: 1 and 2 mean big and little endian in
// the byte-order fields, IBM and IEEE in the real-format fields.
enum { kBigEndian = 1, kLittleEndian = 2, kIbm = 1, kIeee = 2 };
const int8_t kTrue = -1;

// Reading a legacy model written big-endian with IBM reals, as trcinit sets it up.
void ReadBigEndianIbm() {
  // The context is global, so these settings stay in force for later conversions until a set-up
  // function overwrites them. A case must therefore call its own set-up before its timed loop.
  ZETV4ConversionContext& context = ZETV4ModelData.context;
  context.sourceByteOrder = kBigEndian;
  context.sourceRealFormat = kIbm;
  context.targetByteOrder = kLittleEndian;
  context.targetRealFormat = kIeee;
  context.v4ToV5 = kTrue;
}

// Writing it back, as trcv5v4init sets it up.
void WriteBigEndianIbm() {
  ZETV4ConversionContext& context = ZETV4ModelData.context;
  context.sourceByteOrder = kLittleEndian;
  context.sourceRealFormat = kIeee;
  context.targetByteOrder = kBigEndian;
  context.targetRealFormat = kIbm;
  context.v4ToV5 = 0;
}

// Converts a copy and leaves input unchanged. The settings made by setUp remain in force after the
// return.
template <typename Word>
std::vector<Word> Converted(const std::vector<Word>& input, void (*setUp)(), int (*convert)(void*, const int*)) {
  std::vector<Word> output = input;
  // Must come before convert, which is handed only the array and the count and so learns formats
  // and direction from the global context.
  setUp();
  const int count = static_cast<int>(output.size());
  convert(output.data(), &count);
  return output;
}

// Times convert on a fresh copy of input per iteration.
template <typename Word, typename Convert>
void TimeInPlace(benchmark::State& state, const std::vector<Word>& input, Convert convert) {
  // Allocated once outside the loop, so the timed runs reuse the same memory.
  std::vector<Word> values(input.size());
  for (auto _ : state) {
    // Conversion overwrites values. Without this restore, the second iteration would convert
    // numbers that are already converted.
    state.PauseTiming();
    memcpy(values.data(), input.data(), input.size() * sizeof(Word));
    state.ResumeTiming();
    convert(values.data());
    // Makes the compiler assume that the memory is read, so the stores of the conversion cannot be
    // dropped.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * input.size()));
  // The word size makes 4-byte and 8-byte cases comparable by bytes: 16M doubles count as 128 MiB
  // per iteration, 16M singles as 64 MiB.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size() * sizeof(Word)));
}

// Compares bit patterns, not numeric values, so a positive and a negative zero count as different.
// The second vector must be at least as long as the first.
template <typename Word>
size_t Differing(const std::vector<Word>& ours, const std::vector<Word>& theirs) {
  size_t differing = 0;
  for (size_t i = 0; i < ours.size(); ++i) differing += ours[i] != theirs[i];
  return differing;
}

// The IEEE values that reading gives, the input of writing back.
const std::vector<uint32_t>& HostSingles() {
  // Converted on the first call only and shared afterwards. That first call also switches the
  // global context to reading, so a caller that writes must set its context after calling this.
  static const std::vector<uint32_t> singles = Converted(*BigEndianIbmSingles(kValues), ReadBigEndianIbm, cvtr4);
  return singles;
}
const std::vector<uint64_t>& HostDoubles() {
  // Same one-time conversion as for singles, with the same effect on the context during the first
  // call.
  static const std::vector<uint64_t> doubles = Converted(*BigEndianIbmDoubles(kValues), ReadBigEndianIbm, cvtr8);
  return doubles;
}

void Cvtr4Read(benchmark::State& state) {
  const std::vector<uint32_t>& input = *BigEndianIbmSingles(kValues);
  // Set once before timing: the restore in TimeInPlace touches only the values, so every iteration
  // runs under these settings.
  ReadBigEndianIbm();
  TimeInPlace(state, input, [](uint32_t* values) { cvtr4(values, &kCount); });
}

void SegyioRead(benchmark::State& state) {
  // An empty string means that segyio can be used; otherwise the text itself becomes the reason
  // for skipping.
  if (*SegyioMissing() != '\0') return state.SkipWithError(SegyioMissing());
  const std::vector<uint32_t>& input = *BigEndianIbmSingles(kValues);
  std::vector<uint32_t> theirs = input;
  SegyioIbmToHost(theirs.data(), static_cast<long long>(theirs.size()));
  // A difference is only reported in the label and the case is still timed, whereas a failed round
  // trip in Cvtr4Write skips the case.
  if (const size_t differing = Differing(HostSingles(), theirs))
    state.SetLabel("differs from cvtr4 in " + std::to_string(differing) + " values");
  TimeInPlace(state, input,
              [](uint32_t* values) { SegyioIbmToHost(values, static_cast<long long>(kValues)); });
}

void Cvtr4Write(benchmark::State& state) {
  const std::vector<uint32_t>& input = HostSingles();
  // The round trip from IBM to IEEE and back must restore each input word bit for bit, or the case
  // is not timed.
  if (Converted(input, WriteBigEndianIbm, cvtr4) != *BigEndianIbmSingles(kValues))
    return state.SkipWithError("writing back does not give the values read");
  WriteBigEndianIbm();
  TimeInPlace(state, input, [](uint32_t* values) { cvtr4(values, &kCount); });
}

void SegyioWrite(benchmark::State& state) {
  if (*SegyioMissing() != '\0') return state.SkipWithError(SegyioMissing());
  const std::vector<uint32_t>& input = HostSingles();
  std::vector<uint32_t> theirs = input;
  SegyioHostToIbm(theirs.data(), static_cast<long long>(theirs.size()));
  // The original input serves as the reference for cvtr4, because Cvtr4Write accepts only an exact
  // return to those words.
  if (const size_t differing = Differing(*BigEndianIbmSingles(kValues), theirs))
    state.SetLabel("differs from cvtr4 in " + std::to_string(differing) + " values");
  TimeInPlace(state, input,
              [](uint32_t* values) { SegyioHostToIbm(values, static_cast<long long>(kValues)); });
}

void Cvtr8Read(benchmark::State& state) {
  const std::vector<uint64_t>& input = *BigEndianIbmDoubles(kValues);
  ReadBigEndianIbm();
  TimeInPlace(state, input, [](uint64_t* values) { cvtr8(values, &kCount); });
}

void Cvtr8Write(benchmark::State& state) {
  const std::vector<uint64_t>& input = HostDoubles();
  // The same exact round trip is required of the 8-byte values before timing.
  if (Converted(input, WriteBigEndianIbm, cvtr8) != *BigEndianIbmDoubles(kValues))
    return state.SkipWithError("writing back does not give the values read");
  WriteBigEndianIbm();
  TimeInPlace(state, input, [](uint64_t* values) { cvtr8(values, &kCount); });
}

// Integers need no fresh copy: reversing twice gives the input back, and
// every run does the same work.
void Cvti4Read(benchmark::State& state) {
  // Works on its own copy because the input vector is shared with other cases. The IBM words serve
  // as plain integers: 0x01020304 becomes 0x04030201, and a second reversal restores it.
  std::vector<uint32_t> values(*BigEndianIbmSingles(kValues)), copy(kValues);
  ReadBigEndianIbm();
  for (auto _ : state) {
    cvti4(values.data(), &kCount, copy.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kValues));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kValues * 4));
}

void Swapi4(benchmark::State& state) {
  std::vector<uint32_t> values(*BigEndianIbmSingles(kValues));
  for (auto _ : state) {
    // Reverses the previous iteration's result, so the words alternate between the two byte orders
    // while the amount of work stays the same.
    swapi4(values.data(), &kCount);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kValues));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kValues * 4));
}

void RegisterCases() {
  // Both implementations register under the same operation name and differ in the last part, which
  // lets their results be paired.
  RegisterCase(CaseName("cvtr4", "read-BE-IBM", "16M", kOurs), Cvtr4Read);
  RegisterCase(CaseName("cvtr4", "read-BE-IBM", "16M", kSegyio), SegyioRead);
  RegisterCase(CaseName("cvtr4", "write-BE-IBM", "16M", kOurs), Cvtr4Write);
  RegisterCase(CaseName("cvtr4", "write-BE-IBM", "16M", kSegyio), SegyioWrite);
  RegisterCase(CaseName("cvtr8", "read-BE-IBM", "16M", kOurs), Cvtr8Read);
  RegisterCase(CaseName("cvtr8", "write-BE-IBM", "16M", kOurs), Cvtr8Write);
  RegisterCase(CaseName("cvti4", "read-BE", "16M", kOurs), Cvti4Read);
  RegisterCase(CaseName("swapi4", "in-place", "16M", kOurs), Swapi4);
}

}  // namespace

ZETV4_BENCHMARK_MAIN(RegisterCases)
