// The public field conversions on 80-byte fields from 1, 2, 4 and 8 threads
// at once, each thread on a core of its own, all of them converting the same
// megabyte of fields: the total throughput of the threads, which bench/run.py
// sets against one thread's. Before a run is timed one thread converts every
// field alone; after it each thread converts them again and must give the
// same fields.
#include <pthread.h>
#include <sched.h>
#include <string.h>

#include <string>
#include <vector>

#include "BenchCases.h"
#include "BenchInputs.h"
#include "BenchLibrarySetup.h"
#include "ZETV4CSInstance.h"

namespace {

const size_t kFieldCount = kMiB / kFieldLength;
const int kThreadCounts[] = {1, 2, 4, 8};
const char* const kThreadedSets[] = {"EBCDIC-PV-US", "IBM-930"};

enum class Direction { ToSession, FromSession };

struct ThreadCase {
  const BenchCodeSet* set;
  Direction direction;
};

// The cores the process may use, read once before any thread is pinned
// (threads inherit the mask of the thread that starts them).
cpu_set_t gAllowedCores;

// Pins the calling thread to the index-th allowed core; false when there are
// fewer cores than threads.
bool PinToOwnCore(int index) {
  int seen = 0;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (!CPU_ISSET(cpu, &gAllowedCores)) continue;
    if (seen++ != index) continue;
    cpu_set_t own;
    CPU_ZERO(&own);
    CPU_SET(cpu, &own);
    return pthread_setaffinity_np(pthread_self(), sizeof own, &own) == 0;
  }
  return false;
}

int Convert(const ThreadCase& c, const char* text, char* out) {
  char* output = out;
  const int length = static_cast<int>(kFieldLength);
  if (c.direction == Direction::ToSession)
    return ZETV4CSInstance::ConvertV4TextToV5Text(c.set->v4Set, text, length, output, length);
  return ZETV4CSInstance::ConvertV5TextToV4Text(c.set->v4Set, text, length, output, length);
}

// Every field converted, one after the other, into results (kFieldLength + 1
// bytes each); false when a conversion fails.
bool ConvertAll(const ThreadCase& c, const std::string& fields, std::string& results) {
  results.assign(kFieldCount * (kFieldLength + 1), '\0');
  for (size_t i = 0; i < kFieldCount; ++i)
    if (!Convert(c, fields.data() + i * kFieldLength, &results[i * (kFieldLength + 1)])) return false;
  return true;
}

// Set up by thread 0 before the timed loop, read by every thread after the
// loop's start, which all threads pass together.
struct Prepared {
  const std::string* fields = nullptr;
  std::string expected;  // every field converted by one thread alone
  std::string why;       // why there is nothing to time
};
Prepared gPrepared;

void Prepare(const ThreadCase& c) {
  gPrepared = Prepared{};
  UseShippedTableFiles();
  UseSession(c.set->ansiCodePage);
  gPrepared.fields = c.direction == Direction::ToSession ? LegacyFields(*c.set, kFieldCount, &gPrepared.why)
                                                         : SessionFields(*c.set, kFieldCount, &gPrepared.why);
  if (gPrepared.fields != nullptr && !ConvertAll(c, *gPrepared.fields, gPrepared.expected)) {
    gPrepared.why = "the library fails on a field";
    gPrepared.fields = nullptr;
  }
}

void Fields(benchmark::State& state, ThreadCase c) {
  if (state.thread_index() == 0) Prepare(c);
  const bool pinned = PinToOwnCore(state.thread_index());
  char out[kFieldLength + 1];
  bool first = true;
  for (auto _ : state) {
    if (first) {
      first = false;
      if (gPrepared.fields == nullptr) {
        state.SkipWithError(gPrepared.why.c_str());
        break;
      }
      if (!pinned) {
        state.SkipWithError(("fewer allowed cores than " + std::to_string(state.threads()) + " threads").c_str());
        break;
      }
    }
    const char* fields = gPrepared.fields->data();
    for (size_t i = 0; i < kFieldCount; ++i) benchmark::DoNotOptimize(Convert(c, fields + i * kFieldLength, out));
    benchmark::ClobberMemory();
  }
  if (gPrepared.fields == nullptr || !pinned) return;
  std::string results;
  if (!ConvertAll(c, *gPrepared.fields, results) || results != gPrepared.expected)
    return state.SkipWithError("a thread's fields differ from those of one thread alone");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFieldCount * kFieldLength));
}

void RegisterCases() {
  CPU_ZERO(&gAllowedCores);
  sched_getaffinity(0, sizeof gAllowedCores, &gAllowedCores);
  for (const char* label : kThreadedSets) {
    const BenchCodeSet* set = FindBenchCodeSet(label);
    for (Direction direction : {Direction::ToSession, Direction::FromSession}) {
      const ThreadCase c{set, direction};
      const std::string operation = direction == Direction::ToSession ? "ToSession" : "FromSession";
      const std::string subject = std::string(set->label) + "~" + set->ansiCodePage;
      auto* registered = RegisterCase(CaseName("Threads", subject, operation + "-80B-fields", kOurs),
                                      [c](benchmark::State& state) { Fields(state, c); });
      for (int threads : kThreadCounts) registered->Threads(threads);
    }
  }
}

}  // namespace

ZETV4_BENCHMARK_MAIN(RegisterCases)
