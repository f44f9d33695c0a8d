// The process-wide conversion context of the model under way (55 bytes,
// handed out byte for byte by cvtoolu) and the working storage of the
// model-data routines, grouped in one place.
#ifndef ZETV4CONVERSIONCONTEXT_H
#define ZETV4CONVERSIONCONTEXT_H

#include <stdint.h>

#pragma pack(push, 1)
struct ZETV4ConversionContext {
  int32_t headWord;          // always 100
  int32_t conversionMode;    // 0 nothing, 1 convert characters, 2 copy characters
  int32_t sourceSet;
  int32_t sourceRealFormat;  // 1 IBM, 2 IEEE
  int32_t sourceByteOrder;   // 1 big-endian, 2 little-endian
  int32_t targetSet;
  int32_t targetRealFormat;
  int32_t targetByteOrder;
  int32_t presetFlag1;       // logical
  int32_t presetFlag2;       // logical
  int32_t dbcsSessionFlag1;  // logical
  int32_t spareWord;
  int32_t dbcsSessionFlag2;  // logical
  int8_t presetByte1;        // 8-bit logical
  int8_t presetByte2;        // 8-bit logical
  int8_t v4ToV5;             // 8-bit logical: reading legacy data
};
#pragma pack(pop)
static_assert(sizeof(ZETV4ConversionContext) == 55, "the conversion context is 55 bytes without padding");

// Set number that stands for current-generation (session) text.
enum { ZETV4_SET_UCS2 = 120 };

// Byte orders as the context records them (1 big-endian, 2 little-endian):
// data are reversed only between the two; any other pair leaves them alone.
inline bool ZETV4ByteOrdersDiffer(int from, int to) { return (from == 1 && to == 2) || (from == 2 && to == 1); }

// Working storage: each routine's status word and the values it keeps.
struct ZETV4ModelDataStorage {
  ZETV4ConversionContext context;
  int16_t keptValue;  // majact

  struct {
    int crcabe, cvtcrc, cvtcoc, cvtcos, cvtbyte, cvtunused;
  } fieldStatus;
  struct {
    int crcabe, cvtcrc, cvtcoc, cvtcos;
  } fieldLength;

  struct {
    int cvti2, cvti4, cvtr4, cvtr8;
  } arrayStatus;
  struct {
    int cvti2, cvti4, cvtr4, cvtr8;
  } arrayByteCount;

  struct {
    int keptByteOrder, recordIdentifier, set, realFormat;
    int sessionLang, sessionIntCoding, recordType, recordOther;
    int address, length, languageWord;
    unsigned char recordBuffer[16];
  } language;  // verlng
  struct {
    int dectolWord, count;
  } tolerance;  // cvttoler
  struct {
    int sessionSet, sessionType;         // trcinit, trcv5v4init
    int keptByteOrder, set, realFormat;  // cvtinit
    int nationalCodePage;                // trcpv
  } contextSetup;
};
extern ZETV4ModelDataStorage ZETV4ModelData;
// The context as it stands when the library is loaded.
extern const ZETV4ConversionContext ZETV4ContextAtLoad;

// Static build only: back to the values at load.
void ResetModelDataStorage();

#endif
