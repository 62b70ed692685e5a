// The console's cells show each byte as the same code page 857 glyph as the
// terminal and the page: the table of cp857.cpp agrees with Windows' own
// code page 857 with its glyph characters (MB_USEGLYPHCHARS) for every byte,
// except where a table of Windows differs on purpose, listed here.
#include <gtest/gtest.h>
#include <windows.h>

#include "console/cp857.hpp"

namespace lira {
namespace {

// Byte 0 is a blank cell here (Windows gives U+0000, the console shows a
// blank for it too); D5h, E7h and F2h are unassigned in code page 857 and
// shown as U+FFFD here, where Windows gives private-use characters (U+F8BB
// to U+F8BD) that no console font draws.
bool differs_on_purpose(int byte) {
  return byte == 0x00 || byte == 0xD5 || byte == 0xE7 || byte == 0xF2;
}

TEST(glyphs, every_byte_shows_windows_code_page_857_glyph) {
  for (int byte = 0; byte < 256; ++byte) {
    if (differs_on_purpose(byte)) continue;
    const char narrow = static_cast<char>(byte);
    wchar_t wide = 0;
    ASSERT_EQ(MultiByteToWideChar(857, MB_USEGLYPHCHARS, &narrow, 1, &wide, 1), 1) << byte;
    EXPECT_EQ(static_cast<char32_t>(wide), cp857_to_unicode(static_cast<std::uint8_t>(byte)))
        << "byte " << byte;
  }
}

}  // namespace
}  // namespace lira
