// The terminal's column of the special keys' table (extended_keys.hpp): the
// sequences each key sends, in the order of its rows. The first of a row is
// the one xterm sends for the key alone, and so the page's keyboard and its
// on-screen keys (site/key_bytes.js, made from this column by
// tools/key_bytes_js.cpp). A sequence ending in A..Z, ~ or the rxvt
// finals also comes with an xterm modifier parameter (key_decoder.hpp).
#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

#include "console/extended_keys.hpp"

namespace lira {

// Modifier bits of the xterm parameter (parameter - 1).
namespace xterm_modifier {
inline constexpr unsigned SHIFT = 1;
inline constexpr unsigned ALT = 2;
inline constexpr unsigned CTRL = 4;
inline constexpr unsigned META = 8;
}  // namespace xterm_modifier

struct key_sequence {
  std::string_view bytes;          // ESC first; empty: no further sequence
  unsigned implied_modifiers = 0;  // what the sequence itself says (rxvt, F13..F20)
};

inline constexpr std::size_t MOST_SEQUENCES_OF_A_KEY = 5;

struct key_sequences_row {
  special_key_id id;
  key_sequence sequences[MOST_SEQUENCES_OF_A_KEY];
};

namespace key_sequence_rows {
using enum special_key_id;
using namespace xterm_modifier;
inline constexpr key_sequences_row TABLE[] = {
    {home, {{"\x1b[H"}, {"\x1bOH"}, {"\x1b[1~"}, {"\x1b[7~"}}},
    {up, {{"\x1b[A"}, {"\x1bOA"}, {"\x1b[a", SHIFT}, {"\x1bOa", CTRL}}},
    {pgup, {{"\x1b[5~"}}},
    {left, {{"\x1b[D"}, {"\x1bOD"}, {"\x1b[d", SHIFT}, {"\x1bOd", CTRL}}},
    {keypad_5, {{"\x1b[E"}, {"\x1bOE"}, {"\x1b[G"}}},
    {right, {{"\x1b[C"}, {"\x1bOC"}, {"\x1b[c", SHIFT}, {"\x1bOc", CTRL}}},
    {end, {{"\x1b[F"}, {"\x1bOF"}, {"\x1b[4~"}, {"\x1b[8~"}}},
    {down, {{"\x1b[B"}, {"\x1bOB"}, {"\x1b[b", SHIFT}, {"\x1bOb", CTRL}}},
    {pgdn, {{"\x1b[6~"}}},
    {ins, {{"\x1b[2~"}}},
    {del, {{"\x1b[3~"}}},
    {f1, {{"\x1bOP"}, {"\x1b[P"}, {"\x1b[11~"}, {"\x1b[[A"}}},
    {f2, {{"\x1bOQ"}, {"\x1b[Q"}, {"\x1b[12~"}, {"\x1b[[B"}}},
    // The Linux console's and VT220's F13..F20 are Shift+F3..F10.
    {f3, {{"\x1bOR"}, {"\x1b[R"}, {"\x1b[13~"}, {"\x1b[[C"}, {"\x1b[25~", SHIFT}}},
    {f4, {{"\x1bOS"}, {"\x1b[S"}, {"\x1b[14~"}, {"\x1b[[D"}, {"\x1b[26~", SHIFT}}},
    {f5, {{"\x1b[15~"}, {"\x1b[[E"}, {"\x1b[28~", SHIFT}}},
    {f6, {{"\x1b[17~"}, {"\x1b[29~", SHIFT}}},
    {f7, {{"\x1b[18~"}, {"\x1b[31~", SHIFT}}},
    {f8, {{"\x1b[19~"}, {"\x1b[32~", SHIFT}}},
    {f9, {{"\x1b[20~"}, {"\x1b[33~", SHIFT}}},
    {f10, {{"\x1b[21~"}, {"\x1b[34~", SHIFT}}},
    {f11, {{"\x1b[23~"}}},
    {f12, {{"\x1b[24~"}}},
    {tab, {{"\x1b[Z", SHIFT}}},
};
}  // namespace key_sequence_rows

inline constexpr const auto& KEY_SEQUENCES = key_sequence_rows::TABLE;

// One row a special key, in the table's order; every sequence is one key's.
constexpr bool one_row_a_key_and_one_key_a_sequence() {
  if (std::size(KEY_SEQUENCES) != std::size(SPECIAL_KEYS)) return false;
  for (std::size_t i = 0; i < std::size(KEY_SEQUENCES); ++i) {
    if (KEY_SEQUENCES[i].id != SPECIAL_KEYS[i].id) return false;
    for (const key_sequence& s : KEY_SEQUENCES[i].sequences) {
      if (s.bytes.empty()) continue;
      if (s.bytes.size() < 3 || s.bytes[0] != '\x1b') return false;
      std::size_t found = 0;
      for (const key_sequences_row& row : KEY_SEQUENCES) {
        for (const key_sequence& other : row.sequences) found += other.bytes == s.bytes ? 1 : 0;
      }
      if (found != 1) return false;
    }
    if (KEY_SEQUENCES[i].sequences[0].bytes.empty()) return false;
  }
  return true;
}
static_assert(one_row_a_key_and_one_key_a_sequence(),
              "each special key's row has its sequences, and no sequence is two keys'");

constexpr const key_sequences_row& key_sequences_of(special_key_id id) {
  return KEY_SEQUENCES[static_cast<std::size_t>(id)];
}

}  // namespace lira
