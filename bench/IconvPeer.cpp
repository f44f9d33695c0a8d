/*
 * Wraps one iconv descriptor and converts whole texts with it, all or nothing. Callers check ok()
 * before Convert, which does not test the descriptor itself.
 */
#include "IconvPeer.h"

#include <errno.h>
#include <string.h>

#include <vector>

const char* const kIconvUcs2 = "UTF-16LE";

IconvPeer::IconvPeer(const char* to, const char* from) : _descriptor(iconv_open(to, from)) {
  if (!ok()) _error = std::string("iconv has no converter from ") + from + " to " + to;
}

IconvPeer::~IconvPeer() {
  if (ok()) iconv_close(_descriptor);
}

long IconvPeer::Convert(const void* input, size_t inputBytes, void* output, size_t outputBytes) {
  // Drops any shift state a failed conversion left behind.
  iconv(_descriptor, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(static_cast<const char*>(input));
  char* out = static_cast<char*>(output);
  size_t inLeft = inputBytes;
  size_t outLeft = outputBytes;
  // A positive return counts irreversible conversions and is accepted; only an error or unread
  // input fails.
  if (iconv(_descriptor, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) return -1;
  // Writes the closing shift, such as the shift-in of EBCDIC text, and needs room in output too.
  if (iconv(_descriptor, nullptr, nullptr, &out, &outLeft) == static_cast<size_t>(-1)) return -1;
  return static_cast<long>(outputBytes - outLeft);
}

bool IconvConvertText(const char* to, const char* from, const std::string& input, std::string& output) {
  IconvPeer peer(to, from);
  if (!peer.ok()) return false;
  // No supported conversion grows a text more than fourfold, plus shift bytes.
  std::vector<char> buffer(4 * input.size() + 16);
  const long written = peer.Convert(input.data(), input.size(), buffer.data(), buffer.size());
  if (written < 0) return false;
  output.assign(buffer.data(), static_cast<size_t>(written));
  return true;
}
