// UCS-2 text whose 8-bit form is session text. The units are the content; the
// session text is built on demand and rebuilt when the session encoding has
// changed since (tests switch the locale service's answer).
#include <string.h>

#include "ZETFoundation.h"
#include "ZETFoundationInternal.h"
#include "ZETSpareBuffers.h"

namespace {

constexpr size_t kMaxUnits = 0x7FFFFFFE;  // the count is an int

// Room for count units and the terminator, reusing what is there. Buffers
// come from and go back to the thread's spares (ZETSpareBuffers.h), so that a
// string built, read and dropped per field costs no heap allocation.
void Reserve(unsigned short*& units, int& capacity, size_t count) {
  if (static_cast<size_t>(capacity) >= count + 1) return;
  zethost::detail::GiveBackUnitBuffer(units, static_cast<size_t>(capacity));
  size_t taken = 0;
  units = zethost::detail::TakeUnitBuffer(count + 1, taken);
  capacity = static_cast<int>(taken);  // at most count + 1 or a kept size, both within int
}

}  // namespace

ZETUnicodeString::ZETUnicodeString()
    : _units(nullptr), _count(0), _capacity(0), _text(nullptr), _textCapacity(0), _textGeneration(0) {}

ZETUnicodeString::ZETUnicodeString(const char* text) : ZETUnicodeString() {
  AssignSessionText(text, text == nullptr ? 0 : strlen(text));
}

ZETUnicodeString::ZETUnicodeString(const char* text, size_t length) : ZETUnicodeString() {
  AssignSessionText(text, text == nullptr ? 0 : length);
}

ZETUnicodeString::ZETUnicodeString(const ZETUnicodeString& other) : ZETUnicodeString() {
  BuildFromUCChar(other._units, other._count);
}

ZETUnicodeString& ZETUnicodeString::operator=(const ZETUnicodeString& other) {
  if (this != &other) BuildFromUCChar(other._units, other._count);
  return *this;
}

ZETUnicodeString::~ZETUnicodeString() {
  zethost::detail::GiveBackUnitBuffer(_units, static_cast<size_t>(_capacity));
  zethost::detail::GiveBackTextBuffer(_text, _textCapacity);
}

ZETUnicodeString& ZETUnicodeString::operator=(const char* text) {
  AssignSessionText(text, text == nullptr ? 0 : strlen(text));
  return *this;
}

int ZETUnicodeString::BuildFromUCChar(const unsigned short* text, int count) {
  if (count < 0 || (text == nullptr && count > 0) || static_cast<size_t>(count) > kMaxUnits) return 0;
  Reserve(_units, _capacity, static_cast<size_t>(count));
  if (count > 0) memmove(_units, text, static_cast<size_t>(count) * sizeof(unsigned short));
  _units[count] = 0;
  _count = count;
  _textGeneration = 0;
  return 1;
}

const char* ZETUnicodeString::ConvertToChar() const {
  zethost::detail::SessionTextCodec& codec = zethost::detail::SessionCodec();
  if (_textGeneration != codec.id() || _text == nullptr) {
    codec.Encode(_units, static_cast<size_t>(_count), _text, _textCapacity);
    _textGeneration = codec.id();
  }
  return _text;
}

const unsigned short* ZETUnicodeString::ConvertToUCChar() const {
  static const unsigned short kEmpty[1] = {0};
  return _units != nullptr ? _units : kEmpty;
}

int ZETUnicodeString::GetLengthInChar() const { return _count; }

void ZETUnicodeString::AssignSessionText(const char* text, size_t length) {
  if (length > kMaxUnits) length = kMaxUnits;  // at most one unit per byte
  Reserve(_units, _capacity, length);
  _count = static_cast<int>(
      zethost::detail::SessionCodec().Decode(reinterpret_cast<const unsigned char*>(text), length, _units));
  _units[_count] = 0;
  _textGeneration = 0;
}
