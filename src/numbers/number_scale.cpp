#include "numbers/number_scale.hpp"

#include <bit>

namespace lira {

// From the double's fields: m * 2^(E - 52) with m in [2^52, 2^53). A normal
// single keeps 24 bits (m / 2^29); a subnormal one counts units of 2^-149,
// that is m / 2^(-E - 97). Adding the rounded significand to the field
// below it lets a carry to 2^24 move into the exponent, up to the infinity
// pattern, which is the overflow: magnitudes from 2^128 - 2^103 round there.
single_rounding round_to_single(double d) {
  auto bits = std::bit_cast<std::uint64_t>(d);
  auto sign = static_cast<std::uint32_t>(bits >> 63) << 31;
  auto field = static_cast<std::int32_t>((bits >> 52) & 0x7FF);
  std::uint32_t magnitude = 0;
  if (field == 0x7FF) return {0, true};
  if (field != 0) {  // double subnormals lie far below 2^-150 and give zero
    std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    std::int32_t e = field - 1023;
    if (e >= -126) {
      if (e > 127) return {0, true};
      auto rounded = static_cast<std::uint32_t>(round_shift_even(m, 29));
      magnitude = (static_cast<std::uint32_t>(e + 126) << 23) + rounded;
      if (magnitude >= 0x7F800000U) return {0, true};
    } else {
      magnitude = static_cast<std::uint32_t>(round_shift_even(m, -e - 97));
    }
  }
  return {std::bit_cast<float>(sign | magnitude), false};
}

}  // namespace lira
