// Number display's short way to the P rounded digits: one product of the
// magnitude with a power of ten from a table of every power, in place of the
// chain of rounded products of scale_to_fraction. It tells whether its
// digits are provably the chain's; where not, the caller takes the chain.
#pragma once

#include <bit>
#include <cstdint>

#include "numbers/decimal_digits.hpp"
#include "numbers/extended.hpp"
#include "numbers/pow10_direct_table.hpp"
#include "numbers/powers_of_ten.hpp"

namespace lira {

// A product a·p of two nonzero extended numbers as a 64.64 fixed-point
// number, truncated: integer + fraction / 2^64 = ⌊a·p·2^64⌋ / 2^64.
struct fixed_point {
  std::uint64_t integer;
  std::uint64_t fraction;
};

// a·p = m·2^(Ea + Ep − 32892) with m the 128-bit product of the significands
// (2^126 <= m < 2^128), so ⌊a·p·2^64⌋ is m shifted right by 32828 − Ea − Ep.
// The caller's products lie in [10^(P−1), 10^P] (up to the table's
// rounding), which puts that shift between 13 and 17 for P = 15 and between
// 39 and 44 for P = 7: always 1 to 63, a shift of the two halves.
inline fixed_point fixed_product(const extended& a, const extended& p) {
  uint128 m = uint128{a.significand} * p.significand;
  auto shift = static_cast<unsigned>(32828 - a.exponent - p.exponent);
  auto high = static_cast<std::uint64_t>(m >> 64);
  auto low = static_cast<std::uint64_t>(m);
  return {high >> shift, (low >> shift) | (high << (64 - shift))};
}

// The P rounded digits x and k, the magnitude being about x·10^(k − P);
// `sure` when they are the chain's, and then 10^(P−1) <= x < 10^P.
struct direct_rounding {
  std::uint64_t x;
  std::int32_t k;
  bool sure;
};

// What the chain gives. With the chain's k and s, f = s + 922·2^-64, the P
// kept digits of the second rounding are X = ⌊10^P·f + 1/2⌋ (see
// chain_digits in number_text.cpp), X = 10^P being the carry:
//   X = ⌊10^P·s + B⌋ with B = 1/2 + 922·10^P·2^-64.
// s is a·10^-k·(1 + η): at most eight roundings, each by at most 2^-64
// relatively (three table entries and their products, the tenth and its
// product), so |η| < 8.01·2^-64; and 10^P·s < 1.001·10^P.
//
// What is computed here. For an exponent j, U = a·10^j is approximated by
// Ũ = ⌊a·p·2^64⌋/2^64 with p the table's 10^j (nearest, so within 2^-64 of
// it relatively): Ũ − U lies within U·2^-64 + 2^-64. For j = P − k, |Ũ − 10^P·s| is below
// δ = 9.1·10^P·2^-64 + 2^-64 (δ < 5·10^-4 for P = 15, < 5·10^-12 for
// P = 7). When Ũ + B is at least w > δ from every integer, ⌊Ũ + B⌋ is X:
// w = 2^-10 for P = 15 and 2^-36 for P = 7. The carry X = 10^P is left to
// the chain too. The chain runs for about one magnitude in 500 of arbitrary
// doubles; the usual amounts lie far from that (for a double nearest to a
// decimal of at most 15 digits, Ũ is within 10^15·2^-53 < 0.12 of an
// integer, so the fraction of Ũ + B lies between 0.4 and 0.7).
//
// Which k. The estimate k0 (the chain's first k) leaves the chain's s0 =
// a·10^-k0·(1 + η0) in [0.1, 10); the chain takes k0 + 1 when s0 >= c =
// 1 − 922·2^-64. Here k0 + 1 is taken when a >= 10^k0 (compared with the
// smallest double that is 10^k0 or more), and that gives the chain's text:
// - a >= 10^k0: then 10^P·s0 > 10^P·(1 − η0) > 10^P·c, and the chain takes
//   k0 + 1 as well;
// - a < 10^k0 while the chain takes k0 + 1: then 10^P·s0 lies in
//   [10^P·c, 10^P·(1 + η0)), so Ũ0 = Ũ(P − k0) is within 922·10^P·2^-64 + δ
//   < 0.051 below 10^P (or δ above it), and ⌊Ũ0 + B⌋ = 10^P: the carry,
//   which goes to the chain.
// B·2^64 and w·2^64 for P digits.
template <int P>
inline constexpr std::uint64_t DIRECT_BIAS = (std::uint64_t{1} << 63) + 922 * POWERS_OF_TEN[P];
template <int P>
inline constexpr std::uint64_t DIRECT_MARGIN = std::uint64_t{1} << (P == 15 ? 54 : 28);

template <int P>
direct_rounding round_directly(double magnitude) {
  static_assert(P == 7 || P == 15);
  constexpr std::uint64_t BIAS = DIRECT_BIAS<P>;
  constexpr std::uint64_t MARGIN = DIRECT_MARGIN<P>;

  auto bits = std::bit_cast<std::uint64_t>(magnitude);
  extended a = extended_from_double(magnitude);
  std::int32_t k0 =
      estimate_decimal_exponent(a.exponent, static_cast<std::uint32_t>(a.significand >> 56));
  // k0 is -323 to 309 (the estimate never decreases, and these are its
  // values at the smallest and the largest double), inside both tables.
  // Positive doubles are ordered as their bits.
  std::int32_t k = k0 + (bits >= DECADE_START_BITS[k0 - DECADE_START_LOWEST] ? 1 : 0);
  fixed_point u = fixed_product(a, POW10_DIRECT[P - k - POW10_DIRECT_LOWEST]);
  std::uint64_t fraction = 0;
  std::uint64_t x = u.integer + __builtin_add_overflow(u.fraction, BIAS, &fraction);
  // The fraction of Ũ + B is in [w, 1 − w] unless it is within w of 0 or 1.
  bool sure = (fraction + MARGIN >= 2 * MARGIN) & (x < POWERS_OF_TEN[P]);
  return {x, k, sure};
}

}  // namespace lira
