// Number entry, first stage: reading the typed text of one item. The scans
// only look at bytes up to the line's zero byte (which is no digit, blank,
// sign or point) and every loop consumes a byte per pass.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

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

// 10^0 to 10^19, all below 2^64, for the digit runs.
inline constexpr auto RUN_POWERS_OF_TEN = [] {
  std::array<std::uint64_t, 20> powers{};
  powers[0] = 1;
  for (std::size_t k = 1; k < powers.size(); ++k) powers[k] = powers[k - 1] * 10;
  return powers;
}();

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
// The same scan byte by byte, without the fast path for plain digits.
decimal_scan scan_decimal_general(const unsigned char* line, std::size_t position);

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

// The exponent, from the character after the significand on: a letter E or D,
// then an optional sign and the digits, saturating.
inline void scan_exponent(const unsigned char* line, std::size_t at, decimal_scan& scan) {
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
}

inline decimal_scan scan_decimal_general(const unsigned char* line, std::size_t position) {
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

  scan_exponent(line, at, scan);
  return scan;
}

// Eight bytes at a time, the first byte in the low byte of the word. The byte
// tests work on the low seven bits, where no sum carries into the next byte.
namespace swar {

inline constexpr std::uint64_t ONES = 0x0101010101010101ULL;
inline constexpr std::uint64_t HIGH = 0x8080808080808080ULL;
inline constexpr std::uint64_t LOW7 = 0x7F7F7F7F7F7F7F7FULL;

// The high bit of every byte that is a digit: 30h to 39h, tested as low
// seven bits + 50h reaching 80h and + 46h not reaching it, high bit clear.
constexpr std::uint64_t digit_bytes(std::uint64_t w) {
  std::uint64_t low = w & LOW7;
  return (low + 0x50 * ONES) & ~(low + 0x46 * ONES) & ~w & HIGH;
}

// The high bit of every byte equal to c.
constexpr std::uint64_t equal_bytes(std::uint64_t w, unsigned char c) {
  std::uint64_t y = w ^ (c * ONES);
  return ~(((y & LOW7) + LOW7) | y) & HIGH;
}

// The high bits of the bytes as one bit per byte: the product moves bit 8j
// to bit 56 + j and no two partial products share a bit, so nothing carries.
constexpr unsigned byte_flags(std::uint64_t high_bits) {
  return static_cast<unsigned>(((high_bits >> 7) * 0x0102040810204080ULL) >> 56);
}

// The value of the first k (0 to 8) bytes, all digits. Shifted to the top
// they read as an eight-digit number with leading zeros; then pairs,
// quadruples and the whole are formed by products that never carry across
// the fields they build.
constexpr std::uint64_t digits_value(std::uint64_t w, unsigned k) {
  unsigned drop = 4 * (8 - k);  // two shifts: a shift by 64 would be undefined
  std::uint64_t v = ((w & (0x0F * ONES)) << drop) << drop;
  v = v * 10 + (v >> 8);
  constexpr std::uint64_t PAIRS = 0x000000FF000000FFULL;
  return ((v & PAIRS) * 0x000F424000000064ULL + ((v >> 16) & PAIRS) * 0x0000271000000001ULL) >> 32;
}

// The eight bytes of the text `s` from offset i on, zeros from its zero byte
// (at offset `length`) on. The word is read at s + i when that stays within
// the zero byte, else as the eight bytes ending with the zero byte, shifted;
// the caller makes sure that those lie within the line.
inline std::uint64_t load(const unsigned char* s, std::size_t i, std::size_t length) {
  const unsigned char* last = s + length + 1 - 8;
  const unsigned char* p = s + std::min(i, length);
  const unsigned char* from = p < last ? p : last;
  std::uint64_t w = 0;
  std::memcpy(&w, from, 8);
  return w >> (8 * static_cast<unsigned>(p - from));
}

// The mask of the first k (0 to 8) bytes of a word, without a branch (two
// shifts: a shift by 64 would be undefined).
constexpr std::uint64_t low_bytes(unsigned k) {
  return ~((~std::uint64_t{0} << (4 * k)) << (4 * k));
}

// The number of decimal digits of v (0 for 0): the bit width times
// log10(2) (1233 / 4096) is the count or one less, and one comparison
// tells which.
inline unsigned decimal_width(std::uint64_t v) {
  auto guess = static_cast<unsigned>((std::bit_width(v) * 1233) >> 12);
  return guess + (v >= RUN_POWERS_OF_TEN[guess] ? 1 : 0);
}

}  // namespace swar

