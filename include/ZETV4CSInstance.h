// The legacy text conversion engine and its three public text conversions.
#ifndef ZETV4CSINSTANCE_H
#define ZETV4CSINSTANCE_H

#include "ZETV4DataAdminExport.h"

class ZETUnicodeString;

class ZETV4_API ZETV4CSInstance {
 public:
  // Legacy text named by its table file (e.g. "CPIA932") into a Unicode string.
  static int ConvertV4TextToUnicodeText(const char* file, const char* text, ZETUnicodeString& result);
  // Fixed-length legacy field in set num into a field of session text.
  static int ConvertV4TextToV5Text(int num, const char* text, int length, char*& out, int outLength);
  // Fixed-length field of session text into a legacy field in set num.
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
