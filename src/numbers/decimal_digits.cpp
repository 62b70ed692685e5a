// The trimmed form of the 16-digit intermediate; the conversion itself is
// inline in the header.
#include "numbers/decimal_digits.hpp"

namespace lira {

digit_record decimal_digits(double magnitude) {
  sixteen_digit_record record = sixteen_digits(magnitude);
  trimmed_digits trimmed = trim_zeros(record.digits);
  return {trimmed.digits, static_cast<std::uint8_t>(DECIMAL_DIGITS_MAX - trimmed.zeros), record.k};
}

}  // namespace lira
