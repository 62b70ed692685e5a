// The special keys' table against the PC's scan codes and Windows' virtual
// keys, written out here by hand, one line a key.
#include "console/extended_keys.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>

namespace {

using lira::key_modifiers;
using lira::special_key_row;

struct expected_row {
  const char* name;
  std::uint8_t plain, shift, ctrl, alt;  // 0: the PC keyboard has no such key
  std::uint16_t virtual_key;
};

// The PC's scan codes of each key alone, with Shift, with Ctrl and with Alt;
// the Windows virtual key (VK_HOME 24h ... VK_F12 7Bh).
constexpr expected_row EXPECTED[] = {
    {"Home", 71, 71, 119, 151, 0x24},   {"Up", 72, 72, 141, 152, 0x26},
    {"PgUp", 73, 73, 132, 153, 0x21},   {"Left", 75, 75, 115, 155, 0x25},
    {"Keypad 5", 76, 76, 143, 0, 0x0C},  // without Num Lock; VK_CLEAR
    {"Right", 77, 77, 116, 157, 0x27},  {"End", 79, 79, 117, 159, 0x23},
    {"Down", 80, 80, 145, 160, 0x28},   {"PgDn", 81, 81, 118, 161, 0x22},
    {"Ins", 82, 82, 146, 162, 0x2D},    {"Del", 83, 83, 147, 163, 0x2E},
    {"F1", 59, 84, 94, 104, 0x70},      {"F2", 60, 85, 95, 105, 0x71},
    {"F3", 61, 86, 96, 106, 0x72},      {"F4", 62, 87, 97, 107, 0x73},
    {"F5", 63, 88, 98, 108, 0x74},      {"F6", 64, 89, 99, 109, 0x75},
    {"F7", 65, 90, 100, 110, 0x76},     {"F8", 66, 91, 101, 111, 0x77},
    {"F9", 67, 92, 102, 112, 0x78},     {"F10", 68, 93, 103, 113, 0x79},
    {"F11", 133, 135, 137, 139, 0x7A},  {"F12", 134, 136, 138, 140, 0x7B},
    {"Tab", 0, 15, 148, 165, 0x09},  // alone the character 09h
};

const special_key_row* row_named(const std::string& name) {
  const special_key_row* found = nullptr;
  for (const special_key_row& row : lira::SPECIAL_KEYS) {
    if (row.name == name) {
      EXPECT_EQ(found, nullptr) << "two rows for " << name;
      found = &row;
    }
  }
  return found;
}

TEST(special_keys, every_key_gives_the_pcs_scan_codes_and_its_virtual_key) {
  EXPECT_EQ(std::size(lira::SPECIAL_KEYS), std::size(EXPECTED)) << "a row no case names";
  for (const expected_row& e : EXPECTED) {
    const special_key_row* row = row_named(e.name);
    ASSERT_NE(row, nullptr) << e.name;
    EXPECT_EQ(row->plain, e.plain) << e.name;
    EXPECT_EQ(row->shift, e.shift) << e.name;
    EXPECT_EQ(row->ctrl, e.ctrl) << e.name;
    EXPECT_EQ(row->alt, e.alt) << e.name;
    EXPECT_EQ(row->virtual_key, e.virtual_key) << e.name;
  }
}

TEST(special_keys, ctrl_counts_before_alt_and_alt_before_shift) {
  const special_key_row& f1 = lira::special_key_row_of(lira::special_key_id::f1);
  const struct {
    key_modifiers modifiers;
    std::uint8_t scan_code;
  } cases[] = {
      {{}, 59},
      {{.shift = true}, 84},
      {{.ctrl = true}, 94},
      {{.alt = true}, 104},
      {{.shift = true, .ctrl = true}, 94},
      {{.ctrl = true, .alt = true}, 94},
      {{.shift = true, .alt = true}, 104},
      {{.shift = true, .ctrl = true, .alt = true}, 94},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lira::scan_code_with(f1, c.modifiers), c.scan_code)
        << c.modifiers.shift << c.modifiers.ctrl << c.modifiers.alt;
  }
}

// The key codes the line editor reads, for the keys alone and the Ctrl
// combinations that have one.
TEST(special_keys, editing_keys_carry_their_key_codes) {
  const struct {
    const char* name;
    bool ctrl;
    std::uint8_t code;
  } cases[] = {
      {"Home", false, 11}, {"Home", true, 12},   {"End", false, 14},   {"End", true, 5},
      {"Ins", false, 18},  {"Del", false, 127},  {"Right", false, 28}, {"Right", true, 6},
      {"Left", false, 29}, {"Left", true, 2},    {"Up", false, 30},    {"Down", false, 31},
      {"PgDn", true, 26},  {"PgUp", false, 128}, {"F1", false, 32},    {"F10", false, 41},
      {"F11", false, 42},  {"F12", false, 43},   {"F1", true, 128},
  };
  for (const auto& c : cases) {
    const special_key_row* row = row_named(c.name);
    ASSERT_NE(row, nullptr) << c.name;
    const std::uint8_t scan = lira::scan_code_with(*row, {.ctrl = c.ctrl});
    EXPECT_EQ(lira::special_key(scan), (lira::key_event{scan, c.code}))
        << c.name << (c.ctrl ? " with Ctrl" : "");
  }
}

}  // namespace
