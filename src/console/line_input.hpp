// The input statement: input_begin, one delivery step per item, input_end.
// input_begin writes the prompt, reads a line with the line editor and
// converts its comma-separated items; a line that does not fit the item list
// is answered with "Redo from start" and asked again, so the caller only ever
// sees an accepted line.
#pragma once

#include <cstdint>
#include <span>

#include "console/strings.hpp"
#include "numbers/parse_number.hpp"

namespace lira {

// The item list's byte layout: a 16-bit little-endian count of the items plus
// one, a flags byte, then one type code per item.
inline constexpr std::uint8_t INPUT_NO_QUESTION_MARK = 0x01;  // flag: no "? " after the prompt
inline constexpr std::uint8_t INPUT_NO_LINE_END = 0x02;       // flag: no line end after the line
inline constexpr auto INPUT_ITEM_SINGLE = static_cast<std::uint8_t>(item_type::single_item);
inline constexpr auto INPUT_ITEM_DOUBLE = static_cast<std::uint8_t>(item_type::double_item);

// The prompt is kept until input_end (a temporary is released there).
void input_begin(string_value prompt, std::span<const unsigned char> items);
// The next converted value, which must be of the step's type; the variable is
// left alone when there is none.
void input_single(float& variable);
void input_double(double& variable);
// Drops the values not taken and ends the statement.
void input_end();

}  // namespace lira
