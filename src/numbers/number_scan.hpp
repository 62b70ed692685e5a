// Number entry, first stage: reading the typed text of one item. The scans
// only look at bytes up to the line's zero byte (which is no digit, blank,
// sign or point) and every loop consumes a byte per pass.
#pragma once

#include <cstddef>
#include <cstdint>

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

// Sign, significand with point, exponent, from `position` on (defined below:
// it is the hot path of every item).
decimal_scan scan_decimal(const unsigned char* line, std::size_t position);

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

inline decimal_scan scan_decimal(const unsigned char* line, std::size_t position) {
  decimal_scan scan;
  std::size_t at = skip_number_blanks(line, position);
  if (line[at] == '+' || line[at] == '-') {
    scan.negative = line[at] == '-';
    at = skip_number_blanks(line, at + 1);
  }

  // The digits are taken in runs: the inner loops see only digits, and the
  // blanks between runs are skipped where a run ends, so the common case
  // pays one test per digit.
  bool any_digit = false;
  for (;;) {
    auto d = static_cast<unsigned>(line[at] - '0');
    if (d < 10) {
      any_digit = true;
      if (scan.digit_count == 0 && d == 0) {  // a leading zero before the point: no effect
        ++at;
        continue;
      }
      do {
        if (scan.digit_count < SIGNIFICAND_DIGITS) {
          scan.digits = scan.digits * 10 + d;
          ++scan.digit_count;
        }
        ++scan.point;
        d = static_cast<unsigned>(line[++at] - '0');
      } while (d < 10);
      continue;
    }
    if (!is_number_blank(line[at])) break;
    ++at;
  }
  scan.significant = static_cast<std::size_t>(scan.point);

  if (line[at] == '.') {
    scan.has_point = true;
    ++at;
    for (;;) {
      auto d = static_cast<unsigned>(line[at] - '0');
      if (d < 10) {
        any_digit = true;
        if (scan.digit_count == 0 && d == 0) {  // a leading zero after the point moves it
          --scan.point;
          ++scan.fraction_digits;
          ++at;
          continue;
        }
        std::size_t run = at;
        do {
          if (scan.digit_count < SIGNIFICAND_DIGITS) {
            scan.digits = scan.digits * 10 + d;
            ++scan.digit_count;
          }
          d = static_cast<unsigned>(line[++at] - '0');
        } while (d < 10);
        scan.significant += at - run;
        scan.fraction_digits += at - run;
        continue;
      }
      if (!is_number_blank(line[at])) break;
      ++at;
    }
    // A second point is left for the terminator, unless nothing came before it.
    if (line[at] == '.' && !any_digit) at = skip_number_blanks(line, at + 1);
  }

  unsigned char c = upper_case(line[at]);
  if (c == 'E' || c == 'D') {
    scan.has_exponent_letter = true;
    at = skip_number_blanks(line, at + 1);
    bool negative_exponent = false;
    if (line[at] == '+' || line[at] == '-') {
      negative_exponent = line[at] == '-';
      at = skip_number_blanks(line, at + 1);
    }
    std::uint32_t x = 0;
    for (auto d = static_cast<unsigned>(line[at] - '0'); d < 10;
         d = static_cast<unsigned>(line[at] - '0')) {
      x = x * 10 + d;
      if (x > EXPONENT_LIMIT) x = EXPONENT_LIMIT;
      at = skip_number_blanks(line, at + 1);
    }
    scan.exponent =
        negative_exponent ? -static_cast<std::int32_t>(x) : static_cast<std::int32_t>(x);
  }
  scan.end = at;
  return scan;
}

}  // namespace lira
