#include "numbers/number_scan.hpp"

namespace lira {
namespace {

inline unsigned radix_digit(unsigned char c) {
  unsigned d = static_cast<unsigned>(c - '0');
  if (d < 10) return d;
  d = static_cast<unsigned>(upper_case(c) - 'A');
  return d < 6 ? d + 10 : 99;
}

}  // namespace

// In integer form every digit is one of the integer's, so with at most 19
// significant digits the integer is the unpadded significand; with more, the
// significand alone is at least 10^18 and fails the test as the integer would.
bool fits_32_bits(const decimal_scan& scan) {
  if (scan.has_point || scan.has_exponent_letter) return false;
  return scan.digits <= (scan.negative ? 0x80000000U : 0x7FFFFFFFU);
}

bool fits_16_bits(const decimal_scan& scan) {
  return fits_32_bits(scan) && scan.digits <= (scan.negative ? 32768U : 32767U);
}

// The value times 10^4 is the integer of all the digits times 10^(4 - f) for
// f digits after the point. With 20 or more significant digits it is at least
// 10^19, above 2^63.
bool fits_four_decimals(const decimal_scan& scan) {
  if (scan.has_exponent_letter || scan.fraction_digits > 4 || scan.significant > 19) return false;
  std::uint64_t scaled = scan.digits;
  for (std::size_t f = scan.fraction_digits; f < 4; ++f) {
    if (scaled > UINT64_MAX / 10) return false;
    scaled *= 10;
  }
  return scaled <= (scan.negative ? 0x8000000000000000ULL : 0x7FFFFFFFFFFFFFFFULL);
}

decimal_scan scan_decimal_general(const unsigned char* line, std::size_t position) {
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

radix_scan scan_radix(const unsigned char* line, std::size_t position) {
  radix_scan scan;
  std::size_t at = position;
  unsigned radix = 8;
  unsigned char c = upper_case(line[at]);
  if (c == 'H') {
    radix = 16;
    ++at;
  } else if (c == 'O') {
    ++at;
  }
  if (line[at] == '+' || line[at] == '-') {
    scan.negative = line[at] == '-';
    ++at;
  }
  std::uint64_t u = 0;
  for (unsigned d = radix_digit(line[at]); d < radix; d = radix_digit(line[at])) {
    u = u * radix + d;
    if (u > 0xFFFFFFFFU) {
      scan.too_long = true;
      u &= 0xFFFFFFFFU;  // keeps the accumulator bounded; the value is rejected
    }
    ++at;
  }
  scan.digits = static_cast<std::uint32_t>(u);
  scan.end = at;
  return scan;
}

std::int32_t radix_number(const radix_scan& scan, bool wide) {
  if (scan.negative) return static_cast<std::int32_t>(0U - scan.digits);  // 2^32 - u
  if (!wide && scan.digits < 65536) return static_cast<std::int16_t>(scan.digits);
  return static_cast<std::int32_t>(scan.digits);
}

bool fits_32_bits(const radix_scan& scan) {
  return !scan.too_long && scan.digits <= (scan.negative ? 0x80000000U : 0x7FFFFFFFU);
}

bool fits_16_bits(const radix_scan& scan) {
  std::int32_t number = radix_number(scan, false);
  return !scan.too_long && number >= -32768 && number <= 32767;
}

}  // namespace lira
