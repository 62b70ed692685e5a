// Number display, TL to YTL and number entry against their general paths:
// for the input's bit patterns as a double and as a single, and for the
// integers and amounts they make (where the short ways run), the text and the
// quotient are the general path's, byte for byte and bit for bit; so are the
// direct digits next to the powers of ten and next to the boundaries of the
// second rounding, made from the input too. The plain number those bits
// make, D * 10^-f with up to 19 digits, scales in one product to the
// general rules' double (or declines), and its text enters as the general
// rules enter it. (parse_number_fuzz holds number entry on
// arbitrary lines.)
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "numbers/conversions.hpp"
#include "numbers/number_scale.hpp"
#include "numbers/number_text.hpp"
#include "numbers/parse_number.hpp"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

void check_text(double value, lira::number_kind kind) {
  lira::number_text_buffer fast = lira::number_text(value, kind);
  lira::number_text_buffer general = lira::number_text_general(value, kind);
  check(fast.length == general.length && std::memcmp(fast.bytes, general.bytes, fast.length) == 0);
}

void check_quotient(double tl) {
  std::optional<float> fast = lira::tl_to_ytl_kernel(tl);
  std::optional<float> general = lira::tl_to_ytl_general(tl);
  check(fast.has_value() == general.has_value());
  if (fast) check(std::bit_cast<std::uint32_t>(*fast) == std::bit_cast<std::uint32_t>(*general));
}

void check_double(double value) {
  check_text(value, lira::number_kind::double_precision);
  check_quotient(value);
}

void check_single(float value) {
  check_text(lira::widen_single(value), lira::number_kind::single_precision);
}

void check_entry(const unsigned char* line) {
  for (lira::item_type type : {lira::item_type::double_item, lira::item_type::single_item}) {
    lira::parse_result fast = lira::parse_number_kernel(line, 0, type);
    lira::parse_result general = lira::parse_number_general(line, 0, type);
    check(std::memcmp(&fast.value, &general.value, sizeof fast.value) == 0);
    check(fast.next == general.next && fast.error == general.error &&
          fast.terminator == general.terminator);
  }
}

// D * 10^-f as the text "[-]digits.digits": the one-product scaling (where
// it does not decline) gives the general rules' magnitude, and the kernel
// their value.
void check_plain(std::uint64_t digits, std::uint32_t fraction, bool negative) {
  unsigned char reversed[24];
  std::size_t count = 0;
  for (std::uint64_t rest = digits; count == 0 || rest != 0 || count <= fraction; rest /= 10)
    reversed[count++] = static_cast<unsigned char>('0' + rest % 10);
  unsigned char line[48];
  std::size_t at = 0;
  if (negative) line[at++] = '-';
  for (std::size_t i = count; i-- > 0;) {
    line[at++] = reversed[i];
    if (i == fraction && fraction != 0) line[at++] = '.';
  }
  line[at] = 0;
  check_entry(line);
  double scaled = 0;
  if (digits != 0 && lira::scaled_plain_to_double(digits, fraction, scaled)) {
    double reference =
        std::fabs(lira::parse_number_general(line, 0, lira::item_type::double_item).value);
    check(std::memcmp(&scaled, &reference, sizeof scaled) == 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, data, size < sizeof bits ? size : sizeof bits);
  check_double(std::bit_cast<double>(bits));
  check_single(std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
  // The integers of every length up to 2^64 and the amounts with cents.
  const std::uint64_t integer = bits >> (bits & 63);
  check_double(static_cast<double>(integer));
  check_double(static_cast<double>(integer) / 100);
  check_double(-static_cast<double>(integer >> 11));
  check_single(static_cast<float>(integer >> 32));
  check_single(static_cast<float>(integer % 20000000));
  // A plain number of up to 19 digits with up to 19 of them after the point.
  check_plain(integer % 10000000000000000000ULL, static_cast<std::uint32_t>((bits >> 58) % 20),
              (bits >> 57 & 1) != 0);
  // A double a few ulps from 10^j, j from -324 to 308: the decade changes.
  const int j = static_cast<int>((bits >> 8) % 633) - 324;
  const auto ulps = static_cast<std::int64_t>(bits & 0xFF) - 128;
  const double power = std::pow(10.0, j);
  if (power != 0 && std::isfinite(power)) {
    auto near = static_cast<std::int64_t>(std::bit_cast<std::uint64_t>(power)) + ulps;
    if (near > 0) check_double(std::bit_cast<double>(static_cast<std::uint64_t>(near)));
  }
  // Next to a boundary of the second rounding: n + 1/2 − 922·10^P·2^-64
  // with n of P digits, scaled by a power of ten (and for a single, n + 1/2).
  const auto n15 = static_cast<double>(100000000000000ULL + (bits >> 16) % 900000000000000ULL);
  const double boundary = (n15 + 0.45002) * std::pow(10.0, j % 300);
  if (std::isfinite(boundary) && boundary != 0) {
    auto near = std::bit_cast<std::uint64_t>(boundary) + static_cast<std::uint64_t>(ulps % 4);
    check_double(std::bit_cast<double>(near));
  }
  const auto n7 = static_cast<float>(1000000 + (bits >> 16) % 9000000);
  check_single((n7 + 0.5f) * std::pow(10.0f, static_cast<float>(j % 38)));
  return 0;
}
