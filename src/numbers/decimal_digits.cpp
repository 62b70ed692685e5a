// The trimmed form of the 16-digit intermediate; the conversion itself is
// inline in the header.
#include "numbers/decimal_digits.hpp"

namespace lira {

digit_record decimal_digits(double magnitude) {
  // The 16 digits d1…d16 (10^15 <= digits < 10^16), trailing zeros included.
  scaled_fraction scaled = scale_to_fraction(magnitude);
  trimmed_digits trimmed = trim_zeros(scaled_digits(scaled, POWERS_OF_TEN[DECIMAL_DIGITS_MAX]));
  return {trimmed.digits, static_cast<std::uint8_t>(DECIMAL_DIGITS_MAX - trimmed.zeros), scaled.k};
}

}  // namespace lira
