// A key event: a character byte and a key code byte.
#pragma once

#include <cstdint>

namespace lira {

// Key code 0: an ordinary key, character = its code page 857 byte.
// Key code 3 with character 0: Ctrl-Break.
// Any other key code: a special key; character = its PC scan code.
struct key_event {
  std::uint8_t character = 0;
  std::uint8_t code = 0;
  friend constexpr bool operator==(const key_event&, const key_event&) = default;
};

inline constexpr std::uint8_t KEY_CODE_ORDINARY = 0;
inline constexpr std::uint8_t KEY_CODE_BREAK = 3;
inline constexpr std::uint8_t KEY_CODE_OTHER = 0x80;

// PC scan codes of the special keys, alone and with Shift, Ctrl or Alt.
namespace scan {
inline constexpr std::uint8_t F1 = 59;
inline constexpr std::uint8_t F2 = 60;
inline constexpr std::uint8_t F3 = 61;
inline constexpr std::uint8_t F4 = 62;
inline constexpr std::uint8_t F5 = 63;
inline constexpr std::uint8_t F6 = 64;
inline constexpr std::uint8_t F7 = 65;
inline constexpr std::uint8_t F8 = 66;
inline constexpr std::uint8_t F9 = 67;
inline constexpr std::uint8_t F10 = 68;
inline constexpr std::uint8_t F11 = 133;
inline constexpr std::uint8_t F12 = 134;
inline constexpr std::uint8_t SHIFT_F1 = 84;
inline constexpr std::uint8_t SHIFT_F2 = 85;
inline constexpr std::uint8_t SHIFT_F3 = 86;
inline constexpr std::uint8_t SHIFT_F4 = 87;
inline constexpr std::uint8_t SHIFT_F5 = 88;
inline constexpr std::uint8_t SHIFT_F6 = 89;
inline constexpr std::uint8_t SHIFT_F7 = 90;
inline constexpr std::uint8_t SHIFT_F8 = 91;
inline constexpr std::uint8_t SHIFT_F9 = 92;
inline constexpr std::uint8_t SHIFT_F10 = 93;
inline constexpr std::uint8_t CTRL_F1 = 94;
inline constexpr std::uint8_t CTRL_F2 = 95;
inline constexpr std::uint8_t CTRL_F3 = 96;
inline constexpr std::uint8_t CTRL_F4 = 97;
inline constexpr std::uint8_t CTRL_F5 = 98;
inline constexpr std::uint8_t CTRL_F6 = 99;
inline constexpr std::uint8_t CTRL_F7 = 100;
inline constexpr std::uint8_t CTRL_F8 = 101;
inline constexpr std::uint8_t CTRL_F9 = 102;
inline constexpr std::uint8_t CTRL_F10 = 103;
inline constexpr std::uint8_t ALT_F1 = 104;
inline constexpr std::uint8_t ALT_F2 = 105;
inline constexpr std::uint8_t ALT_F3 = 106;
inline constexpr std::uint8_t ALT_F4 = 107;
inline constexpr std::uint8_t ALT_F5 = 108;
inline constexpr std::uint8_t ALT_F6 = 109;
inline constexpr std::uint8_t ALT_F7 = 110;
inline constexpr std::uint8_t ALT_F8 = 111;
inline constexpr std::uint8_t ALT_F9 = 112;
inline constexpr std::uint8_t ALT_F10 = 113;
inline constexpr std::uint8_t SHIFT_F11 = 135;
inline constexpr std::uint8_t SHIFT_F12 = 136;
inline constexpr std::uint8_t CTRL_F11 = 137;
inline constexpr std::uint8_t CTRL_F12 = 138;
inline constexpr std::uint8_t ALT_F11 = 139;
inline constexpr std::uint8_t ALT_F12 = 140;
inline constexpr std::uint8_t SHIFT_TAB = 15;
inline constexpr std::uint8_t HOME = 71;
inline constexpr std::uint8_t UP = 72;
inline constexpr std::uint8_t PGUP = 73;
inline constexpr std::uint8_t LEFT = 75;
inline constexpr std::uint8_t KEYPAD_5 = 76;
inline constexpr std::uint8_t RIGHT = 77;
inline constexpr std::uint8_t END = 79;
inline constexpr std::uint8_t DOWN = 80;
inline constexpr std::uint8_t PGDN = 81;
inline constexpr std::uint8_t INS = 82;
inline constexpr std::uint8_t DEL = 83;
inline constexpr std::uint8_t CTRL_LEFT = 115;
inline constexpr std::uint8_t CTRL_RIGHT = 116;
inline constexpr std::uint8_t CTRL_END = 117;
inline constexpr std::uint8_t CTRL_PGDN = 118;
inline constexpr std::uint8_t CTRL_HOME = 119;
inline constexpr std::uint8_t CTRL_PGUP = 132;
inline constexpr std::uint8_t CTRL_UP = 141;
inline constexpr std::uint8_t CTRL_KEYPAD_5 = 143;
inline constexpr std::uint8_t CTRL_DOWN = 145;
inline constexpr std::uint8_t CTRL_INS = 146;
inline constexpr std::uint8_t CTRL_DEL = 147;
inline constexpr std::uint8_t CTRL_TAB = 148;
inline constexpr std::uint8_t ALT_HOME = 151;
inline constexpr std::uint8_t ALT_UP = 152;
inline constexpr std::uint8_t ALT_PGUP = 153;
inline constexpr std::uint8_t ALT_LEFT = 155;
inline constexpr std::uint8_t ALT_RIGHT = 157;
inline constexpr std::uint8_t ALT_END = 159;
inline constexpr std::uint8_t ALT_DOWN = 160;
inline constexpr std::uint8_t ALT_PGDN = 161;
inline constexpr std::uint8_t ALT_INS = 162;
inline constexpr std::uint8_t ALT_DEL = 163;
inline constexpr std::uint8_t ALT_TAB = 165;
inline constexpr std::uint8_t NONE = 0;  // the PC keyboard has no such combination
}  // namespace scan

// Alt with a key of the digit row, Backspace (08h), Enter or Tab: the scan
// code the PC gives that combination, not the key's own; 0 for any other
// character (the letters and the other punctuation keep their key's own
// scan code with Alt).
constexpr std::uint8_t alt_own_scan_code(unsigned character) {
  if (character >= '1' && character <= '9') return static_cast<std::uint8_t>(120 + character - '1');
  switch (character) {
    case '0':
      return 129;
    case '-':
      return 130;
    case '=':
      return 131;
    case 0x08:
      return 14;
    case 0x0D:
      return 28;
    case 0x09:
      return scan::ALT_TAB;
    default:
      return 0;
  }
}

// The key code of a special key, looked up by scan code (128 when absent).
std::uint8_t special_key_code(std::uint8_t scan_code);

// The event of a special key with the given scan code.
inline key_event special_key(std::uint8_t scan_code) {
  return {scan_code, special_key_code(scan_code)};
}

}  // namespace lira
