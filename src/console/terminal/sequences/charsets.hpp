// The glyph table that turns each code page 857 byte into the terminal's
// bytes for showing it (UTF-8, or another charset's table built by the
// terminal from its locale), and the input charset that reads typed bytes back.
#pragma once

#include <cstdint>
#include <span>
#include <string>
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
  // Another charset's table, each byte's glyph given.
  explicit glyph_table(const glyph (&glyphs)[256]);

  const glyph& operator[](std::uint8_t byte) const { return glyphs_[byte]; }
  bool is_utf8() const { return utf8_; }

 private:
  glyph glyphs_[256];
  bool utf8_ = true;
};

// Appends the glyphs of code page 857 bytes, control bytes included, to `out`.
void append_glyphs(const glyph_table& glyphs, std::span<const unsigned char> bytes,
                   std::string& out);

// How typed bytes from 80h up are read: as UTF-8, or, when the locale's
// charset is an 8-bit one (ISO-8859-9, CP1254, ...), one byte per character.
// The ASCII locale and multibyte charsets other than UTF-8 keep UTF-8, the
// likeliest reading of bytes beyond ASCII there.
class input_charset {
 public:
  // UTF-8.
  input_charset() = default;
  // An 8-bit charset: the code page 857 byte of each typed byte from 80h up,
  // -1 where the code page lacks its character.
  explicit input_charset(const std::int16_t (&cp857_of_high)[128]);

  bool is_utf8() const { return utf8_; }
  // For an 8-bit charset: the code page 857 byte of a typed byte from 80h
  // up, or -1 when the code page lacks its character.
  int cp857_of(std::uint8_t byte) const { return cp857_[byte & 0x7F]; }

 private:
  bool utf8_ = true;
  std::int16_t cp857_[128] = {};
};

}  // namespace lira
