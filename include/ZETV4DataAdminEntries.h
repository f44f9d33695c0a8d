// Procedural entry points for legacy model code: every argument by address,
// a character argument's length passed by value at the end of the list, as
// gfortran passes hidden lengths (callers compile with -fno-underscoring).
#ifndef ZETV4DATAADMINENTRIES_H
#define ZETV4DATAADMINENTRIES_H

#include <stddef.h>

#include "ZETV4DataAdminExport.h"

/* Threads. Every entry point may be called from any thread at any time.

   The conversion context is one per process, as in the legacy runtime. A
   set-up (cvtinit, cvtv5v4, trcinit, trcv5v4init, verlng, cvtoolw) replaces
   it whole, and each conversion (cvti2, cvti4, cvtr4, cvtr8, cvtcrc, cvtcoc,
   cvtcos, crcabe, trctrc, cvttoler, ZETolerEngine) and each copy (cvtoolu,
   macupdt) works from one whole context: one set-up or the next, never part
   of each. A set-up changes what every thread converts after it, so a host
   converts one model at a time: to convert two models, set up the first,
   convert all of its arrays, then set up the second. Threads may share the
   arrays of the model set up last; a host whose threads work on different
   models holds a lock of its own from each set-up to the last array of that
   model.

   Status words and the routines' other working values are per thread: the
   address a routine hands to cvtdbg_set or to the legacy model runtime is
   the calling thread's own, holds that thread's last value, and stays valid
   while the thread runs. majact keeps one value per process.

   The session values are worked out once, by the first initsess, from the
   locale of the thread that calls it; a call meanwhile on another thread
   returns once they are set. They never change afterwards, so a caller that
   has called initsess may read ZETV5CSSession's data directly. The national
   code page (ZETV4CSInterop::Default_PV_Code_Page) and the last
   keep-katakana answer (ZETV5CSSession::_V5CSKeepKATAKANA) change while the
   process runs: read them through getpvdefaultcp, GetPVV4CS and
   GetIsKeepKATAKANA, or atomically (__atomic_load_n) when other threads may
   be calling the library. */

// Size in bytes of the conversion context that cvtoolu hands out.
#define ZETV4_CONVERSION_CONTEXT_BYTES 55

/* Every code an entry point writes into its error or status argument, and
   the values of its other coded arguments, each documented once. Results
   are separate: every entry returns 0 for success and 1 for failure unless
   its comment below says otherwise. */

/* Error codes of the conversion context set-up, the character fields and the
   model-level conversions (error arguments and the routines' status words). */
enum ZETV4ErrorCode {
  ZETV4_OK = 0,
  /* The set number is outside 1..512, or the set is not available for
     model-data conversion (the attribute block decides, not the catalogue). */
  ZETV4_ERROR_SET_NOT_AVAILABLE = 745,
  /* The context's direction does not match its sets: reading with a target
     other than set 120, or writing with a source other than set 120. */
  ZETV4_ERROR_DIRECTION_MISMATCH = 746,
  /* Two meanings, told apart by the entry that writes it. Context set-up
     (cvtinit, verlng, trcitm): the platform kind is neither 1 nor 2.
     Character fields (trctrc, cvtcrc, cvtcoc, cvtcos, crcabe): the legacy-side
     set is neither single- nor double-byte, or a copy did not fit or failed. */
  ZETV4_ERROR_BAD_PLATFORM_OR_SET = 747,
  /* ZETolerEngine: the tolerance conversion failed. */
  ZETV4_ERROR_TOLERANCE_CONVERSION = 927
};

/* Status of the field converters trcodew and trcv5v4odew; trctrc and the
   character-array entries pass 1 to 4 on as their error. */
enum ZETV4FieldStatus {
  ZETV4_FIELD_CONVERTED = 0,         /* converted, or an empty field blank-filled */
  ZETV4_FIELD_LENGTH_BELOW_ONE = 1,  /* the field length is below 1 */
  ZETV4_FIELD_OUTPUT_TOO_SMALL = 2,  /* the output capacity is smaller than the field length */
  ZETV4_FIELD_NOT_SESSION_SIDE = 3,  /* the current-generation side is not set 120 */
  ZETV4_FIELD_CONVERSION_FAILED = 4  /* the text conversion failed; the output field is blank-filled */
};

