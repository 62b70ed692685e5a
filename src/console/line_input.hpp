// The input statement: input_begin, one delivery step per item, input_end.
// input_begin writes the prompt, reads a line with the line editor and
// converts its comma-separated items; a line that does not fit the item list
// is answered with "Redo from start" and asked again, so the caller only ever
// sees an accepted line.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "console/console.hpp"
#include "console/line_editor.hpp"
#include "console/strings.hpp"
#include "numbers/parse_number.hpp"

namespace lira {

// The item list's byte layout: a 16-bit little-endian count of the items plus
// one, a flags byte, then one type code per item.
inline constexpr std::uint8_t INPUT_NO_QUESTION_MARK = 0x01;  // flag: no "? " after the prompt
inline constexpr std::uint8_t INPUT_NO_LINE_END = 0x02;       // flag: no line end after the line
inline constexpr auto INPUT_ITEM_SINGLE = static_cast<std::uint8_t>(item_type::single_item);
inline constexpr auto INPUT_ITEM_DOUBLE = static_cast<std::uint8_t>(item_type::double_item);

// One converted value, already in its item's type (4 or 8 bytes used).
struct converted_value {
  alignas(double) unsigned char bytes[8] = {};
  std::uint8_t type = 0;
};

// A line of LINE_MAX_LENGTH bytes holds at most one comma fewer than this
// many items, so converting stops before the values run out.
constexpr std::size_t MAX_VALUES = LINE_MAX_LENGTH + 1;

struct input_statement {
  string_value prompt;
  std::uint8_t flags = 0;
  std::span<const unsigned char> types;  // the caller's item list, until input_begin returns
  std::array<converted_value, MAX_VALUES> values;
  std::size_t count = 0;  // values converted
  std::size_t next = 0;
};

// The prompt is kept until input_end (a temporary is released there).
void input_begin(string_value prompt, std::span<const unsigned char> items);
// The same with a constant text as the prompt (its bytes stay until
// input_end), whose padded bytes redirected output moves by whole blocks.
void input_begin(const print_piece& prompt, std::span<const unsigned char> items);
template <const std::string_view& TEXT>
void input_begin(constant_item<TEXT> prompt, std::span<const unsigned char> items) {
  input_begin(print_piece(prompt), items);
}
// The next converted value, which must be of the step's type; the variable is
// left alone when there is none.
void input_single(float& variable);
void input_double(double& variable);
// Drops the values not taken and ends the statement.
void input_end();

}  // namespace lira
