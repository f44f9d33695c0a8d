// Reach into the private engine of ZETV4CSInstance: its six operations and
// its statics. For tests, tools and the reset hook of the static build; the
// library's own code calls the members directly. New callers convert through
// the kernels of codec/ZETV4CSCodec.h with a codec of their own instead of
// assigning statics.
#ifndef ZETV4CSINSTANCEACCESS_H
#define ZETV4CSINSTANCEACCESS_H

#include "ZETV4CSInstance.h"

class ZETV4CSInstanceAccess {
 public:
  static int V4CStoUCS2(const char* text, int length, unsigned short*& out, int& outLength) {
    return ZETV4CSInstance::V4CStoUCS2(text, length, out, outLength);
  }
  static int FindSOorSI(const char* text, int length, int& position) {
    return ZETV4CSInstance::FindSOorSI(text, length, position);
  }
  static void ReallocUCS2(unsigned short*& buffer, int& capacity) { ZETV4CSInstance::ReallocUCS2(buffer, capacity); }
  static int FindSubString(const char*& text, int& length, int& skipped) {
    return ZETV4CSInstance::FindSubString(text, length, skipped);
  }
  static int UCS2toV4CS(const unsigned short* text, int length, char*& out, int& outLength, int& width) {
    return ZETV4CSInstance::UCS2toV4CS(text, length, out, outLength, width);
  }
  static void ReallocChar(char*& buffer, int& capacity) { ZETV4CSInstance::ReallocChar(buffer, capacity); }

  static unsigned short*& TransTable() { return ZETV4CSInstance::_TransTable; }
  static int& TransTableSize() { return ZETV4CSInstance::_TransTableSize; }
  static unsigned char*& TransTableInvers() { return ZETV4CSInstance::_TransTableInvers; }
  static int& TransTableInversSize() { return ZETV4CSInstance::_TransTableInversSize; }
  static int& TransTableRank() { return ZETV4CSInstance::_TransTableRank; }
  static int& V4CSSRCNByteMax() { return ZETV4CSInstance::_V4CSSRCNByteMax; }
  static int& V4CSSRCBaseCoding() { return ZETV4CSInstance::_V4CSSRCBaseCoding; }
  static int& ISO646Only() { return ZETV4CSInstance::_ISO646Only; }
  static int& V4CSKeepKATAKANA() { return ZETV4CSInstance::_V4CSKeepKATAKANA; }
  static int& NODBCS() { return ZETV4CSInstance::_NODBCS; }

  // Static build only: every static back to its value at load. The tables
  // belong to the translation-table cache and are not freed here.
  static void ResetStatics();
};

#endif
