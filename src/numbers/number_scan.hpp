// Number entry, first stage: reading the typed text of one item. The scans
// only look at bytes up to the line's zero byte (which is no digit, blank,
// sign or point) and every loop consumes a byte per pass.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "numbers/powers_of_ten.hpp"

namespace lira {

// Blanks before an item and before its terminator.
constexpr bool is_item_blank(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n';
}
// Blanks inside a decimal number: CR as well.
constexpr bool is_number_blank(unsigned char c) {
  return is_item_blank(c) || c == '\r';
}
constexpr unsigned char upper_case(unsigned char c) {
  return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - ('a' - 'A')) : c;
}

inline constexpr int SIGNIFICAND_DIGITS = 19;
inline constexpr std::uint32_t EXPONENT_LIMIT = 32767;

// A decimal number: magnitude digits * 10^(19 - digit_count) * 10^(point - 19 + exponent).
struct decimal_scan {
  std::uint64_t digits = 0;         // the first (at most 19) significant digits, unpadded
  int digit_count = 0;              // 0: no nonzero digit, the number is zero
  std::int64_t point = 0;           // the point position p
  std::int32_t exponent = 0;        // the written exponent X, saturated at +-32767
  std::size_t significant = 0;      // all significant digits written, dropped ones too
  std::size_t fraction_digits = 0;  // all digits written after the point
  bool negative = false;
  bool has_point = false;
  bool has_exponent_letter = false;
  std::size_t end = 0;  // the first character not taken (the blanks before it are skipped)
};

// Integer form (no point, no exponent letter) with the integer in -2^31..2^31-1.
bool fits_32_bits(const decimal_scan& scan);
// Fits 32 bits and lies in -32768..32767.
bool fits_16_bits(const decimal_scan& scan);
// No exponent letter, at most 4 digits after the point, value * 10^4 in -2^63..2^63-1.
bool fits_four_decimals(const decimal_scan& scan);

// A radix form, read from just after the "&".
struct radix_scan {
  std::uint32_t digits = 0;  // u
  bool negative = false;     // a "-" was written
  bool too_long = false;     // the digits' value exceeds 32 bits
  std::size_t end = 0;       // the first character not taken (no blanks skipped)
};

radix_scan scan_radix(const unsigned char* line, std::size_t position);

// The number that the radix form stands for; `wide` ("&" suffix) prevents the
// 16-bit reading.
std::int32_t radix_number(const radix_scan& scan, bool wide);
// The signed digits' value +-u lies in -2^31..2^31-1.
bool fits_32_bits(const radix_scan& scan);
// The number (read without an "&" suffix) lies in -32768..32767.
bool fits_16_bits(const radix_scan& scan);

// Skips the blanks of a decimal number; the character found is looked at,
// and the skipped blanks stay consumed whether or not it is taken.
inline std::size_t skip_number_blanks(const unsigned char* line, std::size_t position) {
  while (is_number_blank(line[position])) ++position;
  return position;
}

// The scan for any text: blanks between all characters, more than 19
// digits, the second point, the exponent.
decimal_scan scan_decimal_general(const unsigned char* line, std::size_t position);

// The usual item: [sign] digits with at most one point among them, at most
// 19 digits, no blank inside, and then a character that plainly ends it.
// Such an item needs none of the general scan's rules, and its value
// digits * 10^-fraction always lies within the double range.
struct plain_number {
  std::uint64_t digits = 0;    // all its digits as one integer, leading zeros included
  std::uint32_t fraction = 0;  // the digits after the point
  bool negative = false;
  bool plain = false;   // false: the item needs the general scan
  std::size_t end = 0;  // the character that ends it
};

// The characters after a run of digits that leave the item to the general
// scan: the blanks of a decimal number, a (second) point, the exponent
// letters and the suffixes.
inline constexpr auto LEAVES_PLAIN_FORM = [] {
  std::array<bool, 256> table{};
  for (std::size_t c = 0; c < 256; ++c) {
    auto u = upper_case(static_cast<unsigned char>(c));
    table[c] = is_number_blank(u) || u == '.' || u == 'E' || u == 'D';
  }
  for (char suffix : {'!', '#', '%', '&', '@'}) table[static_cast<unsigned char>(suffix)] = true;
  return table;
}();

// A run of digits added to `digits` (which wraps past 19 digits; the caller
// then drops the result): the first character after it, and that character
// minus "0". Four digits per step make one serial multiply-add of four, and
// each ending of a step is a branch of its own, which predicts better than
// one per digit; a byte is only read when the one before it is a digit, so
// never past the zero byte.
struct digit_run {
  const unsigned char* end;
  unsigned next;  // the character at `end` minus "0"
};

inline digit_run add_digit_run(const unsigned char* s, std::uint64_t& digits) {
  for (;;) {
    unsigned d0 = s[0] - 48U;
    if (d0 >= 10) return {s, d0};
    unsigned d1 = s[1] - 48U;
    if (d1 >= 10) {
      digits = digits * 10 + d0;
      return {s + 1, d1};
    }
    unsigned d2 = s[2] - 48U;
    if (d2 >= 10) {
      digits = digits * 100 + (d0 * 10 + d1);
      return {s + 2, d2};
    }
    unsigned d3 = s[3] - 48U;
    if (d3 >= 10) {
      digits = digits * 1000 + (d0 * 100 + d1 * 10 + d2);
      return {s + 3, d3};
    }
    digits = digits * 10000 + (d0 * 1000 + d1 * 100 + d2 * 10 + d3);
    s += 4;
  }
}

// digits [. digits] from `run` on: all digits, leading zeros too, go into
// one integer, which is exact when the item is plain.
inline plain_number scan_plain_digits(const unsigned char* line, const unsigned char* run,
                                      bool negative) {
  plain_number number;
  digit_run r = add_digit_run(run, number.digits);
  std::size_t points = 0;
  if (r.next == '.' - 48U) {
    const unsigned char* fraction = r.end + 1;
    r = add_digit_run(fraction, number.digits);
    number.fraction = static_cast<std::uint32_t>(r.end - fraction);
    points = 1;
  }
  number.plain = static_cast<std::size_t>(r.end - run) - points <= SIGNIFICAND_DIGITS &&
                 !LEAVES_PLAIN_FORM[*r.end];
  number.negative = negative;
  number.end = static_cast<std::size_t>(r.end - line);
  return number;
}

// [sign] digits [. digits].
inline plain_number scan_plain(const unsigned char* line, std::size_t position) {
  const unsigned char* start = line + position;
  bool negative = *start == '-';
  return scan_plain_digits(line, start + static_cast<std::size_t>(negative || *start == '+'),
                           negative);
}

// An item that starts with a digit: no sign.
inline plain_number scan_unsigned_plain(const unsigned char* line, std::size_t position) {
  return scan_plain_digits(line, line + position, false);
}

}  // namespace lira
