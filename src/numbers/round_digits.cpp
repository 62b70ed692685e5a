#include "numbers/round_digits.hpp"

namespace lira {

integer_digits integer_digits_of(const digit_record& record) {
  return {record.digits, record.count, record.k - record.count};
}

integer_digits round_digits(const integer_digits& value, int precision) {
  if (value.count <= precision) return value;  // no trailing zeros to drop
  int dropped = value.count - precision;
  std::uint64_t unit = power_of_ten(dropped);
  std::uint64_t kept = value.digits / unit;
  // d(P+1) ≥ 5 exactly when the dropped part is at least 5 followed by zeros.
  if (value.digits % unit >= unit / 10 * 5) ++kept;
  std::int32_t e = value.e + dropped;
  if (kept == power_of_ten(precision)) return {1, 1, e + precision};  // P nines became 10^P
  trimmed_digits trimmed = trim_zeros(kept);
  return {trimmed.digits, static_cast<std::uint8_t>(precision - trimmed.zeros), e + trimmed.zeros};
}

}  // namespace lira
