#include "console/key_event.hpp"

#include <array>

namespace lira {
namespace {

struct special_key_row {
  std::uint8_t scan_code;
  std::uint8_t key_code;
};

// The special keys with a key code of their own; the cursor and editing keys
// carry the control byte of their editing action.
constexpr std::array<special_key_row, 25> SPECIAL_KEYS = {{
    {59, 32},
    {60, 33},
    {61, 34},
    {62, 35},
    {63, 36},
    {64, 37},
    {65, 38},
    {66, 39},
    {67, 40},
    {68, 41},  // F1..F10
    {scan::F11, 42},
    {scan::F12, 43},
    {scan::CTRL_LEFT, 2},
    {scan::CTRL_END, 5},
    {scan::CTRL_RIGHT, 6},
    {scan::HOME, 11},
    {scan::CTRL_HOME, 12},
    {scan::END, 14},
    {scan::INS, 18},
    {scan::CTRL_PGDN, 26},
    {scan::RIGHT, 28},
    {scan::LEFT, 29},
    {scan::UP, 30},
    {scan::DOWN, 31},
    {scan::DEL, 127},
}};

}  // namespace

std::uint8_t special_key_code(std::uint8_t scan_code) {
  for (const special_key_row& row : SPECIAL_KEYS) {
    if (row.scan_code == scan_code) return row.key_code;
  }
  return KEY_CODE_OTHER;
}

}  // namespace lira
