// One 8-bit code page converted to and from UCS-2 with glibc iconv; not exported.
#ifndef ZETICONVCODEC_H
#define ZETICONVCODEC_H

#include <iconv.h>
#include <stddef.h>
#include <stdint.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zethost {
namespace detail {

// Stateless pages of at most two bytes per character are converted through
// tables read out of iconv: the single bytes when the codec is opened, byte
// pairs and units the first time each one is met. The result is what iconv
// gives, several times faster, except that a character iconv writes as a
// look-alike which reads back as another character is "?" (or its other form,
// ZETSameCharacterForms.h). Stateful pages (whose converters hold back a base
// character for a following combining mark) run through iconv.
//
// A codec is shared by every thread. Its table entries are filled at most
// once each (every thread that probes an entry finds the same value), so they
// are atomic words read and written without a lock. An iconv descriptor holds
// conversion state and serves one thread at a time: each conversion borrows a
// pair from the codec's pool, which grows to the number of threads that
// convert at once.
class IconvCodec {
 public:
  // Null when iconv does not know the name.
  static IconvCodec* Open(const char* name, bool stateful);
  // The built-in ASCII codec (no iconv needed).
  static IconvCodec* Ascii();

  const std::string& name() const { return _name; }
  // Tells this codec from every other one in the process; never 0.
  unsigned id() const { return _id; }

  // At most one unit per byte; undecodable bytes and characters outside the
  // BMP become U+FFFD, one per byte that starts them.
  size_t Decode(const unsigned char* bytes, size_t length, unsigned short* units);
  // NUL-terminated into buffer (grown through ZETSpareBuffers.h); characters
  // that do not encode become "?". Returns the length.
  size_t Encode(const unsigned short* units, size_t count, char*& buffer, size_t& capacity);

  // The pool's lock, held across fork() by the foundation's fork handlers.
  void HoldPoolForFork() { _poolLock.lock(); }
  void ReleasePoolAfterFork() { _poolLock.unlock(); }

 private:
  IconvCodec();
  IconvCodec(const IconvCodec&) = delete;
  IconvCodec& operator=(const IconvCodec&) = delete;

  struct Descriptors {
    iconv_t toUcs2;
    iconv_t fromUcs2;
  };
  class Borrowed;
  // A pair of descriptors for this thread's use; false when iconv cannot open one.
  bool Borrow(Descriptors& descriptors);
  void GiveBack(const Descriptors& descriptors);

  // A table entry as iconv answers it; 0 when no descriptor could be had.
  uint32_t ProbePair(unsigned char lead, unsigned char trail);
  uint32_t ProbeUnit(unsigned short unit);
  uint32_t OwnCode(const Borrowed& descriptors, unsigned short unit);
  size_t DecodeByTable(const unsigned char* bytes, size_t length, unsigned short* units);
  size_t EncodeByTable(const unsigned short* units, size_t count, char* buffer);
  size_t DecodeByIconv(const unsigned char* bytes, size_t length, unsigned short* units);
  size_t EncodeByIconv(const unsigned short* units, size_t count, char*& buffer, size_t& capacity);

  using Entries = std::unique_ptr<std::atomic<uint32_t>[]>;

  std::string _name;
  unsigned _id;
  bool _iconv = false;          // false for the built-in ASCII codec
  bool _asciiIdentity = false;  // bytes 0x00..0x7F are U+0000..U+007F both ways
  bool _tabled = false;
  unsigned short _singleUnit[256] = {};  // tabled: unit of each single byte
  bool _leadByte[256] = {};              // tabled: the byte begins a pair
  Entries _pairUnit;                     // tabled pages with lead bytes: by lead x 256 + trail
  Entries _unitCode;                     // tabled: by unit

  std::mutex _poolLock;
  std::vector<Descriptors> _idle;  // guarded by _poolLock; never closed
};

}  // namespace detail
}  // namespace zethost

#endif
