// glibc iconv as a peer and as the encoder of the generated inputs. One
// descriptor per direction, opened once and reset before each conversion,
// as a program that converts many texts uses it.
#ifndef ZETV4_BENCH_ICONVPEER_H
#define ZETV4_BENCH_ICONVPEER_H

#include <iconv.h>
#include <stddef.h>

#include <string>

class IconvPeer {
 public:
  IconvPeer(const char* to, const char* from);
  ~IconvPeer();
  IconvPeer(const IconvPeer&) = delete;
  IconvPeer& operator=(const IconvPeer&) = delete;

  bool ok() const { return _descriptor != reinterpret_cast<iconv_t>(-1); }
  const std::string& error() const { return _error; }

  // The whole input from the initial shift state, the final shift state
  // written out; bytes written, or -1 when any of the input did not convert.
  long Convert(const void* input, size_t inputBytes, void* output, size_t outputBytes);

 private:
  iconv_t _descriptor;
  std::string _error;
};

// One conversion of a whole text for generating inputs; false when any of it
// does not convert.
bool IconvConvertText(const char* to, const char* from, const std::string& input, std::string& output);

// Little-endian UTF-16, the host's UCS-2, as iconv names it.
extern const char* const kIconvUcs2;

#endif
