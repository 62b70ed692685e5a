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
    {scan::F1, 32},        {scan::F1 + 1, 33},  {scan::F1 + 2, 34},    {scan::F1 + 3, 35},
    {scan::F1 + 4, 36},    {scan::F1 + 5, 37},  {scan::F1 + 6, 38},    {scan::F1 + 7, 39},
    {scan::F1 + 8, 40},    {scan::F10, 41},     {scan::F11, 42},       {scan::F12, 43},
    {scan::CTRL_LEFT, 2},  {scan::CTRL_END, 5}, {scan::CTRL_RIGHT, 6}, {scan::HOME, 11},
    {scan::CTRL_HOME, 12}, {scan::END, 14},     {scan::INS, 18},       {scan::CTRL_PGDN, 26},
    {scan::RIGHT, 28},     {scan::LEFT, 29},    {scan::UP, 30},        {scan::DOWN, 31},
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
