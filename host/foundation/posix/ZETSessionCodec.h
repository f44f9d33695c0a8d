// The codec of session text: glibc iconv on POSIX systems (ZETIconvCodec.h);
// not exported.
#ifndef ZETSESSIONCODEC_H
#define ZETSESSIONCODEC_H

#include "../ZETIconvCodec.h"

namespace zethost {
namespace detail {
using SessionTextCodec = IconvCodec;
}  // namespace detail
}  // namespace zethost

#endif
