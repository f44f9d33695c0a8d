/* The peer of `v4conv reals --from ibm --to ieee --width 4 --order big`, as a
 * user would write it with segyio: big-endian IBM singles from IN (default:
 * standard input) to big-endian IEEE singles on standard output, 1 MiB at a
 * time. segy_to_native converts to IEEE in the host's byte order; the words
 * are then swapped back to big-endian. Exit status 1 on any error. */
#include <errno.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <segyio/segy.h>

enum { kChunkBytes = 1 << 20 };

static unsigned char chunk[kChunkBytes];

static void ToBigEndian(unsigned char* bytes, size_t words) {
  uint32_t* word = (uint32_t*)bytes;
  for (size_t i = 0; i < words; ++i) word[i] = __builtin_bswap32(word[i]);
}

int main(int argc, char** argv) {
  if (argc > 2) {
    fprintf(stderr, "usage: segyio_reals [IN] >OUT\n");
    return 1;
  }
  FILE* in = argc == 2 ? fopen(argv[1], "rb") : stdin;
  if (in == NULL) {
    fprintf(stderr, "segyio_reals: %s: %s\n", argv[1], strerror(errno));
    return 1;
  }
  size_t got;
  while ((got = fread(chunk, 1, kChunkBytes, in)) > 0) {
    if (got % 4 != 0) {
      fprintf(stderr, "segyio_reals: input is not a whole number of 4-byte values\n");
      return 1;
    }
    const size_t words = got / 4;
    if (segy_to_native(SEGY_IBM_FLOAT_4_BYTE, (long long)words, chunk) != SEGY_OK) {
      fprintf(stderr, "segyio_reals: segy_to_native failed\n");
      return 1;
    }
    if (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) ToBigEndian(chunk, words);
    if (fwrite(chunk, 1, got, stdout) != got) {
      fprintf(stderr, "segyio_reals: cannot write: %s\n", strerror(errno));
      return 1;
    }
  }
  if (ferror(in) || fflush(stdout) != 0) {
    fprintf(stderr, "segyio_reals: %s\n", strerror(errno));
    return 1;
  }
  return 0;
}
