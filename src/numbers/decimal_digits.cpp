// In the exponent estimate, 19728/65536 plus 77/256 of a unit per 256 binary
// exponents approximates log10 2, and 154·T/65536 follows log10 of the
// significand's top byte. The estimate never decreases as a grows (one more
// binary exponent adds at least 19728 − 154·127 > 0), so checking the doubles
// next to every power of ten bounds it for all doubles.
#include "numbers/decimal_digits.hpp"


namespace lira {

digit_record decimal_digits(double magnitude) {
  sixteen_digit_record record = sixteen_digits(magnitude);
  trimmed_digits trimmed = trim_zeros(record.digits);
  return {trimmed.digits, static_cast<std::uint8_t>(DECIMAL_DIGITS_MAX - trimmed.zeros), record.k};
}

}  // namespace lira
