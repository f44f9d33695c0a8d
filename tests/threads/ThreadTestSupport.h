// Running one body on several threads at once, and collecting what each
// thread saw, for the tests that call the library from many threads.
#ifndef THREADTESTSUPPORT_H
#define THREADTESTSUPPORT_H

#include <atomic>
#include <set>
#include <thread>
#include <vector>

// Worker threads of the threaded tests: as many as a busy host would run.
constexpr int kWorkerThreads = 8;

// Runs body(index) on count threads, index 0..count-1, released together so
// that their calls overlap; returns when all have finished.
template <typename Body>
void RunTogether(int count, Body body) {
  std::atomic<int> waiting{count};
  std::vector<std::thread> threads;
  threads.reserve(static_cast<size_t>(count));
  for (int index = 0; index < count; ++index) {
    threads.emplace_back([&waiting, &body, index] {
      waiting.fetch_sub(1);
      while (waiting.load() > 0) std::this_thread::yield();
      body(index);
    });
  }
  for (std::thread& thread : threads) thread.join();
}

// Runs change(round) over and over on a thread of its own while work runs on
// the calling thread (usually a RunTogether): work starts once the first
// change is made, and the changes stop once work returns. Gives the number
// of changes made.
template <typename Change, typename Work>
int WhileChanging(Change change, Work work) {
  std::atomic<bool> done{false};
  std::atomic<int> rounds{0};
  std::thread changer([&] {
    while (!done.load()) {
      change(rounds.load());
      rounds.fetch_add(1);
    }
  });
  while (rounds.load() == 0) std::this_thread::yield();
  work();
  done.store(true);
  changer.join();
  return rounds.load();
}

// The results a call may give: one per state the other threads can leave
// behind. A result outside this set came from a mix of states.
template <typename Result>
bool IsOneOf(const Result& result, const std::vector<Result>& possible) {
  for (const Result& candidate : possible)
    if (candidate == result) return true;
  return false;
}

#endif
