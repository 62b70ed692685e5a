// One amount as the command line converts it: the screens' reading rule, the
// conversion and the number text without its blanks.
#include "console/command_line/amount.hpp"

#include <gtest/gtest.h>

#include <string>

namespace lira {
namespace {

struct amount_case {
  conversion direction;
  std::string amount;
  amount_outcome outcome;
  std::string text;
};

struct converted {
  amount_outcome outcome;
  std::string text;
};

// Through the editor's line made of the amount's bytes.
converted convert(std::string_view amount, conversion direction) {
  char out[AMOUNT_TEXT_ROOM];
  const amount_text result = convert_amount(amount, direction, out);
  return {result.outcome, std::string(out, result.length)};
}

// The amount as the line where it lies, its zero byte after it.
converted convert_in_place(std::string_view amount, conversion direction) {
  std::string line(amount);
  char out[AMOUNT_TEXT_ROOM];
  const amount_text result =
      convert_line(reinterpret_cast<const unsigned char*>(line.c_str()), direction, out);
  return {result.outcome, std::string(out, result.length)};
}

bool control_free(std::string_view amount) {
  for (char c : amount)
    if (static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

constexpr auto TL = conversion::tl_to_ytl;
constexpr auto YTL = conversion::ytl_to_tl;
constexpr auto OK = amount_outcome::converted;
constexpr auto NAN_ = amount_outcome::not_a_number;
constexpr auto RANGE = amount_outcome::out_of_range;
constexpr auto LARGE = amount_outcome::too_large_to_convert;

TEST(amount, converts_or_refuses_as_the_screens_read) {
  const amount_case cases[] = {
      {TL, "123456789", OK, "123.4568"},
      {YTL, "2.5", OK, "2500000"},
      {TL, "-5", OK, "-.000005"},
      {TL, "12345678000000", OK, "1.234568E+07"},
      {YTL, "1e9", OK, "1D+15"},
      // YTL is a single: 0.1 is 0.100000001490116...
      {YTL, "0.1", OK, "100000.001490116"},
      // Empty and blank lines are 0 on the screens.
      {TL, "", OK, "0"},
      {YTL, "   ", OK, "0"},
      {TL, "abc", NAN_, ""},
      // Two items where the screen asks for one.
      {TL, "1,2", NAN_, ""},
      {YTL, "1e40", RANGE, ""},
      {TL, "1e999", RANGE, ""},
      {TL, "1E45", LARGE, ""},
      // A TAB is the editor's Tab key: blanks up to the next multiple of 8,
      // so wherever a blank may stand, a TAB may.
      {TL, "\t1", OK, ".000001"},
      {YTL, "5\t", OK, "5000000"},
      {YTL, "\t", OK, "0"},
      {TL, " \t-1.5\t ", OK, "-.0000015"},
      {TL, "1\t2", OK, ".000012"},
      {TL, "5\t%", OK, ".000005"},
      {TL, "1\t,2", NAN_, ""},
      {TL, "&H\tFF", NAN_, ""},
      {YTL, "1e40\t", RANGE, ""},
      // Every other control byte is a key there, not a character of the line.
      {YTL, std::string("1\0", 2), NAN_, ""},
      {TL, "1\n", NAN_, ""},
      {TL, "\x0b1", NAN_, ""},
      {TL, "1\r", NAN_, ""},
      {TL, "\x1b[A", NAN_, ""},
  };
  for (const auto& c : cases) {
    const converted result = convert(c.amount, c.direction);
    EXPECT_EQ(result.outcome, c.outcome) << escaped_amount(c.amount);
    EXPECT_EQ(result.text, c.text) << escaped_amount(c.amount);
    // The line where it lies gives the same, wherever the editor's line is the amount.
    if (!control_free(c.amount)) continue;
    const converted in_place = convert_in_place(c.amount, c.direction);
    EXPECT_EQ(in_place.outcome, c.outcome) << escaped_amount(c.amount);
    EXPECT_EQ(in_place.text, c.text) << escaped_amount(c.amount);
  }
}

// The line editor holds at most 255 characters, a TAB's blanks counted: one
// more is refused, as is a TAB whose blanks do not fit (the editor would beep
// and hold a line other than the one given).
TEST(amount, longest_line_is_the_editors) {
  const std::string tabs(31, '\t');  // 248 blanks
  const struct {
    std::string amount;
    amount_outcome outcome;
  } cases[] = {
      {std::string(AMOUNT_MAX_LENGTH - 1, ' ') + "7", OK},
      {std::string(AMOUNT_MAX_LENGTH, ' ') + "7", NAN_},
      {tabs + "1234567", OK},
      {tabs + "12345678", NAN_},
      {std::string(247, ' ') + "\t7", OK},
      {std::string(248, ' ') + "\t", NAN_},
      {std::string(250, ' ') + "\t5", NAN_},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(convert(c.amount, YTL).outcome, c.outcome) << escaped_amount(c.amount);
  }
}

TEST(amount, messages_show_control_and_high_bytes_escaped) {
  EXPECT_EQ(escaped_amount("abc"), "abc");
  EXPECT_EQ(escaped_amount("a\x1b[1m"), "a\\x1b[1m");
  EXPECT_EQ(escaped_amount(std::string("\0\x7f\xe9", 3)), "\\x00\\x7f\\xe9");
}

}  // namespace
}  // namespace lira
