// Choices a codec makes about its text beyond what its table says. Each
// has one value today, the behaviour every conversion has always had; a
// later value is carried out by the kernels themselves, so that no caller
// walks the bytes of a text to get it.
#ifndef ZETV4CSCODECOPTIONS_H
#define ZETV4CSCODECOPTIONS_H

namespace zetv4 {

// What stands in for a code or character the set cannot hold; the counts of
// stand-ins and where the first is are the same whichever it is.
enum class Substitute : unsigned char {
  LowLine,      // LOW LINE (U+005F); encoded, FULLWIDTH LOW LINE's code in a double-byte result
  Sub,          // SUBSTITUTE: decoded U+001A; encoded 0x3F in EBCDIC (0xFEFE among double-byte
                // codes), 0x1A in ASCII-based sets
  Replacement,  // decoded U+FFFD; encoded as Sub (no legacy set has a code for U+FFFD)
  Skip,         // nothing is written
};

// What EBCDIC NL (0x15) is.
enum class NewLine : unsigned char {
  AsTable,    // whatever the table maps it to, and LF (U+000A) to whatever code the table has
  SwapLfNl,   // EBCDIC sets whose table maps NL to NEL (U+0085) and LF (0x25) to LF: the two
              // swapped both ways, so that text of a host's UNIX side has its line ends
              // (decoding: with no restriction; a restricted codec keeps its table's values)
};

// A shift byte out of place in EBCDIC text (a shift-in in single-byte state,
// a shift-out in double-byte state, any shift byte in single-byte text).
enum class MisplacedShift : unsigned char {
  Fail,     // the text fails at it
  Recover,  // a stand-in: left out where a shift byte was out of place (a repeated
            // shift-out, a shift-in in single-byte state, a shift-out that ends
            // the text), LOW LINE for a lead byte whose trail is a shift-in or
            // that ends the text, and for a shift byte in single-byte text
};

// How the shift bytes of an EBCDIC double-byte result are written.
enum class ShiftBytes : unsigned char {
  ByCaller,  // not at all: the result is the codes, the caller puts SO and SI around them
};

struct DecodeOptions {
  Substitute substitute = Substitute::LowLine;
  NewLine newLine = NewLine::AsTable;
  MisplacedShift misplacedShift = MisplacedShift::Fail;
};

struct EncodeOptions {
  Substitute substitute = Substitute::LowLine;
  NewLine newLine = NewLine::AsTable;
  ShiftBytes shiftBytes = ShiftBytes::ByCaller;
};

}  // namespace zetv4

#endif
