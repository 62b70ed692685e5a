// Code page 857 as the terminal shows it: the table against the system's own
// IBM857 converter, the PC's graphic symbols, UTF-8 and other charsets.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "console/terminal/locale_charsets.hpp"

namespace lira_test {
namespace {

// encode_utf8 returns how many bytes it wrote, four at most, and that count sets the string's
// length; nothing here relies on a closing zero.
std::string utf8_of(char32_t character) {
  char bytes[4];
  return std::string(bytes, static_cast<std::size_t>(lira::encode_utf8(character, bytes)));
}

// These three bytes have no character in the code page. They are left out of the converter
// comparison and of the way back, where all three share U+FFFD and could not be told apart.
bool unassigned(int byte) {
  return byte == 0xD5 || byte == 0xE7 || byte == 0xF2;
}

TEST(cp857, printable_bytes_agree_with_the_system_converter) {
  iconv_t convert = iconv_open("UTF-8", "IBM857");
  if (convert == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "iconv lacks IBM857";
  // Starts at 20h and leaves out 7Fh: those bytes are shown as graphic symbols, which the next
  // test compares with a fixed list.
  for (int byte = 0x20; byte < 0x100; ++byte) {
    if (byte == 0x7F || unassigned(byte)) continue;
    char in = static_cast<char>(byte);
    char out[8];
    // iconv moves both pointers and lowers both counts, so they are set up anew for each byte. How
    // far out_pointer has moved is the length of the UTF-8 result.
    char* in_pointer = &in;
    char* out_pointer = out;
    std::size_t in_left = 1;
    std::size_t out_left = sizeof out;
    ASSERT_NE(iconv(convert, &in_pointer, &in_left, &out_pointer, &out_left),
              static_cast<std::size_t>(-1))
        << byte;
    EXPECT_EQ(utf8_of(lira::cp857_to_unicode(static_cast<std::uint8_t>(byte))),
              std::string(out, static_cast<std::size_t>(out_pointer - out)))
        << "byte " << std::hex << byte;
  }
  iconv_close(convert);
}

TEST(cp857, low_bytes_and_house_show_the_pc_graphic_symbols) {
  // One symbol for each of the 32 bytes in order, beginning with a blank for byte 0.
  const std::string expected =
      " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼"
      "►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
  std::string shown;
  for (int byte = 0; byte < 0x20; ++byte)
    shown += utf8_of(lira::cp857_to_unicode(static_cast<std::uint8_t>(byte)));
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(utf8_of(lira::cp857_to_unicode(0x7F)), "⌂");
}

TEST(cp857, the_programs_turkish_letters) {
  // Fixed pairs that need no converter, so these letters are still checked where the test against
  // iconv is skipped.
  EXPECT_EQ(utf8_of(lira::cp857_to_unicode(0x80)), "Ç");
  EXPECT_EQ(utf8_of(lira::cp857_to_unicode(0x98)), "İ");
  EXPECT_EQ(utf8_of(lira::cp857_to_unicode(0x9E)), "Ş");
  EXPECT_EQ(utf8_of(lira::cp857_to_unicode(0xA6)), "Ğ");
  EXPECT_EQ(utf8_of(lira::cp857_to_unicode(0x8D)), "ı");
}

TEST(cp857, unassigned_bytes_still_show_something) {
  for (int byte : {0xD5, 0xE7, 0xF2})
    EXPECT_EQ(lira::cp857_to_unicode(static_cast<std::uint8_t>(byte)), U'\uFFFD');
}

TEST(cp857, typed_characters_map_back) {
  for (int byte = 0x80; byte < 0x100; ++byte) {
    if (unassigned(byte)) continue;
    // Every assigned byte from 80h up must have a character of its own, or two bytes would come
    // back as the same one.
    EXPECT_EQ(lira::unicode_to_cp857(lira::cp857_to_unicode(static_cast<std::uint8_t>(byte))), byte)
        << byte;
  }
  // Below 80h a typed character stands for its own code, not for the symbol shown there: Escape
  // gives 1Bh, while the arrow that 1Bh displays gives -1. "¶" is shown by both 14h and F4h, and
  // typing it gives the upper one; "§" likewise gives F5h and not 15h. The house at 7Fh does map
  // back.
  struct {
    char32_t character;
    int byte;
  } const cases[] = {
      {U'A', 'A'}, {U'\x1b', 0x1B}, {U'⌂', 0x7F},    {U'¶', 0xF4}, {U'§', 0xF5},      {U'←', -1},
      {U'☺', -1},  {U'€', -1},      {U'\uFFFD', -1}, {U'ş', 0x9F}, {U'\u00A0', 0xFF},
  };
  for (const auto& c : cases)
    EXPECT_EQ(lira::unicode_to_cp857(c.character), c.byte) << static_cast<int>(c.character);
}

TEST(cp857, utf8_encoding) {
  // One character for each length of UTF-8, from one byte to four.
  struct {
    char32_t character;
    const char* bytes;
  } const cases[] = {
      {U'A', "A"},
      {U'\u00C7', "\xC3\x87"},
      {U'\u2302', "\xE2\x8C\x82"},
      {U'\U0001F600', "\xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8_of(c.character), c.bytes);
}

TEST(glyph_table, utf8_table_holds_every_byte) {
  // A table made without a charset is the UTF-8 one.
  lira::glyph_table table;
  EXPECT_TRUE(table.is_utf8());
  for (int byte = 0; byte < 256; ++byte)
    EXPECT_EQ(std::string(table[static_cast<std::uint8_t>(byte)].view()),
              utf8_of(lira::cp857_to_unicode(static_cast<std::uint8_t>(byte))));
}

TEST(glyph_table, another_charset_gets_its_bytes_or_the_substitute) {
  lira::glyph_table table = lira::glyph_table_for_charset("ISO-8859-9");
  // A charset that iconv cannot convert comes back as the UTF-8 table, so this is how the test
  // notices that there is nothing to check.
  if (table.is_utf8()) GTEST_SKIP() << "iconv lacks ISO-8859-9";
  // Each byte goes through its character to the charset's own byte: 80h is "Ç", which is C7h
  // there. Symbols the charset lacks become "?", but byte 0 is shown as a blank and so remains
  // one.
  struct {
    std::uint8_t byte;
    const char* shown;
  } const cases[] = {
      {'A', "A"},     {0x80, "\xC7"}, {0x98, "\xDD"}, {0x9E, "\xDE"}, {0xA6, "\xD0"},
      {0x8D, "\xFD"}, {0x01, "?"},    {0x7F, "?"},    {0xC4, "?"},    {0x00, " "},
  };
  for (const auto& c : cases) EXPECT_EQ(std::string(table[c.byte].view()), c.shown) << int{c.byte};
}

TEST(glyph_table, ascii_locale_substitutes_everything_beyond_ascii) {
  lira::glyph_table table = lira::glyph_table_for_charset("ANSI_X3.4-1968");
  if (table.is_utf8()) GTEST_SKIP() << "iconv lacks ASCII";
  EXPECT_EQ(std::string(table['x'].view()), "x");
  EXPECT_EQ(std::string(table[0x80].view()), "?");
  // The byte shows an arrow that ASCII lacks. It must become "?" and not go out as it is, since a
  // terminal would take a raw 1Bh for the start of an escape sequence.
  EXPECT_EQ(std::string(table[0x1B].view()), "?");
}

TEST(glyph_table, unknown_charset_falls_back_to_utf8) {
  // An unknown name raises no error: the caller gets a usable table either way.
  EXPECT_TRUE(lira::glyph_table_for_charset("NO-SUCH-CHARSET-HERE").is_utf8());
  EXPECT_TRUE(lira::glyph_table_for_charset("utf8").is_utf8());
}

// Typed bytes: an 8-bit charset reads each byte from 80h up as one character
// and maps it to the code page; every other charset keeps UTF-8.
TEST(input_charset, eight_bit_charset_maps_each_high_byte) {
  const lira::input_charset latin5 = lira::input_charset_for_charset("ISO-8859-9");
  if (latin5.is_utf8()) GTEST_SKIP() << "iconv lacks ISO-8859-9";
  // Each byte's character, through the system's converter, against the table.
  iconv_t convert = iconv_open("UTF-32LE", "ISO-8859-9");
  ASSERT_NE(convert, reinterpret_cast<iconv_t>(-1));
  for (int byte = 0x80; byte < 0x100; ++byte) {
    char in = static_cast<char>(byte);
    unsigned char out[4] = {};
    char* in_pointer = &in;
    auto* out_pointer = reinterpret_cast<char*>(out);
    std::size_t in_left = 1;
    std::size_t out_left = sizeof out;
    ASSERT_EQ(iconv(convert, &in_pointer, &in_left, &out_pointer, &out_left), 0u);
    // UTF-32LE puts the lowest byte first, so the character is put together by shifts, whatever
    // the byte order of the machine.
    auto character = static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
    // The expected value takes two steps, from the charset's byte to its character and from there
    // to the code page. D0h is "Ğ" and ends as A6h; a character the code page lacks gives -1 on
    // both sides.
    EXPECT_EQ(latin5.cp857_of(static_cast<std::uint8_t>(byte)), lira::unicode_to_cp857(character))
        << byte;
  }
  iconv_close(convert);
  EXPECT_EQ(latin5.cp857_of(0xFE), 0x9F);  // ş
  EXPECT_EQ(latin5.cp857_of(0xD0), 0xA6);  // Ğ
  EXPECT_EQ(latin5.cp857_of(0x9B), -1);    // a C1 control
}

TEST(input_charset, other_charsets_keep_utf8) {
  // Without a charset given, typed bytes are read as UTF-8, and each charset below falls back to
  // the same reading.
  EXPECT_TRUE(lira::input_charset().is_utf8());
  EXPECT_TRUE(lira::input_charset_for_charset("UTF-8").is_utf8());
  EXPECT_TRUE(lira::input_charset_for_charset("ANSI_X3.4-1968").is_utf8());  // nothing above 7Fh
  EXPECT_TRUE(lira::input_charset_for_charset("EUC-JP").is_utf8());          // multibyte
  EXPECT_TRUE(lira::input_charset_for_charset("NO-SUCH-CHARSET-HERE").is_utf8());
}

}  // namespace
}  // namespace lira_test
