#include "console/windows/key_records.hpp"

#include "console/cp857.hpp"

namespace lira {
namespace {

constexpr std::uint8_t ESC = 0x1B;

// A special key's PC scan codes: alone, with Shift, with Ctrl, with Alt (0:
// the PC keyboard has no such combination).
struct pc_key {
  WORD virtual_key;
  std::uint8_t plain, shift, ctrl, alt;
};

constexpr pc_key SPECIAL_KEYS[] = {
    {VK_HOME, scan::HOME, scan::HOME, scan::CTRL_HOME, 151},
    {VK_UP, scan::UP, scan::UP, 141, 152},
    {VK_PRIOR, scan::PGUP, scan::PGUP, 132, 153},
    {VK_LEFT, scan::LEFT, scan::LEFT, scan::CTRL_LEFT, 155},
    {VK_CLEAR, 76, 76, 143, 0},  // keypad 5 without Num Lock
    {VK_RIGHT, scan::RIGHT, scan::RIGHT, scan::CTRL_RIGHT, 157},
    {VK_END, scan::END, scan::END, scan::CTRL_END, 159},
    {VK_DOWN, scan::DOWN, scan::DOWN, 145, 160},
    {VK_NEXT, scan::PGDN, scan::PGDN, scan::CTRL_PGDN, 161},
    {VK_INSERT, scan::INS, scan::INS, 146, 162},
    {VK_DELETE, scan::DEL, scan::DEL, 147, 163},
    {VK_F1, scan::F1, 84, 94, 104},
    {VK_F2, 60, 85, 95, 105},
    {VK_F3, 61, 86, 96, 106},
    {VK_F4, 62, 87, 97, 107},
    {VK_F5, 63, 88, 98, 108},
    {VK_F6, 64, 89, 99, 109},
    {VK_F7, 65, 90, 100, 110},
    {VK_F8, 66, 91, 101, 111},
    {VK_F9, 67, 92, 102, 112},
    {VK_F10, scan::F10, 93, 103, 113},
    {VK_F11, scan::F11, 135, 137, 139},
    {VK_F12, scan::F12, 136, 138, 140},
};
// Tab with Shift, Ctrl or Alt (alone it is the character 9).
constexpr pc_key SHIFT_TAB{VK_TAB, 9, 15, 148, 165};

constexpr DWORD CTRL = LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED;
constexpr DWORD ALT = LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED;

std::uint8_t with_modifiers(const pc_key& key, DWORD state) {
  if ((state & CTRL) != 0) return key.ctrl;
  if ((state & ALT) != 0) return key.alt;
  if ((state & SHIFT_PRESSED) != 0) return key.shift;
  return key.plain;
}

bool special(std::uint8_t scan_code, key_event& key) {
  if (scan_code == 0) return false;
  key = special_key(scan_code);
  return true;
}

// Alt with an ordinary key: the PC's scan code for it. The letters and most
// punctuation keep their key's own scan code; the digit row and a few others
// have codes of their own.
std::uint8_t alt_scan_code(const KEY_EVENT_RECORD& record) {
  const WCHAR c = record.uChar.UnicodeChar;
  if (const std::uint8_t own = alt_own_scan_code(c); own != 0) return own;
  // The main block's letter and punctuation keys, Q (16) to / (53).
  const WORD scan_code = record.wVirtualScanCode;
  if (scan_code >= 16 && scan_code <= 53 && c >= 0x20 && c < 0x7F) {
    return static_cast<std::uint8_t>(scan_code);
  }
  return 0;
}

bool character(WCHAR typed, key_event& key) {
  if (typed < 0x80) {
    key = {static_cast<std::uint8_t>(typed), KEY_CODE_ORDINARY};
    return true;
  }
  const int byte = unicode_to_cp857(typed);
  if (byte < 0) return false;
  key = {static_cast<std::uint8_t>(byte), KEY_CODE_ORDINARY};
  return true;
}

}  // namespace

bool key_from_record(const KEY_EVENT_RECORD& record, key_event& key) {
  const WCHAR typed = record.uChar.UnicodeChar;
  const DWORD state = record.dwControlKeyState;
  if (!record.bKeyDown) {
    // Alt+keypad digits: the character comes with Alt's release.
    return record.wVirtualKeyCode == VK_MENU && typed != 0 && character(typed, key);
  }
  if (record.wVirtualKeyCode == VK_CANCEL) {
    key = {0, KEY_CODE_BREAK};
    return true;
  }
  if (record.wVirtualKeyCode == VK_TAB && (state & (CTRL | ALT | SHIFT_PRESSED)) != 0) {
    return special(with_modifiers(SHIFT_TAB, state), key);
  }
  if (typed != 0) {
    const bool alt_alone = (state & ALT) != 0 && (state & CTRL) == 0;
    if (alt_alone) return special(alt_scan_code(record), key);
    return character(typed, key);
  }
  if (record.wVirtualKeyCode == VK_ESCAPE) {
    key = {ESC, KEY_CODE_ORDINARY};
    return true;
  }
  for (const pc_key& row : SPECIAL_KEYS) {
    if (row.virtual_key == record.wVirtualKeyCode) return special(with_modifiers(row, state), key);
  }
  return false;
}

KEY_EVENT_RECORD ctrl_c_record() {
  KEY_EVENT_RECORD record{};
  record.bKeyDown = TRUE;
  record.wRepeatCount = 1;
  record.wVirtualKeyCode = 'C';
  record.wVirtualScanCode = 0x2E;
  record.uChar.UnicodeChar = 3;
  record.dwControlKeyState = LEFT_CTRL_PRESSED;
  return record;
}

KEY_EVENT_RECORD ctrl_break_record() {
  KEY_EVENT_RECORD record{};
  record.bKeyDown = TRUE;
  record.wRepeatCount = 1;
  record.wVirtualKeyCode = VK_CANCEL;
  record.wVirtualScanCode = 0x46;
  record.dwControlKeyState = LEFT_CTRL_PRESSED | ENHANCED_KEY;
  return record;
}

}  // namespace lira
