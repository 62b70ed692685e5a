// The special keys every front end reads: one row a key, with the PC scan
// code it gives alone and with each modifier, and the Windows virtual key of
// its key records. The terminal's sequences of each key are a column that the
// key decoder owns (KEY_SEQUENCES, terminal/sequences/key_sequences.hpp), in
// the order of these rows, and the page's on-screen keys send the bytes of
// that column (site/key_bytes.js, made from it). What the line editor does
// with a key is the key table's (key_table.hpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "console/key_event.hpp"

namespace lira {

// Windows' virtual key codes of these keys: the values of <windows.h>'s
// VK_ names, which only the Windows front end includes (it checks them).
namespace virtual_key {
inline constexpr std::uint16_t TAB = 0x09;
inline constexpr std::uint16_t CLEAR = 0x0C;  // keypad 5 without Num Lock
inline constexpr std::uint16_t PRIOR = 0x21;  // PgUp
inline constexpr std::uint16_t NEXT = 0x22;   // PgDn
inline constexpr std::uint16_t END = 0x23;
inline constexpr std::uint16_t HOME = 0x24;
inline constexpr std::uint16_t LEFT = 0x25;
inline constexpr std::uint16_t UP = 0x26;
inline constexpr std::uint16_t RIGHT = 0x27;
inline constexpr std::uint16_t DOWN = 0x28;
inline constexpr std::uint16_t INSERT = 0x2D;
inline constexpr std::uint16_t DEL = 0x2E;  // VK_DELETE
inline constexpr std::uint16_t F1 = 0x70;   // F1..F12 are 70h..7Bh
inline constexpr std::uint16_t F2 = 0x71;
inline constexpr std::uint16_t F3 = 0x72;
inline constexpr std::uint16_t F4 = 0x73;
inline constexpr std::uint16_t F5 = 0x74;
inline constexpr std::uint16_t F6 = 0x75;
inline constexpr std::uint16_t F7 = 0x76;
inline constexpr std::uint16_t F8 = 0x77;
inline constexpr std::uint16_t F9 = 0x78;
inline constexpr std::uint16_t F10 = 0x79;
inline constexpr std::uint16_t F11 = 0x7A;
inline constexpr std::uint16_t F12 = 0x7B;
}  // namespace virtual_key

// The rows, by name; the order of SPECIAL_KEYS.
enum class special_key_id : std::uint8_t {
  home,
  up,
  pgup,
  left,
  keypad_5,
  right,
  end,
  down,
  pgdn,
  ins,
  del,
  f1,
  f2,
  f3,
  f4,
  f5,
  f6,
  f7,
  f8,
  f9,
  f10,
  f11,
  f12,
  tab,
};

struct special_key_row {
  special_key_id id;
  const char* name;
  // The PC scan code alone, with Shift, with Ctrl, with Alt (scan::NONE: the
  // PC keyboard has no such key).
  std::uint8_t plain, shift, ctrl, alt;
  std::uint16_t virtual_key;
};

namespace special_key_rows {
using enum special_key_id;
inline constexpr special_key_row TABLE[] = {
    {home, "Home", scan::HOME, scan::HOME, scan::CTRL_HOME, scan::ALT_HOME, virtual_key::HOME},
    {up, "Up", scan::UP, scan::UP, scan::CTRL_UP, scan::ALT_UP, virtual_key::UP},
    {pgup, "PgUp", scan::PGUP, scan::PGUP, scan::CTRL_PGUP, scan::ALT_PGUP, virtual_key::PRIOR},
    {left, "Left", scan::LEFT, scan::LEFT, scan::CTRL_LEFT, scan::ALT_LEFT, virtual_key::LEFT},
    {keypad_5, "Keypad 5", scan::KEYPAD_5, scan::KEYPAD_5, scan::CTRL_KEYPAD_5, scan::NONE,
     virtual_key::CLEAR},
    {right, "Right", scan::RIGHT, scan::RIGHT, scan::CTRL_RIGHT, scan::ALT_RIGHT,
     virtual_key::RIGHT},
    {end, "End", scan::END, scan::END, scan::CTRL_END, scan::ALT_END, virtual_key::END},
    {down, "Down", scan::DOWN, scan::DOWN, scan::CTRL_DOWN, scan::ALT_DOWN, virtual_key::DOWN},
    {pgdn, "PgDn", scan::PGDN, scan::PGDN, scan::CTRL_PGDN, scan::ALT_PGDN, virtual_key::NEXT},
    {ins, "Ins", scan::INS, scan::INS, scan::CTRL_INS, scan::ALT_INS, virtual_key::INSERT},
    {del, "Del", scan::DEL, scan::DEL, scan::CTRL_DEL, scan::ALT_DEL, virtual_key::DEL},
    {f1, "F1", scan::F1, scan::SHIFT_F1, scan::CTRL_F1, scan::ALT_F1, virtual_key::F1},
    {f2, "F2", scan::F2, scan::SHIFT_F2, scan::CTRL_F2, scan::ALT_F2, virtual_key::F2},
    {f3, "F3", scan::F3, scan::SHIFT_F3, scan::CTRL_F3, scan::ALT_F3, virtual_key::F3},
    {f4, "F4", scan::F4, scan::SHIFT_F4, scan::CTRL_F4, scan::ALT_F4, virtual_key::F4},
    {f5, "F5", scan::F5, scan::SHIFT_F5, scan::CTRL_F5, scan::ALT_F5, virtual_key::F5},
    {f6, "F6", scan::F6, scan::SHIFT_F6, scan::CTRL_F6, scan::ALT_F6, virtual_key::F6},
    {f7, "F7", scan::F7, scan::SHIFT_F7, scan::CTRL_F7, scan::ALT_F7, virtual_key::F7},
    {f8, "F8", scan::F8, scan::SHIFT_F8, scan::CTRL_F8, scan::ALT_F8, virtual_key::F8},
    {f9, "F9", scan::F9, scan::SHIFT_F9, scan::CTRL_F9, scan::ALT_F9, virtual_key::F9},
    {f10, "F10", scan::F10, scan::SHIFT_F10, scan::CTRL_F10, scan::ALT_F10, virtual_key::F10},
    {f11, "F11", scan::F11, scan::SHIFT_F11, scan::CTRL_F11, scan::ALT_F11, virtual_key::F11},
    {f12, "F12", scan::F12, scan::SHIFT_F12, scan::CTRL_F12, scan::ALT_F12, virtual_key::F12},
    // Tab alone is the character 09h, not a special key.
    {tab, "Tab", scan::NONE, scan::SHIFT_TAB, scan::CTRL_TAB, scan::ALT_TAB, virtual_key::TAB},
};
}  // namespace special_key_rows

inline constexpr const auto& SPECIAL_KEYS = special_key_rows::TABLE;

constexpr bool rows_in_the_order_of_their_names() {
  for (std::size_t i = 0; i < std::size(SPECIAL_KEYS); ++i) {
    if (static_cast<std::size_t>(SPECIAL_KEYS[i].id) != i) return false;
  }
  return true;
}
static_assert(rows_in_the_order_of_their_names(), "SPECIAL_KEYS[id] is the row of id");

constexpr const special_key_row& special_key_row_of(special_key_id id) {
  return SPECIAL_KEYS[static_cast<std::size_t>(id)];
}

// The modifiers held with a special key. Ctrl counts before Alt, Alt before
// Shift: Ctrl+Alt+Right is Ctrl+Right, Shift+Alt+F1 is Alt+F1, as on the PC.
struct key_modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

constexpr std::uint8_t scan_code_with(const special_key_row& row, key_modifiers modifiers) {
  if (modifiers.ctrl) return row.ctrl;
  if (modifiers.alt) return row.alt;
  if (modifiers.shift) return row.shift;
  return row.plain;
}

}  // namespace lira
