/*
 * Fills the default table with the UTF-8 form of each code page 857 byte.
 */
#include "console/terminal/charsets.hpp"

namespace lira {

glyph_table::glyph_table() {
  for (int b = 0; b < 256; ++b) {
    glyph& g = glyphs_[b];
    g.length = static_cast<std::uint8_t>(
        encode_utf8(cp857_to_unicode(static_cast<std::uint8_t>(b)), g.bytes));
  }
}

}  // namespace lira
