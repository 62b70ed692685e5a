// One amount of the command line: read as the conversion screens read a typed
// line, converted, and shown as their number text without its blanks.
#pragma once

#include <cstddef>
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

// What converting an amount gave: its result's number text, when converted,
// was written where the caller said, `length` bytes.
struct amount_text {
  amount_outcome outcome = amount_outcome::not_a_number;
  std::uint8_t length = 0;
};

// The room a result's text needs: the number text (at most 22 characters,
// less its sign blank) and a line feed after it, and a little more, so that
// the text is copied in one fixed-size move.
inline constexpr std::size_t AMOUNT_TEXT_ROOM = 24;

// The longest line the screen's editor holds.
inline constexpr std::size_t AMOUNT_MAX_LENGTH = 255;

// The blanks of an amount: the space, and the TAB, whose Tab key enters
// spaces on the screens. An amount of blanks alone is empty: 0.
constexpr bool is_amount_blank(char c) {
  return c == ' ' || c == '\t';
}

// Converts the amount's bytes as given (no line end), as the screen converts
// the line they make when typed. A TL amount is a double item, a YTL amount a
// single item. The result's text goes to `out`, AMOUNT_TEXT_ROOM bytes.
amount_text convert_amount(std::string_view amount, conversion direction, char* out);

// The same for an amount that is already the line the editor would hold,
// where it lies: `line` is at most AMOUNT_MAX_LENGTH bytes, none of them a
// control byte (so no TAB either), followed by a zero byte.
amount_text convert_line(const unsigned char* line, conversion direction, char* out);

// The amount as a message quotes it: control bytes and bytes from 7Fh up as
// \xHH, so a message stays plain ASCII.
std::string escaped_amount(std::string_view amount);

}  // namespace lira
