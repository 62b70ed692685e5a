#include "numbers/parse_number.hpp"

#include "lifecycle/errors.hpp"
#include "numbers/number_scale.hpp"
#include "numbers/number_scan.hpp"

namespace lira {
namespace {

// Whether the suffix character c may follow a number with these fits; "!"
// and "#" always may; any other character is no suffix (`taken` false).
struct suffix_check {
  bool taken = false;
  bool mismatch = false;
  bool wide = false;  // an "&" suffix
};

template <typename Scan>
suffix_check check_suffix(unsigned char c, const Scan& scan, bool four_decimals_allowed) {
  switch (c) {
    case '!':
    case '#':
      return {true, false, false};
    case '%':
      return fits_16_bits(scan) ? suffix_check{true, false, false}
                                : suffix_check{false, true, false};
    case '&':
      return fits_32_bits(scan) ? suffix_check{true, false, true}
                                : suffix_check{false, true, false};
    case '@':
      return four_decimals_allowed ? suffix_check{true, false, false}
                                   : suffix_check{false, true, false};
    default:
      return {};
  }
}

// The suffix characters lie in "!" (21h) to "@" (40h): one test passes over
// the usual end of an item.
constexpr bool may_be_suffix(unsigned char c) {
  return static_cast<unsigned char>(c - '!') <= '@' - '!';
}

// Away from the usual path, which then keeps the scan in registers.
[[gnu::noinline]] suffix_check decimal_suffix(unsigned char c, decimal_scan scan) {
  return check_suffix(c, scan, c == '@' && fits_four_decimals(scan));
}

// A plain number's double: the usual amounts without a product, the other
// plain numbers with one, and the rare ones next to a midpoint scaled.
double plain_value(const plain_number& plain) {
  if (is_small_plain(plain.digits, plain.fraction))
    return small_plain_to_double(plain.digits, plain.fraction, plain.negative);
  double magnitude = 0;
  if (plain.digits != 0 && scaled_plain_to_double(plain.digits, plain.fraction, magnitude))
    return plain.negative ? -magnitude : magnitude;
  return plain_to_double(plain.digits, plain.fraction, plain.negative);  // zero is +0
}

}  // namespace

parse_result parse_number_kernel(const unsigned char* line, std::size_t position, item_type type) {
  std::size_t at = position;
  plain_number plain;
  if (line[at] - 48U < 10) {  // the usual item: no blank or sign to pass
    plain = scan_unsigned_plain(line, at);
  } else {
    while (is_item_blank(line[at])) ++at;
    plain = scan_plain(line, at);
  }
  if (!plain.plain) return parse_number_general(line, at, type);
  parse_result result;
  result.value = plain_value(plain);
  if (type == item_type::single_item) result.value = round_to_single(result.value).value;
  result.terminator = upper_case(line[plain.end]);
  result.next = plain.end + 1;
  return result;
}

parse_result parse_number_general(const unsigned char* line, std::size_t position, item_type type) {
  std::size_t at = position;
  while (is_item_blank(line[at])) ++at;

  parse_result result;
  bool overflow = false;
  if (line[at] == '&') {
    radix_scan scan = scan_radix(line, at + 1);
    at = scan.end;
    // A 32-bit value times 10^4 always fits 64 bits, so "@" is taken.
    suffix_check suffix = check_suffix(line[at], scan, true);
    if (suffix.mismatch) result.error = ERROR_TYPE_MISMATCH;
    if (suffix.taken) ++at;
    overflow = scan.too_long;
    result.value = radix_number(scan, suffix.wide);
  } else {
    decimal_scan scan = scan_decimal_general(line, at);
    at = scan.end;
    if (may_be_suffix(line[at])) {
      suffix_check suffix = decimal_suffix(line[at], scan);
      if (suffix.mismatch) result.error = ERROR_TYPE_MISMATCH;
      if (suffix.taken) ++at;
    }
    if (scan.digit_count != 0) {
      extended y = scale_decimal(pad_significand(scan.digits, scan.digit_count),
                                 scale_exponent(scan.point, scan.exponent));
      overflow = overflows_double(y);
      if (!overflow) result.value = extended_to_double(y, scan.negative);
    }
  }

  if (result.error == 0 && overflow) result.error = ERROR_OVERFLOW;
  if (result.error == 0 && type == item_type::single_item) {
    single_rounding single = round_to_single(result.value);
    if (single.overflow) result.error = ERROR_OVERFLOW;
    result.value = single.value;
  }
  if (result.error != 0) result.value = 0;

  while (is_item_blank(line[at])) ++at;
  result.terminator = upper_case(line[at]);
  result.next = at + 1;
  return result;
}

parse_result parse_number_item(const unsigned char* line, std::size_t position, item_type type) {
  parse_result result = parse_number_kernel(line, position, type);
  if (result.error != 0) raise_error(result.error);
  return result;
}

}  // namespace lira
