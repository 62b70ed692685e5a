// Code page 857 (Turkish PC text) to Unicode and back.
#pragma once

#include <cstdint>

namespace lira {

// The character each byte shows on a PC screen. The bytes below 32 and 7Fh
// are the PC's graphic symbols (☺ ☻ ♥ ... ⌂), byte 0 a blank cell. The three
// bytes the code page leaves unassigned (D5h, E7h, F2h) show U+FFFD.
char32_t cp857_to_unicode(std::uint8_t byte);

// The code page 857 byte of a typed Unicode character, or -1 when the code
// page lacks it. ASCII maps to itself; the graphic symbols of the bytes below
// 32 are display forms only (a typed "←" must not become Esc) and give -1;
// ¶ and § give F4h and F5h.
int unicode_to_cp857(char32_t character);

// Up to 4 bytes of UTF-8; returns the length.
int encode_utf8(char32_t character, char* out);

}  // namespace lira
