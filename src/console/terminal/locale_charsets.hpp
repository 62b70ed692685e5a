// The charset tables for the terminal's locale, through iconv.
#pragma once

#include "console/terminal/sequences/charsets.hpp"

namespace lira {

// The glyph table for the named charset (an iconv name such as
// "ISO-8859-9"); characters it lacks become GLYPH_SUBSTITUTE. UTF-8 when
// iconv does not know the charset.
glyph_table glyph_table_for_charset(const char* charset);
// The table for the charset of the environment's LC_CTYPE locale (the
// process's own locale is not changed), built once.
const glyph_table& glyph_table_for_environment_locale();

// How typed bytes of the named charset are read.
input_charset input_charset_for_charset(const char* charset);
input_charset input_charset_for_environment_locale();

}  // namespace lira
