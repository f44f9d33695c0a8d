// UCS2toV4CS, the engine's own entry for UCS-2 to legacy text: a codec built
// from the class statics, and a result buffer of its own. Also the growth of
// a legacy result buffer.
#include <climits>
#include <cstring>
#include <new>

#include "ZETV4CSInstance.h"
#include "codec/ZETV4CSCodec.h"
#include "engine/ZETV4CSResultBuffers.h"

using namespace zetv4;

int ZETV4CSInstance::UCS2toV4CS(const unsigned short* text, int length, char*& out, int& outLength, int& width) {
  delete[] out;
  out = nullptr;
  if (text == nullptr || length < 0 || _V4CSSRCNByteMax < 1 || _TransTableInvers == nullptr) return 0;
  if (length == 0) {
    outLength = 0;
    return 1;
  }

  EncodeCodec codec;
  codec.inverse = _TransTableInvers;
  codec.width = _V4CSSRCNByteMax == 1 ? 1 : 2;
  codec.singleCodesOnly = _NODBCS == 1;
  // At most one byte per unit with single-byte codes only, else two: sized
  // so, the buffer never grows. A count that an int cannot hold fails.
  if (!codec.singleCodesOnly && length > (INT_MAX - 1) / 2) return 0;
  const size_t capacity = EncodeCapacity(codec, static_cast<size_t>(length));
  unsigned char* bytes = new (std::nothrow) unsigned char[capacity + 1];
  if (bytes == nullptr) return 0;
  AdviseLongResultBuffer(bytes, capacity + 1);

  EncodeOutcome outcome;
  if (!EncodeLegacyText(codec, text, static_cast<size_t>(length), bytes, outcome)) {
    delete[] bytes;
    return 0;
  }
  bytes[outcome.bytes] = 0;
  out = reinterpret_cast<char*>(bytes);
  outLength = static_cast<int>(outcome.bytes);
  width = outcome.width;
  return 1;
}

void ZETV4CSInstance::ReallocChar(char*& buffer, int& capacity) {
  const size_t kept = capacity > 0 ? static_cast<size_t>(capacity) : 0;
  char* grown = new (std::nothrow) char[kept + 257];
  if (grown == nullptr) return;  // buffer and capacity stay as they were
  if (buffer != nullptr && kept > 0) std::memcpy(grown, buffer, kept);
  delete[] buffer;
  buffer = grown;
  capacity += 256;
}
