/*
 * Turns one console key record into at most one key event, and builds the records that stand in
 * for Ctrl-C and Ctrl-Break. key_from_record tries its cases in a fixed order and the first match
 * decides, so moving a case changes which keys are seen. The result is either an ordinary code
 * page byte or a special key found by its scan code. No state is kept between calls; a record's
 * repeat count is left to the caller.
 */
#include "console/windows/key_records.hpp"

#include "console/cp857.hpp"
#include "console/extended_keys.hpp"

namespace lira {
namespace {

constexpr std::uint8_t ESC = 0x1B;

// The special keys' virtual keys are Windows' own.
constexpr bool virtual_keys_are_windows_own() {
  using namespace virtual_key;
  return TAB == VK_TAB && CLEAR == VK_CLEAR && PRIOR == VK_PRIOR && NEXT == VK_NEXT &&
         END == VK_END && HOME == VK_HOME && LEFT == VK_LEFT && UP == VK_UP && RIGHT == VK_RIGHT &&
         DOWN == VK_DOWN && INSERT == VK_INSERT && DEL == VK_DELETE && F1 == VK_F1 && F2 == VK_F2 &&
         F3 == VK_F3 && F4 == VK_F4 && F5 == VK_F5 && F6 == VK_F6 && F7 == VK_F7 && F8 == VK_F8 &&
         F9 == VK_F9 && F10 == VK_F10 && F11 == VK_F11 && F12 == VK_F12;
}
// key_from_record compares the table's values directly with wVirtualKeyCode, so a differing value
// would lose that key.
static_assert(virtual_keys_are_windows_own(), "virtual_key:: holds <windows.h>'s VK_ values");

constexpr DWORD CTRL = LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED;
constexpr DWORD ALT = LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED;

std::uint8_t with_modifiers(const special_key_row& key, DWORD state) {
  return scan_code_with(key, {.shift = (state & SHIFT_PRESSED) != 0,
                              .ctrl = (state & CTRL) != 0,
                              .alt = (state & ALT) != 0});
}

// Scan code 0 means no such key: false comes back and key stays untouched.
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
  // The character test matters because Enter (28) also lies within 16 to 53. Alt+A has scan code
  // 30 and character 'a', so it gives 30.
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
  // Other releases make no key, or each press would count twice.
  if (!record.bKeyDown) {
    // Alt+keypad digits: the character comes with Alt's release.
    return record.wVirtualKeyCode == VK_MENU && typed != 0 && character(typed, key);
  }
  if (record.wVirtualKeyCode == VK_CANCEL) {
    key = {0, KEY_CODE_BREAK};
    return true;
  }
  // Must come before the typed character, or Shift+Tab carrying character 9 would become a plain
  // Tab. An unmodified Tab falls through and gives byte 9.
  if (record.wVirtualKeyCode == VK_TAB && (state & (CTRL | ALT | SHIFT_PRESSED)) != 0) {
    return special(with_modifiers(special_key_row_of(special_key_id::tab), state), key);
  }
  if (typed != 0) {
    // With Ctrl also down this is AltGr, and the character itself is taken.
    const bool alt_alone = (state & ALT) != 0 && (state & CTRL) == 0;
    if (alt_alone) return special(alt_scan_code(record), key);
    return character(typed, key);
  }
  if (record.wVirtualKeyCode == VK_ESCAPE) {
    key = {ESC, KEY_CODE_ORDINARY};
    return true;
  }
  // A modifier pressed alone matches no row and ends as false.
  for (const special_key_row& row : SPECIAL_KEYS) {
    if (row.virtual_key == record.wVirtualKeyCode) return special(with_modifiers(row, state), key);
  }
  return false;
}

// key_from_record turns this into byte 3 through its typed character.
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

// The character stays 0; VK_CANCEL alone makes this a break.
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
