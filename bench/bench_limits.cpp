// What the machine allows for the same amount of data, measured in the same
// run as the conversions: a copy, a plain byte-to-uint16 table lookup (the
// least a single-byte conversion to UCS-2 must do) and a plain 32-bit byte
// reversal (the least a conversion of big-endian reals must do).
#include <stdint.h>
#include <string.h>

#include <vector>

#include "BenchCases.h"
#include "BenchInputs.h"

namespace {

const size_t kTextBytes = 16 * kMiB;
const size_t kWords = 16 * kMiB;

__attribute__((noinline)) void LookUp(const unsigned char* in, size_t length, const uint16_t* table, uint16_t* out) {
  for (size_t i = 0; i < length; ++i) out[i] = table[in[i]];
}

__attribute__((noinline)) void ReverseWords(uint32_t* words, size_t count) {
  for (size_t i = 0; i < count; ++i) words[i] = __builtin_bswap32(words[i]);
}

void Copy(benchmark::State& state) {
  std::vector<unsigned char> from(kTextBytes, 0x40), to(kTextBytes);
  for (auto _ : state) {
    memcpy(to.data(), from.data(), kTextBytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTextBytes));
}

void Lookup(benchmark::State& state) {
  std::string why;
  const std::string* text = LegacyText(kBenchCodeSets[0], kTextBytes, &why);
  if (text == nullptr) {
    state.SkipWithError(why.c_str());
    return;
  }
  uint16_t table[256];
  for (unsigned i = 0; i < 256; ++i) table[i] = static_cast<uint16_t>(0x20 + (i * 37) % 0xE0);
  std::vector<uint16_t> units(kTextBytes);
  for (auto _ : state) {
    LookUp(reinterpret_cast<const unsigned char*>(text->data()), kTextBytes, table, units.data());
    benchmark::DoNotOptimize(units.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTextBytes));
}

void ByteReversal(benchmark::State& state) {
  std::vector<uint32_t> words(kWords);
  for (size_t i = 0; i < kWords; ++i) words[i] = static_cast<uint32_t>(i * 2654435761u);
  for (auto _ : state) {
    ReverseWords(words.data(), kWords);
    benchmark::DoNotOptimize(words.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kWords));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kWords * 4));
}

void RegisterCases() {
  RegisterCase(CaseName("Limit", "memcpy", "16MiB", "plain"), Copy);
  RegisterCase(CaseName("Limit", "lookup", "16MiB", "plain"), Lookup);
  RegisterCase(CaseName("Limit", "bswap32", "16M", "plain"), ByteReversal);
}

}  // namespace

ZETV4_BENCHMARK_MAIN(RegisterCases)
