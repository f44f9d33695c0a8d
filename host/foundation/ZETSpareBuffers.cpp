// Per-thread spare buffers of ZETUnicodeString (see ZETSpareBuffers.h). A
// field conversion builds a string, reads its text and drops it: with two
// spares of each kind per thread it does so without touching the heap.
// Buffers above kLargestKept elements go back to the heap at once.
#include "ZETSpareBuffers.h"

namespace {

constexpr size_t kSlots = 2;
constexpr size_t kSmallest = 128;      // elements; short texts share one size
constexpr size_t kLargestKept = 4096;  // elements

template <typename T>
struct Spares {
  T* buffer[kSlots];
  size_t capacity[kSlots];
};

// Plain data, so that it is usable until the thread's very end, also by
// strings destroyed after the releaser below has run (static objects at exit).
struct ThreadSpares {
  Spares<unsigned short> units;
  Spares<char> texts;
  bool armed;     // the releaser is registered
  bool released;  // the thread is ending: keep nothing more
};

// Initial-exec: a few dozen bytes of static TLS, reached without a call to
// __tls_get_addr on every string (which cost more than the heap it saves).
__attribute__((tls_model("initial-exec"))) thread_local ThreadSpares spares;

template <typename T>
void Release(Spares<T>& kept) {
  for (size_t slot = 0; slot < kSlots; ++slot) {
    delete[] kept.buffer[slot];
    kept.buffer[slot] = nullptr;
    kept.capacity[slot] = 0;
  }
}

// Frees the thread's spares when the thread ends.
struct Releaser {
  bool armed = false;
  ~Releaser() {
    Release(spares.units);
    Release(spares.texts);
    spares.released = true;
  }
};

thread_local Releaser releaser;

template <typename T>
T* Take(Spares<T>& kept, size_t needed, size_t& capacity) {
  for (size_t slot = 0; slot < kSlots; ++slot) {
    if (kept.buffer[slot] != nullptr && kept.capacity[slot] >= needed) {
      T* buffer = kept.buffer[slot];
      capacity = kept.capacity[slot];
      kept.buffer[slot] = nullptr;
      kept.capacity[slot] = 0;
      return buffer;
    }
  }
  capacity = needed < kSmallest ? kSmallest : needed;
  return new T[capacity];
}

template <typename T>
void GiveBack(Spares<T>& kept, T* buffer, size_t capacity) {
  if (buffer == nullptr) return;
  if (capacity <= kLargestKept && !spares.released) {
    if (!spares.armed) {
      releaser.armed = true;  // the first use registers the release at the thread's end
      spares.armed = true;
    }
    for (size_t slot = 0; slot < kSlots; ++slot) {
      if (kept.buffer[slot] == nullptr) {
        kept.buffer[slot] = buffer;
        kept.capacity[slot] = capacity;
        return;
      }
    }
  }
  delete[] buffer;
}

}  // namespace

namespace zethost {
namespace detail {

unsigned short* TakeUnitBuffer(size_t needed, size_t& capacity) { return Take(spares.units, needed, capacity); }
char* TakeTextBuffer(size_t needed, size_t& capacity) { return Take(spares.texts, needed, capacity); }
void GiveBackUnitBuffer(unsigned short* buffer, size_t capacity) { GiveBack(spares.units, buffer, capacity); }
void GiveBackTextBuffer(char* buffer, size_t capacity) { GiveBack(spares.texts, buffer, capacity); }

}  // namespace detail
}  // namespace zethost
