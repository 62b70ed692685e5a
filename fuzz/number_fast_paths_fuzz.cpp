// Number display and TL to YTL against their general paths: for the input's
// bit patterns as a double and as a single, and for the integers and amounts
// they make (where the short ways run), the text and the quotient are the
// general path's, byte for byte and bit for bit. (Number entry's short ways
// are held to its general rules by parse_number_fuzz.)
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "numbers/conversions.hpp"
#include "numbers/number_text.hpp"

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
  return 0;
}
