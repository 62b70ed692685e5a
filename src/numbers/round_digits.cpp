#include "numbers/round_digits.hpp"

namespace lira {

integer_digits integer_digits_of(const digit_record& record) {
  integer_digits value{};
  for (int i = 0; i < record.count; ++i) value.digits[i] = record.digits[i];
  value.count = record.count;
  value.e = record.k - record.count;
  return value;
}

integer_digits round_digits(const integer_digits& value, int precision) {
  integer_digits result = value;
  int count = result.count;
  if (count > precision) {
    result.e += count - precision;
    count = precision;
    if (value.digits[precision] >= 5) {
      int i = precision - 1;
      while (i >= 0 && result.digits[i] == 9) result.digits[i--] = 0;
      if (i >= 0) {
        ++result.digits[i];
      } else {
        // P nines became 10^P: one digit, P places more.
        result.digits[0] = 1;
        count = 1;
        result.e += precision;
      }
    }
  }
  while (count > 1 && result.digits[count - 1] == 0) {
    --count;
    ++result.e;
  }
  result.count = static_cast<std::uint8_t>(count);
  return result;
}

}  // namespace lira
