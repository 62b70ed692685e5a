/*
 * Maps code page 857 bytes to Unicode and back, and builds from that mapping one table for the
 * screen and one for the keyboard. A glyph table holds the bytes to send for each of the 256
 * codes; an input table holds the code page byte for each high byte typed. Both start from the
 * UTF-8 case and are refilled only when iconv can handle the named charset, one character at a
 * time through the same helper. The environment variants just supply the charset's name.
 */
#include "console/cp857.hpp"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <strings.h>

#include <cerrno>
#include <cstring>

namespace lira {
namespace {

constexpr char32_t UNASSIGNED = 0xFFFD;

// Bytes 00h-1Fh: the PC's graphic symbols; byte 0 shows as a blank cell.
constexpr char32_t LOW_GRAPHICS[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00-07
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08-0F
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10-17
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18-1F
};

constexpr char32_t HOUSE = 0x2302;  // byte 7Fh

// Bytes 80h-FFh.
constexpr char32_t HIGH_HALF[128] = {
    0x00C7, 0x00FC, 0x00E9,     0x00E2, 0x00E4, 0x00E0,     0x00E5, 0x00E7,      // 80-87
    0x00EA, 0x00EB, 0x00E8,     0x00EF, 0x00EE, 0x0131,     0x00C4, 0x00C5,      // 88-8F
    0x00C9, 0x00E6, 0x00C6,     0x00F4, 0x00F6, 0x00F2,     0x00FB, 0x00F9,      // 90-97
    0x0130, 0x00D6, 0x00DC,     0x00F8, 0x00A3, 0x00D8,     0x015E, 0x015F,      // 98-9F
    0x00E1, 0x00ED, 0x00F3,     0x00FA, 0x00F1, 0x00D1,     0x011E, 0x011F,      // A0-A7
    0x00BF, 0x00AE, 0x00AC,     0x00BD, 0x00BC, 0x00A1,     0x00AB, 0x00BB,      // A8-AF
    0x2591, 0x2592, 0x2593,     0x2502, 0x2524, 0x00C1,     0x00C2, 0x00C0,      // B0-B7
    0x00A9, 0x2563, 0x2551,     0x2557, 0x255D, 0x00A2,     0x00A5, 0x2510,      // B8-BF
    0x2514, 0x2534, 0x252C,     0x251C, 0x2500, 0x253C,     0x00E3, 0x00C3,      // C0-C7
    0x255A, 0x2554, 0x2569,     0x2566, 0x2560, 0x2550,     0x256C, 0x00A4,      // C8-CF
    0x00BA, 0x00AA, 0x00CA,     0x00CB, 0x00C8, UNASSIGNED, 0x00CD, 0x00CE,      // D0-D7
    0x00CF, 0x2518, 0x250C,     0x2588, 0x2584, 0x00A6,     0x00CC, 0x2580,      // D8-DF
    0x00D3, 0x00DF, 0x00D4,     0x00D2, 0x00F5, 0x00D5,     0x00B5, UNASSIGNED,  // E0-E7
    0x00D7, 0x00DA, 0x00DB,     0x00D9, 0x00EC, 0x00FF,     0x00AF, 0x00B4,      // E8-EF
    0x00AD, 0x00B1, UNASSIGNED, 0x00BE, 0x00B6, 0x00A7,     0x00F7, 0x00B8,      // F0-F7
    0x00B0, 0x00A8, 0x00B7,     0x00B9, 0x00B3, 0x00B2,     0x25A0, 0x00A0,      // F8-FF
};

bool is_utf8_name(const char* name) {
  // Both spellings are accepted in any letter case, so "utf8" also skips iconv.
  return strcasecmp(name, "UTF-8") == 0 || strcasecmp(name, "UTF8") == 0;
}

// The charset of the environment's LC_CTYPE locale (the process's own locale
// is not changed); ASCII when the locale is unknown. Looked up once: the
// keyboard and the screen both ask at start-up.
const char* environment_charset() {
  static char name[64] = {};
  // An empty name means no lookup has been made yet. The static array starts as zeros and the copy
  // below leaves its last byte alone, so a long name is cut at 63 characters and still ends in 0.
  if (name[0] == 0) {
    locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0)) {
      std::strcpy(name, "ANSI_X3.4-1968");
    } else {
      // The name lives in the locale; copy it before freeing.
      std::strncpy(name, nl_langinfo_l(CODESET, locale), sizeof name - 1);
      freelocale(locale);
    }
  }
  return name;
}

// One character's bytes converted from the initial shift state back to it.
struct conversion {
  bool whole = false;       // converted exactly, nothing left or lost
  bool incomplete = false;  // the bytes only begin a longer character
  std::size_t length = 0;   // the bytes written
};

