// The console's key records as key events: every row of the PC keyboard's
// special keys with each modifier, the characters, Alt, and the records the
// control handler writes back for Ctrl-C and Ctrl-Break.
#include "console/windows/key_records.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace lira {
namespace {

// Builds a key press with repeat count 1. With the defaults it has no modifier and scan code 0, so
// rows that give no scan code show that the virtual key and the character are enough.
KEY_EVENT_RECORD record(WORD virtual_key, WCHAR typed, DWORD state = 0, WORD scan_code = 0) {
  KEY_EVENT_RECORD r{};
  r.bKeyDown = TRUE;
  r.wRepeatCount = 1;
  r.wVirtualKeyCode = virtual_key;
  r.wVirtualScanCode = scan_code;
  r.uChar.UnicodeChar = typed;
  r.dwControlKeyState = state;
  return r;
}

// The key starts as 0xEE in both halves, a pair that no row expects, so a record that fills in
// nothing shows up as a mismatch too. The failed EXPECT_TRUE does not stop the caller's
// comparison.
key_event key_of(const KEY_EVENT_RECORD& r) {
  key_event key{0xEE, 0xEE};
  EXPECT_TRUE(key_from_record(r, key)) << "virtual key " << r.wVirtualKeyCode;
  return key;
}

// One special key with the number expected for each modifier state, to be passed through
// special_key; F1, for example, is 59 alone, 84 with Shift, 94 with Ctrl and 104 with Alt.
struct special_row {
  WORD virtual_key;
  std::uint8_t plain, shift, ctrl, alt;
};

// The PC's scan codes of each special key alone, with Shift, Ctrl and Alt
// (0: the PC keyboard has no such key, the record makes none).
constexpr special_row SPECIAL[] = {
    {VK_HOME, 71, 71, 119, 151},   {VK_UP, 72, 72, 141, 152},     {VK_PRIOR, 73, 73, 132, 153},
    {VK_LEFT, 75, 75, 115, 155},   {VK_CLEAR, 76, 76, 143, 0},    {VK_RIGHT, 77, 77, 116, 157},
    {VK_END, 79, 79, 117, 159},    {VK_DOWN, 80, 80, 145, 160},   {VK_NEXT, 81, 81, 118, 161},
    {VK_INSERT, 82, 82, 146, 162}, {VK_DELETE, 83, 83, 147, 163}, {VK_F1, 59, 84, 94, 104},
    {VK_F2, 60, 85, 95, 105},      {VK_F3, 61, 86, 96, 106},      {VK_F4, 62, 87, 97, 107},
    {VK_F5, 63, 88, 98, 108},      {VK_F6, 64, 89, 99, 109},      {VK_F7, 65, 90, 100, 110},
    {VK_F8, 66, 91, 101, 111},     {VK_F9, 67, 92, 102, 112},     {VK_F10, 68, 93, 103, 113},
    {VK_F11, 133, 135, 137, 139},  {VK_F12, 134, 136, 138, 140},
};

// The scan code of the special key a record makes; 0 when it makes no key.
std::uint8_t scan_code_of(const KEY_EVENT_RECORD& r) {
  key_event key{0xEE, 0xEE};
  if (!key_from_record(r, key)) return 0;
  EXPECT_EQ(key, special_key(key.character)) << "virtual key " << r.wVirtualKeyCode;
  return key.character;
}

TEST(key_records, special_keys_with_each_modifier) {
  for (const special_row& row : SPECIAL) {
    const WORD vk = row.virtual_key;
    EXPECT_EQ(scan_code_of(record(vk, 0)), row.plain) << vk;
    EXPECT_EQ(scan_code_of(record(vk, 0, SHIFT_PRESSED)), row.shift) << vk;
    EXPECT_EQ(scan_code_of(record(vk, 0, LEFT_CTRL_PRESSED)), row.ctrl) << vk;
    EXPECT_EQ(scan_code_of(record(vk, 0, RIGHT_CTRL_PRESSED)), row.ctrl) << vk;
    EXPECT_EQ(scan_code_of(record(vk, 0, LEFT_ALT_PRESSED)), row.alt) << vk;
    EXPECT_EQ(scan_code_of(record(vk, 0, RIGHT_ALT_PRESSED)), row.alt) << vk;
    // Ctrl counts before Alt, Alt before Shift.
    EXPECT_EQ(scan_code_of(record(vk, 0, LEFT_CTRL_PRESSED | LEFT_ALT_PRESSED)), row.ctrl) << vk;
    EXPECT_EQ(scan_code_of(record(vk, 0, SHIFT_PRESSED | LEFT_ALT_PRESSED)), row.alt) << vk;
    EXPECT_EQ(scan_code_of(record(vk, 0, SHIFT_PRESSED | LEFT_CTRL_PRESSED)), row.ctrl) << vk;
  }
}

TEST(key_records, tab_with_a_modifier_is_a_special_key) {
  EXPECT_EQ(key_of(record(VK_TAB, L'\t', SHIFT_PRESSED, 15)), special_key(15));
  EXPECT_EQ(key_of(record(VK_TAB, 0, LEFT_CTRL_PRESSED, 15)), special_key(148));
  EXPECT_EQ(key_of(record(VK_TAB, 0, LEFT_ALT_PRESSED, 15)), special_key(165));
  EXPECT_EQ(key_of(record(VK_TAB, L'\t', 0, 15)), (key_event{9, 0}));
  key_event key;
  EXPECT_FALSE(key_from_record(record(VK_TAB, 0, 0, 15), key));
}

// F1 to F10 have consecutive virtual keys and consecutive codes, 59 to 68. F11 jumps to 133, so
// the loop stops at ten and SPECIAL covers the other two.
TEST(key_records, every_function_key_in_order) {
  for (WORD n = 0; n < 10; ++n) {
    EXPECT_EQ(key_of(record(static_cast<WORD>(VK_F1 + n), 0)),
              special_key(static_cast<std::uint8_t>(59 + n)));
  }
}

// The pairs are written out instead of built with special_key, so that the second half, the
// editing code, is checked against fixed numbers.
TEST(key_records, editing_keys_carry_their_editing_codes) {
  // The line editor reads the key code: Home 11, End 14, Ins 18, Del 127,
  // Right 28, Left 29, Ctrl-Left 2, Ctrl-Right 6, Ctrl-End 5.
  EXPECT_EQ(key_of(record(VK_HOME, 0)), (key_event{71, 11}));
  EXPECT_EQ(key_of(record(VK_END, 0)), (key_event{79, 14}));
  EXPECT_EQ(key_of(record(VK_INSERT, 0)), (key_event{82, 18}));
  EXPECT_EQ(key_of(record(VK_DELETE, 0)), (key_event{83, 127}));
  EXPECT_EQ(key_of(record(VK_RIGHT, 0)), (key_event{77, 28}));
  EXPECT_EQ(key_of(record(VK_LEFT, 0)), (key_event{75, 29}));
  // Ctrl changes both halves: Left goes from 75 and 29 to 115 and 2.
  EXPECT_EQ(key_of(record(VK_LEFT, 0, LEFT_CTRL_PRESSED)), (key_event{115, 2}));
  EXPECT_EQ(key_of(record(VK_RIGHT, 0, LEFT_CTRL_PRESSED)), (key_event{116, 6}));
  EXPECT_EQ(key_of(record(VK_END, 0, LEFT_CTRL_PRESSED)), (key_event{117, 5}));
  // Without the enhanced flag (the keypad, or wine) the same.
  EXPECT_EQ(key_of(record(VK_HOME, 0, ENHANCED_KEY)), (key_event{71, 11}));
  // VK_CLEAR is the keypad's 5 without Num Lock; its code 76 lies between Left's 75 and Right's
  // 77.
  EXPECT_EQ(key_of(record(VK_CLEAR, 0)), special_key(76));
}

// One typed character: the UTF-16 unit and control key state that go into the record, and the
// single byte that must come out.
struct character_row {
  WORD virtual_key;
  WCHAR typed;
  DWORD state;
  std::uint8_t byte;
};

// Typed characters as their code page 857 bytes, the controls as they are.
constexpr character_row CHARACTERS[] = {
    {'5', L'5', 0, '5'},
    {'A', L'a', 0, 'a'},
    {'A', L'A', SHIFT_PRESSED, 'A'},
    {VK_DECIMAL, L'.', NUMLOCK_ON, '.'},
    {VK_RETURN, L'\r', 0, 13},
    {VK_RETURN, L'\n', LEFT_CTRL_PRESSED, 10},
    {VK_BACK, L'\b', 0, 8},
    {VK_TAB, L'\t', 0, 9},
    {VK_ESCAPE, 0x1B, 0, 0x1B},
    {VK_ESCAPE, 0, 0, 0x1B},  // wine: Esc has no character
    {'C', 3, LEFT_CTRL_PRESSED, 3},
    {'K', 11, LEFT_CTRL_PRESSED, 11},
    {'I', 0x0130, SHIFT_PRESSED, 0x98},                       // İ
    {0xBA, 0x015F, 0, 0x9F},                                  // ş
    {'G', 0x011F, 0, 0xA7},                                   // ğ
    {'C', 0x00C7, SHIFT_PRESSED, 0x80},                       // Ç
    {'Q', L'@', LEFT_CTRL_PRESSED | RIGHT_ALT_PRESSED, '@'},  // AltGr types
};

// The second half must be 0, which tells a character from a special key: Ctrl-K gives 11 and 0,
// while Home gives 71 and 11.
TEST(key_records, characters_become_code_page_857_bytes) {
  for (const character_row& row : CHARACTERS) {
    EXPECT_EQ(key_of(record(row.virtual_key, row.typed, row.state)), (key_event{row.byte, 0}))
        << "character " << static_cast<unsigned>(row.typed);
  }
}

// With Alt the scan code decides and the typed character is dropped. Letters, Backspace and Enter
// keep their scan code, but the digit row moves up by 118, so that 1 goes from 2 to 120 and 0 from
// 11 to 129.
TEST(key_records, alt_with_a_key_is_its_pc_scan_code) {
  EXPECT_EQ(key_of(record('Q', L'q', LEFT_ALT_PRESSED, 16)), special_key(16));
  EXPECT_EQ(key_of(record('M', L'm', LEFT_ALT_PRESSED, 50)), special_key(50));
  EXPECT_EQ(key_of(record('1', L'1', LEFT_ALT_PRESSED, 2)), special_key(120));
  EXPECT_EQ(key_of(record('9', L'9', LEFT_ALT_PRESSED, 10)), special_key(128));
  EXPECT_EQ(key_of(record('0', L'0', LEFT_ALT_PRESSED, 11)), special_key(129));
  EXPECT_EQ(key_of(record(VK_BACK, L'\b', LEFT_ALT_PRESSED, 14)), special_key(14));
  EXPECT_EQ(key_of(record(VK_RETURN, L'\r', LEFT_ALT_PRESSED, 28)), special_key(28));
  // Shift-Tab takes the same form without Alt: it carries a tab character, yet gives special key
  // 15 where plain Tab gives byte 9.
  EXPECT_EQ(key_of(record(VK_TAB, L'\t', SHIFT_PRESSED, 15)), special_key(15));
}

TEST(key_records, releases_modifiers_and_unknown_keys_make_none) {
  key_event key;
  // Apart from the key-down flag this is an ordinary typed a, so the flag alone must reject it.
  KEY_EVENT_RECORD up = record('A', L'a');
  up.bKeyDown = FALSE;
  EXPECT_FALSE(key_from_record(up, key));
  for (int modifier : {VK_SHIFT, VK_CONTROL, VK_MENU, VK_CAPITAL, VK_NUMLOCK, VK_LWIN}) {
    EXPECT_FALSE(key_from_record(record(static_cast<WORD>(modifier), 0), key)) << modifier;
  }
  EXPECT_FALSE(key_from_record(record(0, 0), key));  // wine's Home and End from ESC [1~ / [4~
  EXPECT_FALSE(key_from_record(record('X', 0x20AC), key));  // € is not in code page 857
  // The x has a byte in code page 857, but with Alt held a scan code without a key of its own
  // gives nothing; it does not fall back to the character.
  EXPECT_FALSE(key_from_record(record('X', L'x', LEFT_ALT_PRESSED, 0x60), key));
}

// Windows delivers a character composed with Alt and the keypad digits on the release of Alt, so a
// release that carries a character must not be dropped like the others.
TEST(key_records, alt_keypad_character_comes_with_alt_released) {
  KEY_EVENT_RECORD released = record(VK_MENU, 0x00E7);  // ç
  released.bKeyDown = FALSE;
  key_event key;
  ASSERT_TRUE(key_from_record(released, key));
  EXPECT_EQ(key, (key_event{0x87, 0}));
}

// Ctrl-C must equal the typed Ctrl-C of CHARACTERS, byte 3 with code 0. Break has byte 0 and is
// known only by its key code.
TEST(key_records, the_control_handlers_records_are_ctrl_c_and_ctrl_break) {
  EXPECT_EQ(key_of(ctrl_c_record()), (key_event{3, 0}));
  EXPECT_EQ(key_of(ctrl_break_record()), (key_event{0, KEY_CODE_BREAK}));
}

}  // namespace
}  // namespace lira
