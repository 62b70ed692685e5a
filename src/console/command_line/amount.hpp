// One amount of the command line: read as the conversion screens read a typed
// line, converted, and shown as their number text without its blanks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lira {

enum class conversion : std::uint8_t { tl_to_ytl, ytl_to_tl };

enum class amount_outcome : std::uint8_t {
  converted,
  not_a_number,         // the screen answers "Redo from start"
  out_of_range,         // number entry's Overflow
  too_large_to_convert  // the quotient overflows a single
};

struct amount_result {
  amount_outcome outcome = amount_outcome::not_a_number;
  std::string text;  // the result's number text when converted
};

// The longest line the screen's editor holds.
inline constexpr std::size_t AMOUNT_MAX_LENGTH = 255;

// The blanks of an amount: the space, and the TAB, whose Tab key enters
// spaces on the screens. An amount of blanks alone is empty: 0.
constexpr bool is_amount_blank(char c) {
  return c == ' ' || c == '\t';
}

// Converts the amount's bytes as given (no line end), as the screen converts
// the line they make when typed. A TL amount is a double item, a YTL amount a
// single item.
amount_result convert_amount(std::string_view amount, conversion direction);

// The amount as a message quotes it: control bytes and bytes from 7Fh up as
// \xHH, so a message stays plain ASCII.
std::string escaped_amount(std::string_view amount);

}  // namespace lira
