// ICU's converters as a peer; without ICU every converter reports why it is
// missing, and the cases that need it are skipped with that message.
#ifndef ZETV4_BENCH_ICUPEER_H
#define ZETV4_BENCH_ICUPEER_H

#include <stddef.h>

#include <string>

struct UConverter;

class IcuPeer {
 public:
  explicit IcuPeer(const char* name);
  ~IcuPeer();
  IcuPeer(const IcuPeer&) = delete;
  IcuPeer& operator=(const IcuPeer&) = delete;

  bool ok() const { return _converter != nullptr; }
  const std::string& error() const { return _error; }

  // A whole text from the converter's initial state; units or bytes written,
  // -1 on an error.
  long ToUnicode(const char* input, size_t inputBytes, char16_t* output, size_t outputUnits);
  long FromUnicode(const char16_t* input, size_t inputUnits, char* output, size_t outputBytes);

 private:
  UConverter* _converter = nullptr;
  std::string _error;
};

#endif
