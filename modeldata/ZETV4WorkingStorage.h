// The model-data routines' working values: each routine's status word and the
// values it keeps (length copies, looked-up values). The routines hand their
// addresses to the conversion debug hook, to the legacy model runtime and to
// the routines they call, so the values live in storage of their own rather
// than on the stack. They are per thread: routines running at once on two
// threads never share a status word, and an address handed out stays valid,
// holding that thread's last value, for as long as the thread lives.
#ifndef ZETV4WORKINGSTORAGE_H
#define ZETV4WORKINGSTORAGE_H

#include <type_traits>

struct ZETV4WorkingStorage {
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
static_assert(std::is_trivial<ZETV4WorkingStorage>::value, "per-thread storage without an initialiser to run");

// __thread rather than thread_local: storage of a trivial type needs no
// per-thread initialiser, and without the possibility of one the compiler
// calls no access wrapper. (GCC 12 at -O2 with -fsanitize=null reads an
// access through that wrapper as a null pointer.)
extern __thread ZETV4WorkingStorage ZETV4Working;

#endif
