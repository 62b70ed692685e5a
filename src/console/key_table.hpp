// The one key table: every key the line editor acts on, one row a key, from
// the key event the keyboard gives to what the editor does with it. A
// special key (one a terminal sends as a sequence) is found by the key code
// its event carries, which special_key_code gives for its scan code; a typed
// control character (00h to 1Fh) by its byte. A key that no row names is
// refused. What a special key is on each front end (its scan codes with each
// modifier, its sequences, its Windows virtual key) is its row of the special
// keys' table (extended_keys.hpp); the scan codes are the names of
// key_event.hpp.
#pragma once

#include <cstdint>

#include "console/key_event.hpp"

namespace lira {

enum class edit_action : std::uint8_t {
  enter_character,  // the typed control character goes into the line as it is
  nothing,          // no change to the line (a beep when the row says so)
  word_left,
  word_right,
  home,
  end,
  left,
  right,  // at the end of the line it enters a blank
  backspace,
  delete_under,
  erase_to_end,
  erase_line,
  tab,
  toggle_insert,
  toggle_key_row,
  finish,     // Enter: the line is done
  break_run,  // Ctrl-C, Ctrl-Break: the break ending
};

// How the row's key comes.
enum key_kind : std::uint8_t {
  TYPED = 1,    // typing the control character `editing_code`
  SPECIAL = 2,  // a special key whose key code is `editing_code`
};

struct key_row {
  const char* name;
  // The special key's PC scan code (scan::NONE: no such key; Ctrl-Break's
  // event carries its key code alone).
  std::uint8_t scan_code;
  // The special key's key code, and the control character that does the same.
  std::uint8_t editing_code;
  std::uint8_t kinds;  // key_kind bits
  edit_action action;
  bool ends_insert;  // the line goes on in overwrite mode
  bool beeps;        // the key is refused
};

namespace key_rows {
using enum edit_action;
constexpr std::uint8_t BOTH = TYPED | SPECIAL;
inline constexpr key_row TABLE[] = {
    {"00h typed", scan::NONE, 0x00, TYPED, nothing, false, true},
    {"Ctrl-A", scan::NONE, 0x01, TYPED, enter_character, false, false},
    {"Ctrl-Left, Ctrl-B", scan::CTRL_LEFT, 0x02, BOTH, word_left, true, false},
    {"Ctrl-C, Ctrl-Break", scan::NONE, KEY_CODE_BREAK, BOTH, break_run, true, false},
    {"Ctrl-D", scan::NONE, 0x04, TYPED, enter_character, false, false},
    {"Ctrl-End, Ctrl-E", scan::CTRL_END, 0x05, BOTH, erase_to_end, true, false},
    {"Ctrl-Right, Ctrl-F", scan::CTRL_RIGHT, 0x06, BOTH, word_right, true, false},
    {"Ctrl-G", scan::NONE, 0x07, TYPED, nothing, false, true},
    {"Backspace", scan::NONE, 0x08, TYPED, backspace, false, false},
    {"Tab", scan::NONE, 0x09, TYPED, tab, false, false},
    {"Ctrl-J", scan::NONE, 0x0A, TYPED, nothing, true, false},
    {"Home, Ctrl-K", scan::HOME, 0x0B, BOTH, home, true, false},
    {"Ctrl-Home, Ctrl-L", scan::CTRL_HOME, 0x0C, BOTH, nothing, false, true},
    {"Enter", scan::NONE, 0x0D, TYPED, finish, true, false},
    {"End, Ctrl-N", scan::END, 0x0E, BOTH, end, true, false},
    {"Ctrl-O", scan::NONE, 0x0F, TYPED, enter_character, false, false},
    {"Ctrl-P", scan::NONE, 0x10, TYPED, enter_character, false, false},
    {"Ctrl-Q", scan::NONE, 0x11, TYPED, enter_character, false, false},
    {"Ins, Ctrl-R", scan::INS, 0x12, BOTH, toggle_insert, false, false},
    {"Ctrl-S", scan::NONE, 0x13, TYPED, enter_character, false, false},
    {"Ctrl-T", scan::NONE, 0x14, TYPED, toggle_key_row, false, false},
    {"Ctrl-U", scan::NONE, 0x15, TYPED, erase_line, true, false},
    {"Ctrl-V", scan::NONE, 0x16, TYPED, enter_character, false, false},
    {"Ctrl-W", scan::NONE, 0x17, TYPED, enter_character, false, false},
    {"Ctrl-X", scan::NONE, 0x18, TYPED, enter_character, false, false},
    {"Ctrl-Y", scan::NONE, 0x19, TYPED, enter_character, false, false},
    {"Ctrl-Z", scan::NONE, 0x1A, TYPED, enter_character, false, false},
    {"Ctrl-PgDn", scan::CTRL_PGDN, 0x1A, SPECIAL, nothing, false, true},
    {"Esc", scan::NONE, 0x1B, TYPED, erase_line, true, false},
    {"Right, Ctrl-\\", scan::RIGHT, 0x1C, BOTH, right, true, false},
    {"Left, Ctrl-]", scan::LEFT, 0x1D, BOTH, left, true, false},
    {"Up, Ctrl-^", scan::UP, 0x1E, BOTH, nothing, false, true},
    {"Down, Ctrl-_", scan::DOWN, 0x1F, BOTH, nothing, false, true},
    {"F1", scan::F1, 0x20, SPECIAL, nothing, false, false},
    {"F2", scan::F2, 0x21, SPECIAL, nothing, false, false},
    {"F3", scan::F3, 0x22, SPECIAL, nothing, false, false},
    {"F4", scan::F4, 0x23, SPECIAL, nothing, false, false},
    {"F5", scan::F5, 0x24, SPECIAL, nothing, false, false},
    {"F6", scan::F6, 0x25, SPECIAL, nothing, false, false},
    {"F7", scan::F7, 0x26, SPECIAL, nothing, false, false},
    {"F8", scan::F8, 0x27, SPECIAL, nothing, false, false},
    {"F9", scan::F9, 0x28, SPECIAL, nothing, false, false},
    {"F10", scan::F10, 0x29, SPECIAL, nothing, false, false},
    {"F11", scan::F11, 0x2A, SPECIAL, nothing, false, false},
    {"F12", scan::F12, 0x2B, SPECIAL, nothing, false, false},
    {"Del", scan::DEL, 0x7F, SPECIAL, delete_under, false, false},
};
}  // namespace key_rows

inline constexpr const auto& KEY_TABLE = key_rows::TABLE;
// What a special key that no row names does: it is refused.
inline constexpr key_row REFUSED_KEY = {"any other special key",
                                        scan::NONE,
                                        KEY_CODE_OTHER,
                                        SPECIAL,
                                        edit_action::nothing,
                                        false,
                                        true};

// The row of a key that is not an ordinary character: a typed control
// character or a special key (REFUSED_KEY when none names it).
const key_row& key_row_of(key_event key);

}  // namespace lira
