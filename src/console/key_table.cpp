/*
 * Inverts KEY_TABLE at compile time so that finding a key's row costs one array read instead of a
 * search. index_rows builds ROWS, whose entries are row numbers, and a static assertion has
 * one_row_a_key check that the table can be inverted without clashes. At run time special_key_code
 * goes from a scan code to a key code, and key_row_of goes from a key event to its row.
 */
#include "console/key_table.hpp"

#include <cstddef>
#include <iterator>

namespace lira {
namespace {

constexpr std::uint8_t NO_ROW = 0xFF;
constexpr std::size_t CONTROL_CHARACTERS = 0x20;
// At most 254 rows gives 253 as the highest index, so no real row can be mistaken for NO_ROW.
static_assert(std::size(KEY_TABLE) < NO_ROW, "a row's index fits a byte");

// The table's rows by typed control character, by special key code and by
// scan code.
struct row_index {
  std::uint8_t typed[CONTROL_CHARACTERS];
  std::uint8_t special[256];
  std::uint8_t scan[256];
};

constexpr row_index index_rows() {
  row_index index{};
  // Zero is a valid index (the first row), so value initialisation alone would make unnamed keys
  // look like row 0.
  for (auto& at : index.typed) at = NO_ROW;
  for (auto& at : index.special) at = NO_ROW;
  for (auto& at : index.scan) at = NO_ROW;
  for (std::size_t i = 0; i < std::size(KEY_TABLE); ++i) {
    const key_row& row = KEY_TABLE[i];
    const auto at = static_cast<std::uint8_t>(i);
    if ((row.kinds & TYPED) != 0) index.typed[row.editing_code] = at;
    if ((row.kinds & SPECIAL) != 0) index.special[row.editing_code] = at;
    if (row.scan_code != scan::NONE) index.scan[row.scan_code] = at;
  }
  return index;
}

constexpr row_index ROWS = index_rows();

// Every control character typed has its row, and no key has two.
constexpr bool one_row_a_key() {
  std::size_t typed[CONTROL_CHARACTERS] = {};
  std::size_t special[256] = {};
  std::size_t scanned[256] = {};
  for (const key_row& row : KEY_TABLE) {
    if ((row.kinds & TYPED) != 0) {
      // This test must come before the count, which would otherwise index past typed.
      if (row.editing_code >= CONTROL_CHARACTERS) return false;
      ++typed[row.editing_code];
    }
    if ((row.kinds & SPECIAL) != 0) ++special[row.editing_code];
    if (row.scan_code != scan::NONE) ++scanned[row.scan_code];
    // key_row_of looks special keys up by key code only, so a row with a scan code must be
    // reachable that way too.
    if (row.scan_code != scan::NONE && (row.kinds & SPECIAL) == 0) return false;
  }
  for (std::size_t count : typed)
    if (count != 1) return false;
  for (std::size_t count : special)
    if (count > 1) return false;
  for (std::size_t count : scanned)
    if (count > 1) return false;
  return true;
}
static_assert(one_row_a_key(), "one row a key, and one for every control character typed");

}  // namespace

std::uint8_t special_key_code(std::uint8_t scan_code) {
  const std::uint8_t at = ROWS.scan[scan_code];
  return at == NO_ROW ? KEY_CODE_OTHER : KEY_TABLE[at].editing_code;
}

// The same number can name two keys: 1Ah typed finds Ctrl-Z, while key code 1Ah finds Ctrl-PgDn.
// Ordinary characters from 20h up have no row and give REFUSED_KEY, so callers handle them first.
const key_row& key_row_of(key_event key) {
  const std::uint8_t at =
      key.code == KEY_CODE_ORDINARY
          ? (key.character < CONTROL_CHARACTERS ? ROWS.typed[key.character] : NO_ROW)
          : ROWS.special[key.code];
  return at == NO_ROW ? REFUSED_KEY : KEY_TABLE[at];
}

}  // namespace lira
