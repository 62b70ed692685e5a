// Number display: the number text of a single or a double.
#pragma once

#include <bit>
#include <cstdint>

namespace lira {

enum class number_kind : std::uint8_t { single_precision, double_precision };

// At most 22 characters of number text, plus room for the item's blank.
struct number_text_buffer {
  unsigned char bytes[23];
  std::uint8_t length;
};

// The sign character (blank or "-") followed by the number, without the
// trailing blank. A single is passed widened to a double (exact).
number_text_buffer number_text(double value, number_kind kind);
// The same digits by the general rounding chain alone, without the short
// ways (the integers' own digits, the direct digits), through the same
// layout: the tests and the fuzz target hold the two to each other.
number_text_buffer number_text_general(double value, number_kind kind);

// The exact double of a single, bit by bit: unlike a hardware conversion it
// also keeps a signalling NaN signalling, so its word stays "1#SNAN".
// (Inline for the normal singles; the others take the out-of-line path.)
double widen_single_unusual(float value);  // zero, subnormal, infinity, NaN
inline double widen_single(float value) {
  auto bits = std::bit_cast<std::uint32_t>(value);
  std::uint32_t field = (bits >> 23) & 0xFF;
  if (field - 1 >= 0xFE) return widen_single_unusual(value);
  // A normal single: the fraction moves up 29 bits beside the exponent
  // field, which gains the bias difference 1023 − 127.
  std::uint64_t sign = std::uint64_t{bits >> 31} << 63;
  std::uint64_t magnitude = (std::uint64_t{bits & 0x7FFFFFFF} << 29) + (std::uint64_t{896} << 52);
  return std::bit_cast<double>(sign | magnitude);
}

}  // namespace lira
