// What the library calls in the legacy model runtime: the model-store library,
// the legacy system library (crccop) and the common-data blocks. Every argument
// is passed by address; character lengths follow at the end by value.
#ifndef ZETLEGACYRUNTIME_H
#define ZETLEGACYRUNTIME_H

#include <stddef.h>
#include <stdint.h>

// On Windows the runtime DLL exports what it defines and its callers import
// it: the common-data blocks are data, which a caller reaches only so.
#if defined(_WIN32)
#if defined(ZETLEGACY_BUILDING)
#define ZETLEGACY_API __declspec(dllexport)
#else
#define ZETLEGACY_API __declspec(dllimport)
#endif
#else
#define ZETLEGACY_API __attribute__((visibility("default")))
#endif

// Documented sizes of the common-data blocks of the runtime: data is 4 MiB
// (4194304 bytes), decale 16 signed 64-bit entries (128 bytes), toler 64 KiB
// (65536 bytes); data and toler are aligned to 8 bytes.
enum {
  ZET_DATA_BLOCK_BYTES = 4 * 1024 * 1024,  // data: the model data
  ZET_DECALE_BLOCK_ENTRIES = 16,           // decale: 64-bit offsets
  ZET_TOLER_BLOCK_BYTES = 64 * 1024        // toler: the tolerance block
};

class ZETLEGACY_API VELTAModel {
 public:
  int GetBasic();
};

class ZETLEGACY_API VELTAEntity {
 public:
  VELTAModel* IsOfModel();
};

extern "C" {

// Common-data blocks.
ZETLEGACY_API extern unsigned char data[ZET_DATA_BLOCK_BYTES];
ZETLEGACY_API extern int64_t decale[ZET_DECALE_BLOCK_ENTRIES];
ZETLEGACY_API extern unsigned char toler[ZET_TOLER_BLOCK_BYTES];

// Conversion debug hook: array, byte count, one-character tag, the caller's
// status word, then the trailing character lengths (one or two 1s).
ZETLEGACY_API int cvtdbg_set(const void* array, const int* byteCount, const char* tag, int* status, size_t length,
                             ...);
// The current model's entity (null when there is none).
ZETLEGACY_API int igraplus(const int* which, VELTAEntity** entity);
ZETLEGACY_API int dectol(int* word);
ZETLEGACY_API int coptol(void);
// Next record after *identifierIn (the first after 0) into *identifierOut; 1 when none follows.
ZETLEGACY_API int reclsu(const int* identifierIn, int* identifierOut, int* type, int* other);
// Data of the record under key (two ints): address (8-byte steps from 1) and length (8-byte steps); 1 when none.
ZETLEGACY_API int adres1(const int* identifier, const int* key, int* address, int* length);
// Takes *length x 8 bytes of buffer back as the record's data under key; 1 on failure, reason in *error.
ZETLEGACY_API int moddat(const int* identifier, const int* key, const int* length, const void* buffer,
                         const int* zero, const int* address, int* error);

// Legacy system library: copies *count bytes from source to destination; 1 on
// failure. Callers may add trailing character lengths by value.
ZETLEGACY_API int crccop(const void* source, const int* count, void* destination, ...);
}

#endif
