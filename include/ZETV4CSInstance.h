// The legacy text conversion engine and its three public text conversions.
#ifndef ZETV4CSINSTANCE_H
#define ZETV4CSINSTANCE_H

#include "ZETV4DataAdminExport.h"

class ZETUnicodeString;

// The two field conversions write outLength + 1 bytes at out: the field of
// outLength bytes and the byte after it, which they blank as the legacy
// engine always has (none when outLength is negative). A caller's buffer at
// out needs outLength + 1 bytes; one of outLength bytes is overrun by one.
// They read length bytes of text. Each returns 1 on success, 0 on failure;
// a call refused for its arguments (a set not available, no text, length
// below 1, no output) writes nothing.
class ZETV4_API ZETV4CSInstance {
 public:
  // Legacy text named by its table file (e.g. "CPIA932") into a Unicode
  // string. text is read up to its terminating 0 byte and no further;
  // result receives one UCS-2 unit per character and is the only thing
  // written (an empty string on failure).
  static int ConvertV4TextToUnicodeText(const char* file, const char* text, ZETUnicodeString& result);
  // Fixed-length legacy field in set num into a field of session text.
  // Writes out[0] .. out[outLength]: the converted text at the offsets of its
  // sub-strings, session blanks (0x20) in the rest of the field and in the
  // byte after it. The blanks are written before the table is loaded, so a
  // failure after that leaves them (and any sub-string converted before it).
  static int ConvertV4TextToV5Text(int num, const char* text, int length, char*& out, int outLength);
  // Fixed-length field of session text into a legacy field in set num.
  // Writes at most out[0] .. out[outLength]: from the first sub-string's
  // offset, the converted text and the set's blanks (0x40 EBCDIC, else 0x20)
  // in the rest of the field and in the byte after it; the bytes before the
  // first sub-string (leading 0 bytes of text) are left as they were, and a
  // text of 0 bytes only writes nothing.
  static int ConvertV5TextToV4Text(int num, const char* text, int length, char*& out, int outLength);

  ZETV4CSInstance& operator=(const ZETV4CSInstance&);

 private:
  static int V4CStoUCS2(const char* text, int length, unsigned short*& out, int& outLength);
  static int FindSOorSI(const char* text, int length, int& position);
  static void ReallocUCS2(unsigned short*& buffer, int& capacity);
  static int FindSubString(const char*& text, int& length, int& skipped);
  static int UCS2toV4CS(const unsigned short* text, int length, char*& out, int& outLength, int& width);
  static void ReallocChar(char*& buffer, int& capacity);

  static unsigned short* _TransTable;
  static int _TransTableSize;
  static unsigned char* _TransTableInvers;
  static int _TransTableInversSize;
  static int _TransTableRank;
  static int _V4CSSRCNByteMax;
  static int _V4CSSRCBaseCoding;
  static int _ISO646Only;
  static int _V4CSKeepKATAKANA;
  static int _NODBCS;

  // Tests, tools and the reset hooks of the static build reach the engine here.
  friend class ZETV4CSInstanceAccess;
};

#endif