conversion convert_character(iconv_t convert, const char* in, std::size_t in_length, char* out,
                             std::size_t out_size) {
  char* in_pointer = const_cast<char*>(in);
  std::size_t in_left = in_length;
  char* out_pointer = out;
  std::size_t out_left = out_size;
  // Drops any shift state left by the previous character, so the calls on one converter don't
  // affect each other.
  iconv(convert, nullptr, nullptr, nullptr, nullptr);
  std::size_t result = iconv(convert, &in_pointer, &in_left, &out_pointer, &out_left);
  conversion c;
  if (result == static_cast<std::size_t>(-1)) {
    // EINVAL means the input ended inside a character. An invalid sequence or a full output buffer
    // sets another errno, so it fails without being marked incomplete.
    c.incomplete = errno == EINVAL;
    return c;
  }
  // A stateful charset must also return to its initial state.
  result = iconv(convert, nullptr, nullptr, &out_pointer, &out_left);
  // Lossy conversions (a count of irreversible ones) count as failed.
  c.whole = result == 0 && in_left == 0;
  // Measured after the reset call, so the bytes of a return to the initial shift state are counted
  // too.
  c.length = static_cast<std::size_t>(out_pointer - out);
  return c;
}

}  // namespace

char32_t cp857_to_unicode(std::uint8_t byte) {
  if (byte < 0x20) return LOW_GRAPHICS[byte];
  if (byte == 0x7F) return HOUSE;
  if (byte >= 0x80) return HIGH_HALF[byte - 0x80];
  return byte;
}

// Not a full inverse of cp857_to_unicode: byte 01h shows U+263A, but U+263A gives -1 here.
int unicode_to_cp857(char32_t character) {
  if (character < 0x80) return static_cast<int>(character);
  if (character == HOUSE) return 0x7F;
  // Must come before the search: U+FFFD stands in the table and would otherwise be found as D5h.
  if (character == UNASSIGNED) return -1;
  for (int i = 0; i < 128; ++i) {
    if (HIGH_HALF[i] == character) return 0x80 + i;
  }
  return -1;
}

// Writes no terminating 0, so callers must use the length. U+015F takes two bytes: C0h | 5 and 80h
// | 1Fh, giving C5h 9Fh.
int encode_utf8(char32_t c, char* out) {
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (c >> 18));
  out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}

// The tables hold nothing above U+FFFF, so a glyph takes at most three bytes here.
glyph_table::glyph_table() {
  for (int b = 0; b < 256; ++b) {
    glyph& g = glyphs_[b];
    g.length = static_cast<std::uint8_t>(
        encode_utf8(cp857_to_unicode(static_cast<std::uint8_t>(b)), g.bytes));
  }
}

glyph_table glyph_table::for_charset(const char* charset) {
  glyph_table table;
  if (charset == nullptr || is_utf8_name(charset)) return table;
  iconv_t convert = iconv_open(charset, "UTF-8");
  // With no converter the UTF-8 glyphs from the constructor stay in use.
  if (convert == reinterpret_cast<iconv_t>(-1)) return table;
  table.utf8_ = false;
  for (int b = 0; b < 256; ++b) {
    char in[4];
    int in_length = encode_utf8(cp857_to_unicode(static_cast<std::uint8_t>(b)), in);
    glyph& g = table.glyphs_[b];
    conversion c = convert_character(convert, in, static_cast<std::size_t>(in_length), g.bytes,
                                     sizeof g.bytes);
    if (c.whole) {
      g.length = static_cast<std::uint8_t>(c.length);
    } else {
      // A failed conversion may have left part of its output in the glyph; the length of 1 hides
      // whatever follows the substitute.
      g.bytes[0] = GLYPH_SUBSTITUTE;
      g.length = 1;
    }
  }
  iconv_close(convert);
  return table;
}

glyph_table glyph_table::for_environment_locale() {
  return for_charset(environment_charset());
}

input_charset input_charset::for_charset(const char* charset) {
  input_charset table;
  if (charset == nullptr || is_utf8_name(charset)) return table;
  // Naming the byte order keeps iconv from putting a byte order mark first, so one character is
  // exactly four bytes.
  iconv_t convert = iconv_open("UTF-32LE", charset);
  if (convert == reinterpret_cast<iconv_t>(-1)) return table;
  bool eight_bit = true;
  bool any_character = false;
  // Each high byte is tried alone. The first one that only begins a longer character ends the
  // loop, since a table by single bytes can't serve such a charset.
  for (int b = 0x80; b < 0x100 && eight_bit; ++b) {
    const char in = static_cast<char>(b);
    unsigned char out[8] = {};
    conversion c = convert_character(convert, &in, 1, reinterpret_cast<char*>(out), sizeof out);
    eight_bit = !c.incomplete;  // otherwise the byte begins a longer character
    int byte = -1;
    if (c.whole && c.length == 4) {
      // In ISO-8859-9, byte FEh arrives as 5Fh 01h 00h 00h, which is U+015F; the result 9Fh is
      // stored at index 7Eh.
      byte = unicode_to_cp857(
          static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24));
      // Set even when code page 857 lacks the character: it records that the charset defines high
      // bytes at all.
      any_character = true;
    }
    table.cp857_[b - 0x80] = static_cast<std::int16_t>(byte);
  }
  iconv_close(convert);
  // Plain ASCII passes the first test, as its high bytes are invalid rather than incomplete, but
  // yields no character, so it ends up flagged as UTF-8 like the multibyte charsets.
  table.utf8_ = !(eight_bit && any_character);
  return table;
}

input_charset input_charset::for_environment_locale() {
  return for_charset(environment_charset());
}

}  // namespace lira