// The fast path of the decimal scan for the usual text: an optional sign,
// digits, at most one point with digits, ended by a byte that is no blank, no
// digit and no point, with at most 19 digits written. For such a text the
// byte-by-byte scan never skips a blank and never drops a digit, so its state
// follows from the a digits before the point, the b after it and the value v
// of all a + b digits (exact, below 10^19), which has S = decimal_width(v)
// significant digits and so z = a + b - S leading zeros:
// - the first significant digit in the integer part (z < a): p counts the
//   a - z digits before the point;
// - otherwise the z - a zeros after the point move p to a - z;
// - zero (S = 0): every fraction digit moved p, to -b = a - z again.
// So p = a - z = S - b in every case, S digits are significant and kept, and
// the significand is v.
// Anything else (a blank, a second point, 20 digits or more, a line too
// short for the word reads) returns false and the byte-by-byte scan decides.
// The exponent is left to the caller.
inline bool scan_plain_significand(const unsigned char* line, std::size_t position,
                                   decimal_scan& scan) {
  if constexpr (std::endian::native != std::endian::little) return false;
  // The bytes up to the zero byte, at most 63 of them counted (the words
  // read below stay within the first 25); a word read ending with the zero
  // byte must not start before the line.
  constexpr std::size_t SEARCH = 64;
  const unsigned char* s = line + position;
  const void* zero = std::memchr(s, 0, SEARCH);
  std::size_t length = zero != nullptr
                           ? static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - s)
                           : SEARCH - 1;
  if (position + length + 1 < 8) return false;

  // Bytes i to i + 23 in three words, one digit flag per byte.
  std::size_t i = s[0] == '+' || s[0] == '-' ? 1 : 0;
  std::uint64_t w[3];
  unsigned flags = 0;
  for (unsigned j = 0; j < 3; ++j) {
    w[j] = swar::load(s, i + 8 * j, length);
    flags |= swar::byte_flags(swar::digit_bytes(w[j])) << (8 * j);
  }
  auto a = static_cast<unsigned>(std::countr_one(flags));  // the window's flags end at bit 23
  // Whether a point follows, and the digits after it, without a branch.
  auto point =
      static_cast<unsigned>(s[i + a] == '.');  // a <= length - i: the zero byte is no digit
  unsigned b = static_cast<unsigned>(std::countr_one(flags >> (a + 1))) * point;
  unsigned n = a + b;
  std::size_t end = i + a + point + b;
  unsigned char c = s[end];
  if (n > SIGNIFICAND_DIGITS || is_number_blank(c) || c == '.') return false;

  // The digits without the point: below byte a the window itself, from
  // there on the window moved down one byte. Only the first n <= 19 bytes
  // are used, so the third word needs no byte 24.
  std::uint64_t v = 0;
  for (unsigned j = 0; j < 3; ++j) {
    std::uint64_t moved = (w[j] >> 8) | (j < 2 ? w[j + 1] << 56 : 0);
    std::uint64_t keep = swar::low_bytes(std::min(a - std::min(a, 8 * j), 8U));
    std::uint64_t digits = (w[j] & keep) | (moved & ~keep);
    unsigned k = std::min(n - std::min(n, 8 * j), 8U);
    v = v * RUN_POWERS_OF_TEN[k] + swar::digits_value(digits, k);
  }

  unsigned significant = swar::decimal_width(v);
  scan.digits = v;
  scan.digit_count = static_cast<int>(significant);
  scan.point = static_cast<std::int64_t>(significant) - static_cast<std::int64_t>(b);
  scan.significant = significant;
  scan.fraction_digits = b;
  scan.negative = s[0] == '-';
  scan.has_point = point != 0;
  scan.end = position + end;
  return true;
}

inline decimal_scan scan_decimal(const unsigned char* line, std::size_t position) {
  decimal_scan scan;
  if (!scan_plain_significand(line, position, scan)) return scan_decimal_general(line, position);
  scan_exponent(line, scan.end, scan);
  return scan;
}

}  // namespace lira
