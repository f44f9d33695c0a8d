// Single-byte text to UCS-2 by table lookup, out[i] = table[in[i]], with the
// vector units of the processor: on x86-64 AVX-512 VBMI where it has them,
// else AVX2, else a plain loop; on aarch64 NEON, which every such processor
// has. What the processor runs is asked once per process; no
// instruction it lacks is ever run.
//
// A table is prepared once (the value restriction folded in, the entries cut
// into the byte planes the vector paths look up) and can then be kept beside
// the published table it came from and used by any number of threads: a
// prepared table is never changed after its construction.
#ifndef ZETV4CSSINGLEBYTELOOKUP_H
#define ZETV4CSSINGLEBYTELOOKUP_H

#include <cstddef>

#include "codec/ZETV4CSCodec.h"

namespace zetv4 {

// The ways the lookup can run. Scalar is the reference every other path
// must agree with, byte for byte.
enum class SingleByteLookupPath { Scalar, Avx2, Avx512Vbmi, Neon };

// Whether this processor (and its operating system) can run the path.
bool SingleByteLookupPathRuns(SingleByteLookupPath path);
// The widest path that runs here: the one every prepared table takes.
SingleByteLookupPath BestSingleByteLookupPath();
const char* SingleByteLookupPathName(SingleByteLookupPath path);

// The reference: one entry per byte, nothing else.
void LookUpSingleBytesScalar(const unsigned char* in, size_t n, const unsigned short table[256], unsigned short* out);

// A forward table of 256 entries made ready for the lookup. About 1.5 KiB;
// build it once per table and restriction, not once per text: for a short
// field the preparation costs more than the lookup.
class alignas(64) SingleByteLookup {
 public:
  // The restriction is folded into the entries, except that the forbidden
  // code stays what it is, so that a conversion can still refuse it.
  explicit SingleByteLookup(const unsigned short table[256], Restriction restriction = Restriction::None);

  // The entries after the restriction, as the lookup stores them.
  const unsigned short* Entries() const { return _entries; }
  // Whether any entry is the forbidden code, so that a lookup may fail.
  bool HasForbiddenCode() const { return _hasForbiddenCode; }
  // How many entries are LOW LINE: where none but the set's own LOW LINE
  // byte (and codes a conversion refuses) are, a text holds no stand-in.
  int LowLineCount() const { return _lowLineCount; }

  // out[i] = Entries()[in[i]] for every i < n; in and out must not overlap.
  // False when some byte's entry is the forbidden code: out is then written
  // all the same, but its units are of no use.
  bool LookUp(const unsigned char* in, size_t n, unsigned short* out) const { return Run(_path, in, n, out); }
  // The path LookUp takes, chosen when the table is prepared.
  SingleByteLookupPath Path() const { return _path; }
  // The same along a chosen path, for tests and measurements; a path this
  // processor cannot run is replaced by the best one it can.
  bool LookUpWith(SingleByteLookupPath path, const unsigned char* in, size_t n, unsigned short* out) const;

  // The vector paths read these. Each plane holds one byte of every entry.
  // The AVX2 path looks a byte up as two halves of 128 codes, each as eight
  // running slices of 16: slice k of a half holds the XOR of the entries of
  // rows k and k - 1 of that half (row 0 as it is), so that XOR-ing the
  // slices 0 to k gives row k.
  struct Planes {
    alignas(64) unsigned char low[256];   // low bytes of the entries, in code order
    alignas(64) unsigned char high[256];  // high bytes
    alignas(64) unsigned char lowSlices[2][8][16];
    alignas(64) unsigned char highSlices[2][8][16];
    bool highIsZero;  // every entry below 0x100: the high plane need not be looked up
    // Otherwise the least and the greatest code whose entry is 0x100 or more:
    // a block of codes outside them needs no high plane either (a Windows
    // code page's 0x80..0x9F, a katakana row).
    unsigned char highFirst, highLast;
  };

 private:
  bool Run(SingleByteLookupPath path, const unsigned char* in, size_t n, unsigned short* out) const;

  Planes _planes;
  unsigned short _entries[256];
  bool _hasForbiddenCode = false;
  int _lowLineCount = 0;
  SingleByteLookupPath _path = SingleByteLookupPath::Scalar;
};

// One lookup with an unprepared table: a short text goes through the plain
// loop, a long one prepares the table on the stack first.
void LookUpSingleBytesUnprepared(const unsigned char* in, size_t n, const unsigned short table[256],
                                 unsigned short* out);

}  // namespace zetv4

#endif
