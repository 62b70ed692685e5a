// The two money conversions. YTL to TL is exact in double arithmetic; TL to
// YTL is computed from the double's bits with integers, so it is the
// correctly rounded single on every CPU whatever the FPU's settings.
#include "numbers/conversions.hpp"

#include <bit>

#include "lifecycle/errors.hpp"
#include "numbers/extended.hpp"

namespace lira {

namespace {

constexpr std::uint64_t FACTOR_ODD_PART = 15625;  // 1000000 = 15625 · 2^6
constexpr int FACTOR_TWOS = 6;

constexpr std::uint32_t SINGLE_SIGN = 0x80000000U;
constexpr std::uint32_t SINGLE_INFINITY = 0x7F800000U;

int bit_length(uint128 n) {
  auto high = static_cast<std::uint64_t>(n >> 64);
  if (high != 0) return 128 - std::countl_zero(high);
  return 64 - std::countl_zero(static_cast<std::uint64_t>(n));
}

}  // namespace

// The single's 24-bit significand times 15625·2^6 has at most 38 significant
// bits and stays within the normal double range, so the product is exact.
double ytl_to_tl(float ytl) {
  return static_cast<double>(ytl) * CONVERSION_FACTOR;
}

namespace {

// The quotient's single bit pattern, or OVERFLOWED. A plain integer is
// returned in a register, where an optional would pass through memory.
constexpr std::uint64_t OVERFLOWED = std::uint64_t{1} << 32;

std::uint64_t quotient_bits_general(double tl) {
  auto bits = std::bit_cast<std::uint64_t>(tl);
  std::uint32_t sign = (bits >> 63) != 0 ? SINGLE_SIGN : 0;
  auto field = static_cast<int>((bits >> 52) & 0x7FF);
  std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);

  if (field == 0x7FF) {
    // Never reached by the program (no amount is infinite or NaN); kept in
    // the FPU's terms: infinity stays infinity, a NaN keeps its top payload.
    std::uint32_t payload =
        fraction == 0 ? 0 : static_cast<std::uint32_t>(fraction >> 29) | 0x400000U;
    return sign | SINGLE_INFINITY | payload;
  }

  // |tl| = n · 2^p2 with n an integer below 2^53.
  std::uint64_t n = field == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
  int p2 = (field == 0 ? 1 : field) - 1075;
  if (n == 0) return sign;

  // q = n·2^64 / 15625 truncated, with a sticky bit for the remainder:
  // |tl| / 1000000 = (q + r/15625) · 2^(p2 − 70), and q has at least 51 bits.
  // With n = a·15625 + r and 2^64 = R·15625 + s, the quotient is
  // a·2^64 + r·R + (r·s) / 15625, and r·s < 2^28: no 128-bit division.
  constexpr std::uint64_t R = ~std::uint64_t{0} / FACTOR_ODD_PART;
  constexpr std::uint64_t S = ~std::uint64_t{0} - R * FACTOR_ODD_PART + 1;
  static_assert(S < FACTOR_ODD_PART);
  const std::uint64_t a = n / FACTOR_ODD_PART;
  const std::uint64_t r = n % FACTOR_ODD_PART;
  const std::uint64_t tail = r * S;
  uint128 q = uint128{a} << 64 | (r * R + tail / FACTOR_ODD_PART);
  bool sticky = tail % FACTOR_ODD_PART != 0;
  int scale = p2 - 64 - FACTOR_TWOS;
  int length = bit_length(q);

  // The quotient lies in [2^x, 2^(x+1)); singles keep 24 bits down to the
  // smallest normal 2^-126 and count in units of 2^-149 below it.
  int x = length - 1 + scale;
  int unit = x >= -126 ? x - 23 : -149;
  int shift = unit - scale;         // at least 27: q has more bits than a single keeps
  if (shift > length) return sign;  // below half a unit

  uint128 kept = q >> shift;
  uint128 rest = q - (kept << shift);
  uint128 half = uint128{1} << (shift - 1);
  if (rest > half || (rest == half && (sticky || (kept & 1) != 0))) ++kept;

  std::uint32_t magnitude = 0;
  if (x >= -126) {
    if (kept == (uint128{1} << 24)) {  // rounding carried into a new binary place
      kept >>= 1;
      ++x;
    }
    if (x > 127) return OVERFLOWED;  // rounded to 2^128 or beyond
    magnitude =
        static_cast<std::uint32_t>(x + 127) << 23 | (static_cast<std::uint32_t>(kept) & 0x7FFFFFU);
  } else {
    // Units of 2^-149; a carry to 2^23 units is the smallest normal single.
    magnitude = static_cast<std::uint32_t>(kept);
  }
  return sign | magnitude;
}

// The usual case, a normal amount whose quotient is a normal single, in
// 64-bit integers: |tl| = n · 2^p2 with n in [2^52, 2^53), so Q = ⌊n / 15625⌋
// has 39 or 40 bits, 24 to keep and at least 15 below them for the
// rounding, with the remainder n mod 15625 as the sticky part. The quotient
// (Q + r/15625) · 2^(p2 − 6) lies in [2^x, 2^(x+1)). Adding the kept
// significand to the exponent field one below its own lets a carry to 2^24
// step the exponent up, to the infinity pattern at the overflow.
std::uint64_t quotient_bits(double tl) {
  auto bits = std::bit_cast<std::uint64_t>(tl);
  auto field = static_cast<int>((bits >> 52) & 0x7FF);
  if (field == 0 || field == 0x7FF) return quotient_bits_general(tl);
  const std::uint64_t n = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const std::uint64_t q = n / FACTOR_ODD_PART;
  const bool sticky = n % FACTOR_ODD_PART != 0;
  const int length = 64 - std::countl_zero(q);  // 39 or 40
  const int x = length - 1 + (field - 1075) - FACTOR_TWOS;
  if (x < -126) return quotient_bits_general(tl);  // a subnormal single or zero
  const int shift = length - 24;
  std::uint64_t kept = q >> shift;
  const std::uint64_t rest = q & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  kept += static_cast<std::uint64_t>(rest > half || (rest == half && (sticky || (kept & 1) != 0)));
  const std::uint64_t magnitude = (static_cast<std::uint64_t>(x + 126) << 23) + kept;
  if (magnitude >= SINGLE_INFINITY) return OVERFLOWED;
  return ((bits >> 63) != 0 ? SINGLE_SIGN : 0) | magnitude;
}

std::optional<float> to_single(std::uint64_t bits) {
  if (bits == OVERFLOWED) return std::nullopt;
  return std::bit_cast<float>(static_cast<std::uint32_t>(bits));
}

}  // namespace

std::optional<float> tl_to_ytl_general(double tl) {
  return to_single(quotient_bits_general(tl));
}

std::optional<float> tl_to_ytl_kernel(double tl) {
  return to_single(quotient_bits(tl));
}

float tl_to_ytl(double tl) {
  const std::uint64_t bits = quotient_bits(tl);
  if (bits == OVERFLOWED) raise_error(ERROR_OVERFLOW);
  return std::bit_cast<float>(static_cast<std::uint32_t>(bits));
}

}  // namespace lira
