// The glyph table that turns each code page 857 byte into the terminal's
// bytes for showing it (UTF-8 in a UTF-8 locale, the locale's own charset
// through iconv otherwise), and the input charset that reads typed bytes back.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/cp857.hpp"

namespace lira {

// The terminal bytes of one cell's byte.
struct glyph {
  std::uint8_t length = 0;
  char bytes[7] = {};
  std::string_view view() const { return {bytes, length}; }
};

// What is shown in place of a character the terminal's charset lacks.
inline constexpr char GLYPH_SUBSTITUTE = '?';

class glyph_table {
 public:
  // UTF-8.
  glyph_table();
  // A table for the named charset (an iconv name such as "ISO-8859-9");
  // characters it lacks become GLYPH_SUBSTITUTE. UTF-8 when iconv does not
  // know the charset.
  static glyph_table for_charset(const char* charset);
  // The table for the charset of the environment's LC_CTYPE locale (the
  // process's own locale is not changed).
  static glyph_table for_environment_locale();

  const glyph& operator[](std::uint8_t byte) const { return glyphs_[byte]; }
  bool is_utf8() const { return utf8_; }

 private:
  glyph glyphs_[256];
  bool utf8_ = true;
};

// How typed bytes from 80h up are read: as UTF-8, or, when the locale's
// charset is an 8-bit one (ISO-8859-9, CP1254, ...), one byte per character.
// The ASCII locale and multibyte charsets other than UTF-8 keep UTF-8, the
// likeliest reading of bytes beyond ASCII there.
class input_charset {
 public:
  // UTF-8.
  input_charset() = default;
  static input_charset for_charset(const char* charset);
  static input_charset for_environment_locale();

  bool is_utf8() const { return utf8_; }
  // For an 8-bit charset: the code page 857 byte of a typed byte from 80h
  // up, or -1 when the code page lacks its character.
  int cp857_of(std::uint8_t byte) const { return cp857_[byte & 0x7F]; }

 private:
  bool utf8_ = true;
  std::int16_t cp857_[128] = {};
};

}  // namespace lira
