#include "console/terminal/locale_charsets.hpp"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <strings.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace lira {
namespace {

bool is_utf8_name(const char* name) {
  return strcasecmp(name, "UTF-8") == 0 || strcasecmp(name, "UTF8") == 0;
}

// Whether the locale name's codeset (after the '.', before any '@') is UTF-8.
bool names_utf8_codeset(const char* locale_name) {
  const char* dot = std::strchr(locale_name, '.');
  if (dot == nullptr) return false;
  char codeset[16] = {};
  std::size_t length = std::strcspn(dot + 1, "@");
  if (length >= sizeof codeset) return false;
  std::memcpy(codeset, dot + 1, length);
  return is_utf8_name(codeset);
}

// The locale name the environment gives LC_CTYPE: LC_ALL, LC_CTYPE, LANG,
// the first one set and not empty.
const char* environment_ctype_name() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] != 0) return value;
  }
  return "";
}

// The charset of the environment's LC_CTYPE locale (the process's own locale
// is not changed); ASCII when the locale is unknown, unless its name says
// UTF-8 (a machine without that locale's files, or a statically linked
// program that cannot read them). Looked up once: the keyboard and the screen
// both ask at start-up.
const char* environment_charset() {
  static char name[64] = {};
  if (name[0] == 0) {
    locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0)) {
      std::strcpy(name, names_utf8_codeset(environment_ctype_name()) ? "UTF-8" : "ANSI_X3.4-1968");
    } else {
      // nl_langinfo under the locale, not nl_langinfo_l: a static C library's
      // nl_langinfo_l names ASCII for every locale. The name lives in the
      // locale; copy it before freeing.
      locale_t previous = uselocale(locale);
      std::strncpy(name, nl_langinfo(CODESET), sizeof name - 1);
      uselocale(previous);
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
  iconv(convert, nullptr, nullptr, nullptr, nullptr);
  std::size_t result = iconv(convert, &in_pointer, &in_left, &out_pointer, &out_left);
  conversion c;
  if (result == static_cast<std::size_t>(-1)) {
    c.incomplete = errno == EINVAL;
    return c;
  }
  // A stateful charset must also return to its initial state.
  result = iconv(convert, nullptr, nullptr, &out_pointer, &out_left);
  // Lossy conversions (a count of irreversible ones) count as failed.
  c.whole = result == 0 && in_left == 0;
  c.length = static_cast<std::size_t>(out_pointer - out);
  return c;
}

}  // namespace

glyph_table glyph_table_for_charset(const char* charset) {
  if (charset == nullptr || is_utf8_name(charset)) return {};
  iconv_t convert = iconv_open(charset, "UTF-8");
  if (convert == reinterpret_cast<iconv_t>(-1)) return {};
  glyph glyphs[256];
  for (int b = 0; b < 256; ++b) {
    char in[4];
    int in_length = encode_utf8(cp857_to_unicode(static_cast<std::uint8_t>(b)), in);
    glyph& g = glyphs[b];
    conversion c = convert_character(convert, in, static_cast<std::size_t>(in_length), g.bytes,
                                     sizeof g.bytes);
    if (c.whole) {
      g.length = static_cast<std::uint8_t>(c.length);
    } else {
      g.bytes[0] = GLYPH_SUBSTITUTE;
      g.length = 1;
    }
  }
  iconv_close(convert);
  return glyph_table(glyphs);
}

// NO87 and the screen both draw with it at start-up.
const glyph_table& glyph_table_for_environment_locale() {
  static const glyph_table glyphs = glyph_table_for_charset(environment_charset());
  return glyphs;
}

input_charset input_charset_for_charset(const char* charset) {
  if (charset == nullptr || is_utf8_name(charset)) return {};
  // UCS-4LE is built into the C library: a statically linked program loads
  // only the charset's own module (UTF-32's, loaded into one, can crash it).
  iconv_t convert = iconv_open("UCS-4LE", charset);
  if (convert == reinterpret_cast<iconv_t>(-1)) return {};
  std::int16_t cp857_of_high[128] = {};
  bool eight_bit = true;
  bool any_character = false;
  for (int b = 0x80; b < 0x100 && eight_bit; ++b) {
    const char in = static_cast<char>(b);
    unsigned char out[8] = {};
    conversion c = convert_character(convert, &in, 1, reinterpret_cast<char*>(out), sizeof out);
    eight_bit = !c.incomplete;  // otherwise the byte begins a longer character
    int byte = -1;
    if (c.whole && c.length == 4) {
      byte = unicode_to_cp857(
          static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24));
      any_character = true;
    }
    cp857_of_high[b - 0x80] = static_cast<std::int16_t>(byte);
  }
  iconv_close(convert);
  if (!(eight_bit && any_character)) return {};
  return input_charset(cp857_of_high);
}

input_charset input_charset_for_environment_locale() {
  return input_charset_for_charset(environment_charset());
}

}  // namespace lira
