/*
 * Builds the UTF-8 glyph table, or copies in tables made elsewhere for another charset and clears
 * the UTF-8 flag, and turns strings into terminal bytes.
 */
#include "console/terminal/sequences/charsets.hpp"

namespace lira {

glyph_table::glyph_table() {
  for (int b = 0; b < 256; ++b) {
    glyph& g = glyphs_[b];
    g.length = static_cast<std::uint8_t>(
        encode_utf8(cp857_to_unicode(static_cast<std::uint8_t>(b)), g.bytes));
  }
}

glyph_table::glyph_table(const glyph (&glyphs)[256]) : utf8_(false) {
  for (int b = 0; b < 256; ++b) glyphs_[b] = glyphs[b];
}

void append_glyphs(const glyph_table& glyphs, std::span<const unsigned char> bytes,
                   std::string& out) {
  // What out already holds stays; each byte adds its glyph's length.
  for (const unsigned char byte : bytes) out += glyphs[byte].view();
}

input_charset::input_charset(const std::int16_t (&cp857_of_high)[128]) : utf8_(false) {
  for (int b = 0; b < 128; ++b) cp857_[b] = cp857_of_high[b];
}

}  // namespace lira