/* Status of trans4 and trans8, and of cvtr4 and cvtr8 (the last element's). */
enum ZETV4RealStatus {
  ZETV4_REAL_CONVERTED = 0,        /* converted normally (also: the input was zero) */
  ZETV4_REAL_IEEE_INFINITY = 1,    /* IEEE to IBM: largest IBM magnitude with the input's sign */
  ZETV4_REAL_IEEE_NAN = 2,         /* IEEE to IBM: largest positive IBM magnitude */
  ZETV4_REAL_IEEE_DENORMAL = 3,    /* IEEE to IBM: denormal input, rounded (single) or zero (double) */
  ZETV4_REAL_IBM_UNNORMALISED = 4, /* IBM to IEEE: normalised first, then converted */
  ZETV4_REAL_UNDERFLOW = 5,        /* result too small: positive zero */
  ZETV4_REAL_IEEE_DENORMAL_RESULT = 6, /* IBM to IEEE single: the result is an IEEE denormal */
  ZETV4_REAL_OVERFLOW = 7,         /* result too large: largest finite magnitude with the input's sign */
  ZETV4_REAL_IBM_EXPONENT_UNDERFLOW = 8 /* IBM to IEEE double: unnormalised input whose exponent fell
                                           below zero while normalising: positive zero */
};

/* Direction argument of trans4 and trans8; any other value converts nothing
   and writes status 0. */
enum ZETV4RealDirection { ZETV4_IBM_TO_IEEE = 0, ZETV4_IEEE_TO_IBM = 1 };

/* Coded values of the conversion context and of the set-up arguments. */
enum ZETV4ConversionMode {
  ZETV4_MODE_NOTHING = 0,            /* same set, formats and byte orders: nothing is converted */
  ZETV4_MODE_CONVERT_CHARACTERS = 1, /* character fields are converted between a legacy set and set 120 */
  ZETV4_MODE_COPY_CHARACTERS = 2     /* the legacy set is the session's own, 120 or 59: characters are copied */
};
enum ZETV4PlatformKind { ZETV4_PLATFORM_EBCDIC_IBM = 1, ZETV4_PLATFORM_ASCII_IEEE = 2 };
enum ZETV4RealFormat { ZETV4_REAL_FORMAT_IBM = 1, ZETV4_REAL_FORMAT_IEEE = 2 };
enum ZETV4ByteOrder { ZETV4_BYTE_ORDER_BIG = 1, ZETV4_BYTE_ORDER_LITTLE = 2 };
/* The set number that stands for current-generation (session) text. */
enum { ZETV4_SESSION_TEXT_SET = 120 };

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

/* Character fields. trcodew and trcv5v4odew write exactly *length bytes of
   output, never the byte after them: the class conversions under them
   (ZETV4CSInstance::ConvertV4TextToV5Text, ConvertV5TextToV4Text), which
   write outLength + 1 bytes, the field and a blank after it, write into a
   work buffer of the entries' own. */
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

/* Beyond the legacy interface: how many codes the calling thread's last text
   or field conversion (ConvertV4TextToUnicodeText, ConvertV4TextToV5Text,
   ConvertV5TextToV4Text, trcodew, trcv5v4odew and the character-array entries
   through them) replaced by LOW LINE or FULLWIDTH LOW LINE because the set or
   the session cannot hold them. A LOW LINE of the text itself is not counted.
   Counts above INT_MAX are given as INT_MAX. */
ZETV4_API int ZETV4LastSubstitutions(void);

/* Beyond the legacy interface: why the calling thread's last failed table
   load failed, as one line ("CPPEUS not found in ZETReffilesPath: /a;/b",
   "line 5 of /a/NLS/codepage/CPPEUS.codepage: value 0x1FFFF above 0xFFFF",
   "the table cache is full ..."). Every conversion that loads a table sets
   it: a load that succeeds clears it. Writes at most capacity bytes into
   text, NUL-terminated and cut as snprintf cuts (nothing when text is null
   or capacity below 1), and returns the length of the whole line, 0 after
   a success. */
ZETV4_API int ZETV4LastTableProblem(char* text, int capacity);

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
