// Procedural entry points for legacy model code: every argument by address,
// a character argument's length passed by value at the end of the list, as
// gfortran passes hidden lengths (callers compile with -fno-underscoring).
#ifndef ZETV4DATAADMINENTRIES_H
#define ZETV4DATAADMINENTRIES_H

#include <stddef.h>

#include "ZETV4DataAdminExport.h"

// Size in bytes of the conversion context that cvtoolu hands out.
#define ZETV4_CONVERSION_CONTEXT_BYTES 55

#ifdef __cplusplus
extern "C" {
#endif

ZETV4_API int ORVANE_KPF2_INTERNAL_ZETV4DataAdmin(void);

/* Session code set and national code page. */
ZETV4_API void initsess(void);
ZETV4_API int getsessnum(int* n);
ZETV4_API int getsesstype(int* t);
ZETV4_API int getsesslang(int* l);
ZETV4_API int getsesskeepkatakana(const int* v4Set);
ZETV4_API int getsessintcoding(int* c);
ZETV4_API int getpvdefaultcp(int* cp);

/* Conversion context. Results: 0 success, 1 failure. */
ZETV4_API int cvtinit(const int* markWord, const int* platformKind, const int* byteOrder, int* mode, int* error);
ZETV4_API int trcinit(const int* sourceSet, const int* sourceRealFormat, const int* sourceByteOrder, int* mode,
                      int* error);
ZETV4_API int trcv5v4init(const int* targetSet, const int* targetRealFormat, const int* targetByteOrder, int* mode,
                          int* error);
ZETV4_API int trcitm(const int* platformKind, const int* markWord, int* set, int* realFormat, int* error);
ZETV4_API int trcrmk(const int* markWord, int* set, int* error);
ZETV4_API int trcwmk(const int* set, int* markWord, int* error);
ZETV4_API int trcver(const int* set, int* error);
ZETV4_API int trcbas(const int* set, int* baseCoding, int* error);
ZETV4_API int trcsbc(const int* set, int* singleByteSet, int* error);
ZETV4_API void trcpv(const int* set, int* nationalSet);
ZETV4_API int cvtoolu(void* destination);
ZETV4_API int macupdt(void);
ZETV4_API void majact(const short* storeFlag, short* value);

/* Character fields. */
ZETV4_API int trcodew(const int* sourceSet, const int* targetSet, const char* input, const int* length, char* output,
                      const int* capacity, int* status, size_t inputLength, size_t outputLength);
ZETV4_API int trcv5v4odew(const int* sourceSet, const int* targetSet, const char* input, const int* length,
                          char* output, const int* capacity, int* status, size_t inputLength, size_t outputLength);
ZETV4_API int trctrc(const char* input, const int* length, char* output, const int* capacity, int* error,
                     size_t inputLength, size_t outputLength);
ZETV4_API int crcabe(const int* unused, char* array, const int* length, size_t arrayLength);
ZETV4_API int cvtcrc(char* array, const int* length, size_t arrayLength);
ZETV4_API int cvtcoc(char* array, const int* length, size_t arrayLength);
ZETV4_API int cvtcos(char* array, const int* length, size_t arrayLength);
ZETV4_API int cvtbyte(void* bytes, const int* count);
ZETV4_API int cvtunused(void* area, const int* count);

/* Real formats: direction 0 IBM to IEEE, 1 IEEE to IBM; value converted in place.
   trans8's value is two host-order 32-bit words, the high word at byte offset 4. */
ZETV4_API void trans4(void* value, const int* direction, int* status);
ZETV4_API void trans8(void* value, const int* direction, int* status);
ZETV4_API int power(double* result, const double* base, const int* exponent);

/* Numeric arrays, converted in place as the conversion context says. */
ZETV4_API int swapi2(void* array, const int* count);
ZETV4_API int swapi4(void* array, const int* count);
ZETV4_API int swapr8(void* array, const int* count);
ZETV4_API int cvti2(void* array, const int* count, void* copy);
ZETV4_API int cvti4(void* array, const int* count, void* copy);
ZETV4_API int cvtr4(void* array, const int* count);
ZETV4_API int cvtr8(void* array, const int* count);

/* Model-level conversions. */
ZETV4_API int cvttoler(void);
ZETV4_API int verlng(const int* markWord, const int* platformKind, const int* byteOrder, int* mode, int* error);
ZETV4_API int cvtudbv1ofpart(int* position);

#ifdef __cplusplus
}

// Entry points that keep C++ linkage and take values and references.
ZETV4_API void cvtv5v4(int targetSet, int targetRealFormat, int targetByteOrder, int& mode, int& error);
ZETV4_API void cvtoolw(int markWord, int platformKind, int byteOrder, int& mode, int& error);
ZETV4_API int ZETolerEngine(int& error);
#endif

#endif
