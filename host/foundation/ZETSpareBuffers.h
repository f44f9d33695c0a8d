// Buffers of strings kept per thread when a string goes, so that the next
// string on the same thread takes them instead of asking the heap; not exported.
#ifndef ZETSPAREBUFFERS_H
#define ZETSPAREBUFFERS_H

#include <stddef.h>

namespace zethost {
namespace detail {

// A buffer of at least needed elements, one this thread kept or a new one
// (new[]); capacity receives its size.
unsigned short* TakeUnitBuffer(size_t needed, size_t& capacity);
char* TakeTextBuffer(size_t needed, size_t& capacity);
// Keeps the buffer for this thread's next string, or frees it (delete[]).
// Null is ignored.
void GiveBackUnitBuffer(unsigned short* buffer, size_t capacity);
void GiveBackTextBuffer(char* buffer, size_t capacity);

}  // namespace detail
}  // namespace zethost

#endif
