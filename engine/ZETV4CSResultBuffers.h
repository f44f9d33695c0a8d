// Result buffers of long texts. A fresh buffer of many megabytes costs a page
// fault per 4 KiB page when it is first written, more than the conversion
// itself; where the system offers transparent huge pages, the buffer asks for
// them, which cuts the faults by a factor of 512. Nothing else changes.
#ifndef ZETV4CSRESULTBUFFERS_H
#define ZETV4CSRESULTBUFFERS_H

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

#include <cstddef>
#include <cstdint>

inline void AdviseLongResultBuffer(void* buffer, size_t bytes) {
#ifdef MADV_HUGEPAGE
  constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
  if (bytes < 2 * kHugePage) return;
  // Only whole huge pages inside the buffer: the advice never reaches memory
  // that the buffer does not own.
  const uintptr_t start = reinterpret_cast<uintptr_t>(buffer);
  const uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
  const uintptr_t last = (start + bytes) & ~(kHugePage - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)buffer;
  (void)bytes;
#endif
}

#endif
