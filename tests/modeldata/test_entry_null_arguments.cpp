// Entries of the model-data routines called with a null address in place of
// one of their arguments, or of all of them: each gives its failure result
// and reads, writes and announces nothing.
#include <string.h>

#include <functional>

#include "ContextTestSupport.h"

namespace {

// Every argument an entry may take, with values it would act on: a reading
// set-up of a big-endian IBM model is in place, so each entry would convert.
struct Arguments {
  // These inputs are valid on their own, so when one address is null, nothing but that null can
  // account for the failure result.
  int set = 20, format = 1, order = 1, mark = 40, kind = 1, generic = 1, session = ZETV4_SESSION_TEXT_SET;
  // Outputs start at -7, so a 0 or 1 stored by a rejected call changes the bytes and fails the
  // comparison in the test.
  int mode = -7, error = -7, status = -7, outSet = -7, base = -7;
  int length = 4, capacity = 4, count = 2, direction = 0, exponent = 3, position = 1;
  short flag = 1, value = 5;
  double result = 9.0, number = 2.0;
  // The bytes are the EBCDIC letters A to D. Only four of the eight are set, which agrees with
  // length and capacity of 4.
  char field[8] = {'\xC1', '\xC2', '\xC3', '\xC4'};
  char output[8] = {'W', 'X', 'Y', 'Z'};
  // Each group of four bytes reads differently when reversed, as 41 10 00 00 becomes 00 00 10 41,
  // so an unwanted byte swap cannot go unnoticed.
  unsigned char array[16] = {0x41, 0x10, 0, 0, 0x41, 0x10, 0, 0, 0x41, 0x10, 0, 0, 0x41, 0x10, 0, 0};
  unsigned char copy[16] = {};
};

// p(i, address) gives the address, or null when argument i is to be null.
using Pick = std::function<const void*(int, const void*)>;
// T is deduced from the address, so a null keeps the pointer type the entry expects. The
// const_cast only takes off the const that Pick adds, because the members of Arguments passed here
// are not const.
template <typename T>
T* At(const Pick& p, int i, T* address) {
  return static_cast<T*>(const_cast<void*>(p(i, address)));
}

struct NullCase {
  const char* entry;
  // This must equal the number of At calls in the entry's lambda. If it were too small, the last
  // arguments would never be null on their own; if too large, one round would pass no null at all
  // and the entry would really convert.
  int arguments;  // pointer arguments that the entry reads or writes
  int result;     // its failure result (0 for the entries that always give 0)
  std::function<int(Arguments&, const Pick&)> call;
};

// GoogleTest prints a parameter through this operator when a test fails; without it the report
// would show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const NullCase& c) { return os << c.entry; }

const NullCase kCases[] = {
    {"cvtinit", 5, 1,
     [](Arguments& a, const Pick& p) {
       return cvtinit(At(p, 0, &a.mark), At(p, 1, &a.kind), At(p, 2, &a.order), At(p, 3, &a.mode), At(p, 4, &a.error));
     }},
    {"trcinit", 5, 1,
     [](Arguments& a, const Pick& p) {
       return trcinit(At(p, 0, &a.set), At(p, 1, &a.format), At(p, 2, &a.order), At(p, 3, &a.mode), At(p, 4, &a.error));
     }},
    {"trcv5v4init", 5, 1,
     [](Arguments& a, const Pick& p) {
       return trcv5v4init(At(p, 0, &a.set), At(p, 1, &a.format), At(p, 2, &a.order), At(p, 3, &a.mode),
                          At(p, 4, &a.error));
     }},
    {"trcitm", 5, 1,
     [](Arguments& a, const Pick& p) {
       return trcitm(At(p, 0, &a.kind), At(p, 1, &a.mark), At(p, 2, &a.outSet), At(p, 3, &a.base), At(p, 4, &a.error));
     }},
    {"trcrmk", 3, 1,
     [](Arguments& a, const Pick& p) { return trcrmk(At(p, 0, &a.mark), At(p, 1, &a.outSet), At(p, 2, &a.error)); }},
    {"trcwmk", 3, 1,
     [](Arguments& a, const Pick& p) { return trcwmk(At(p, 0, &a.set), At(p, 1, &a.mark), At(p, 2, &a.error)); }},
    {"trcver", 2, 1, [](Arguments& a, const Pick& p) { return trcver(At(p, 0, &a.set), At(p, 1, &a.error)); }},
    {"trcbas", 3, 1,
     [](Arguments& a, const Pick& p) { return trcbas(At(p, 0, &a.set), At(p, 1, &a.base), At(p, 2, &a.error)); }},
    {"trcsbc", 3, 1,
     [](Arguments& a, const Pick& p) { return trcsbc(At(p, 0, &a.set), At(p, 1, &a.outSet), At(p, 2, &a.error)); }},
    {"trcpv", 2, 0,
     [](Arguments& a, const Pick& p) {
       // No result of the entry is used here. The lambda returns 0 itself, so for this row the
       // result check proves nothing and the checks on memory, context and hooks carry the test.
       trcpv(At(p, 0, &a.generic), At(p, 1, &a.outSet));
       return 0;
     }},
    {"majact", 2, 0,
     [](Arguments& a, const Pick& p) {
       majact(At(p, 0, &a.flag), At(p, 1, &a.value));
       return 0;
     }},
    {"trcodew", 7, 1,
     [](Arguments& a, const Pick& p) {
       // The two trailing arguments go by value and cannot be null, so only the seven addresses
       // are counted.
       return trcodew(At(p, 0, &a.set), At(p, 1, &a.session), At(p, 2, a.field), At(p, 3, &a.length),
                      At(p, 4, a.output), At(p, 5, &a.capacity), At(p, 6, &a.status), 1, 1);
     }},
    {"trcv5v4odew", 7, 1,
     [](Arguments& a, const Pick& p) {
       // Here the session comes before the set, the reverse of trcodew, so the two rows cannot
       // share one lambda.
       return trcv5v4odew(At(p, 0, &a.session), At(p, 1, &a.set), At(p, 2, a.field), At(p, 3, &a.length),
                          At(p, 4, a.output), At(p, 5, &a.capacity), At(p, 6, &a.status), 1, 1);
     }},
    {"trctrc", 5, 1,
     [](Arguments& a, const Pick& p) {
       return trctrc(At(p, 0, a.field), At(p, 1, &a.length), At(p, 2, a.output), At(p, 3, &a.capacity),
                     At(p, 4, &a.error), 1, 1);
     }},
    // crcabe's first argument is never read, so it may be null at any time.
    {"crcabe", 2, 1,
     [](Arguments& a, const Pick& p) { return crcabe(nullptr, At(p, 0, a.field), At(p, 1, &a.length), 1); }},
    {"cvtcrc", 2, 1, [](Arguments& a, const Pick& p) { return cvtcrc(At(p, 0, a.field), At(p, 1, &a.length), 1); }},
    {"cvtcoc", 2, 1, [](Arguments& a, const Pick& p) { return cvtcoc(At(p, 0, a.field), At(p, 1, &a.length), 1); }},
    {"cvtcos", 2, 1, [](Arguments& a, const Pick& p) { return cvtcos(At(p, 0, a.field), At(p, 1, &a.length), 1); }},
    {"trans4", 3, 0,
     [](Arguments& a, const Pick& p) {
       trans4(At(p, 0, a.array), At(p, 1, &a.direction), At(p, 2, &a.status));
       return 0;
     }},
    {"trans8", 3, 0,
     [](Arguments& a, const Pick& p) {
       trans8(At(p, 0, a.array), At(p, 1, &a.direction), At(p, 2, &a.status));
       return 0;
     }},
    {"power", 3, 1,
     [](Arguments& a, const Pick& p) {
       return power(At(p, 0, &a.result), At(p, 1, &a.number), At(p, 2, &a.exponent));
     }},
    {"swapi2", 2, 0, [](Arguments& a, const Pick& p) { return swapi2(At(p, 0, a.array), At(p, 1, &a.count)); }},
    {"swapi4", 2, 0, [](Arguments& a, const Pick& p) { return swapi4(At(p, 0, a.array), At(p, 1, &a.count)); }},
    {"swapr8", 2, 0, [](Arguments& a, const Pick& p) { return swapr8(At(p, 0, a.array), At(p, 1, &a.count)); }},
    {"cvti2", 3, 0,
     [](Arguments& a, const Pick& p) { return cvti2(At(p, 0, a.array), At(p, 1, &a.count), At(p, 2, a.copy)); }},
    {"cvti4", 3, 0,
     [](Arguments& a, const Pick& p) { return cvti4(At(p, 0, a.array), At(p, 1, &a.count), At(p, 2, a.copy)); }},
    {"cvtr4", 2, 0, [](Arguments& a, const Pick& p) { return cvtr4(At(p, 0, a.array), At(p, 1, &a.count)); }},
    {"cvtr8", 2, 0, [](Arguments& a, const Pick& p) { return cvtr8(At(p, 0, a.array), At(p, 1, &a.count)); }},
    {"verlng", 5, 1,
     [](Arguments& a, const Pick& p) {
       return verlng(At(p, 0, &a.mark), At(p, 1, &a.kind), At(p, 2, &a.order), At(p, 3, &a.mode), At(p, 4, &a.error));
     }},
    {"cvtudbv1ofpart", 1, 0, [](Arguments& a, const Pick& p) { return cvtudbv1ofpart(At(p, 0, &a.position)); }},
};

class NullArgument : public ContextTest, public ::testing::WithParamInterface<NullCase> {};

// Runs once for each row of kCases, with one more round than the row has pointer arguments. For
// trcver, with two, the rounds are first null, second null, both null.
TEST_P(NullArgument, GivesTheFailureResultAndTouchesNothing) {
  const NullCase& c = GetParam();
  UseLocale(kWestern1252);
  int set = 20, format = 1, order = 1, mode = 0, error = 0;
  // This puts the reading set-up in place before any round. Without it an entry might leave its
  // data unchanged because there was nothing to convert, and the test would pass for the wrong
  // reason.
  trcinit(&set, &format, &order, &mode, &error);
  const short fetch = 0;
  // Stays 0 unless majact, called with flag 0 after each round, delivers something else. Arguments
  // offers 5, so a 5 here would mean that a rejected call had been stored.
  short kept = 0;

  // Each argument null on its own, then all of them.
  for (int nullArgument = 0; nullArgument <= c.arguments; ++nullArgument) {
    const bool allNull = nullArgument == c.arguments;
    SCOPED_TRACE(allNull ? testing::Message() << "all null" : testing::Message() << "argument " << nullArgument);
    // The lambda captures the round's variables by reference, so it must not outlive the round. It
    // is used only by the one call below.
    const Pick pick = [&](int i, const void* address) {
      return allNull || i == nullArgument ? nullptr : address;
    };
    // A new set of arguments for each round keeps a write in one round from hiding or causing a
    // failure in the next.
    Arguments arguments;
    unsigned char before[sizeof arguments];
    // The copy is taken as raw bytes, so one memcmp covers all members, the arrays included, and a
    // new member needs no check of its own.
    memcpy(before, &arguments, sizeof arguments);
    const ZETV4ConversionContext contextBefore = ContextNow();
    // The log is emptied after the set-up and just before the call, so a hook call found
    // afterwards belongs to the entry under test.
    zethost::ClearCallLog();

    EXPECT_EQ(c.call(arguments, pick), c.result);
    EXPECT_EQ(memcmp(&arguments, before, sizeof arguments), 0);
    const ZETV4ConversionContext contextAfter = ContextNow();
    EXPECT_EQ(memcmp(&contextAfter, &contextBefore, sizeof contextAfter), 0);
    EXPECT_TRUE(zethost::DebugHookCalls().empty());
    majact(&fetch, &kept);
    EXPECT_EQ(kept, 0);
  }
}

// The entry name becomes part of the test name, so it must be unique in the table and made only of
// characters that GoogleTest accepts in names.
INSTANTIATE_TEST_SUITE_P(Entries, NullArgument, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<NullCase>& info) { return info.param.entry; });

}  // namespace
