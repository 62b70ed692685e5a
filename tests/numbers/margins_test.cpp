// The number kernels' short ways rest on proofs (the comments beside them)
// that need a margin: an error bound below a distance the code tests for.
// Each test here computes, with exact arithmetic, the error of the constants
// the code uses and the margin its proof needs, and checks that the code's
// constant leaves that margin. A constant that only works by slack no
// sampled value shows (a truncated table entry, a narrower threshold) fails
// here, not one day on a user's amount.
#include <gtest/gtest.h>

#include <cstdint>

#include "numbers/big_unsigned.hpp"
#include "numbers/direct_digits.hpp"
#include "numbers/number_scale.hpp"
#include "numbers/powers_of_ten.hpp"

namespace {

using lira_test::big_unsigned;

big_unsigned distance(const big_unsigned& a, const big_unsigned& b) {
  return a < b ? b - a : a - b;
}

// Errors are counted in units of 2^-64 relative, scaled by 10 000 so that
// the proofs' bounds (4.0001, 8.01, 9.1) are integers.
constexpr std::uint64_t SCALE = 10000;

// One product for plain numbers: R = 10^-f·2^k rounded to 64 bits, k = 63 +
// the bit length of 10^f. The proof counts R's relative error as at most
// 2^-64 (R nearest, R >= 2^63) and the two-product scaling's as 4.0001·2^-64;
// in units of w/2048 they are at most 1 and 4.0001, and the decline must
// keep z more than their sum from the midpoint.
TEST(margins, one_product_reciprocals_are_nearest_and_the_decline_covers_them) {
  big_unsigned worst(0);  // max |R·10^f − 2^k|·2^64·SCALE / 2^k, rounded up
  for (std::size_t f = 0; f < lira::TEN_RECIPROCALS.size(); ++f) {
    const lira::ten_reciprocal& r = lira::TEN_RECIPROCALS[f];
    big_unsigned power(lira::POWERS_OF_TEN[f]);
    big_unsigned two_k = big_unsigned::power_of_two(r.shift);
    ASSERT_GE(r.significand, std::uint64_t{1} << 63) << "f = " << f;
    big_unsigned error = distance(big_unsigned(r.significand) * power, two_k);
    // Nearest: the error is at most half of 10^f (R's unit times 10^f).
    EXPECT_TRUE(error + error <= power) << "10^-" << f << " is not the nearest 64-bit value";
    big_unsigned units = ((error << 64) * big_unsigned(SCALE) + two_k - big_unsigned(1)) >> r.shift;
    if (worst < units) worst = units;
  }
  EXPECT_TRUE(worst <= big_unsigned(SCALE)) << "R's error exceeds the proof's 2^-64";
  const std::uint64_t two_product_error = 40001;  // four roundings by 2^-64 each
  // rest within NEAR_HALF of 1024 declines, so z is at least NEAR_HALF units
  // from the midpoint; x and y must stay on z's side.
  EXPECT_TRUE(worst + big_unsigned(two_product_error) < big_unsigned(lira::NEAR_HALF * SCALE));
}

// The usual amounts: with f <= FEW_DECIMALS decimals and D < 2^53, x lies at
// least u / (2·5^f) from every midpoint (the parity argument), which must
// exceed both the scaling's error (4.01·2^-64·2^(e+1) < u / 500: 4.01·2^-11)
// and the truncation of ⌊N / 5^F⌋ (below 2^-6 of a unit, shift >= 6).
TEST(margins, the_usual_amounts_lie_farther_from_a_midpoint_than_either_error) {
  ASSERT_LE(lira::EXACT_INTEGER_LIMIT, std::uint64_t{1} << 53);
  for (std::uint32_t f = 1; f <= lira::FEW_DECIMALS; ++f) {
    std::uint64_t five_f = lira::POWERS_OF_TEN[f] >> f;
    // 1 / (2·5^f) > 2^-6 and > 4.01·2^-11, compared as integers.
    EXPECT_LT(2 * five_f, std::uint64_t{64}) << "f = " << f;
    EXPECT_LT(2 * five_f * 401, std::uint64_t{2048} * 100) << "f = " << f;
    // The parity argument needs 53 − e − f >= 1 for the largest such x.
    std::uint64_t largest = (lira::EXACT_INTEGER_LIMIT - 1) / lira::POWERS_OF_TEN[f];
    int e = 63 - __builtin_clzll(largest);
    EXPECT_GE(53 - e - static_cast<int>(f), 1) << "f = " << f;
  }
}

// The direct digits: |Ũ − 10^P·s| < δ = 9.1·10^P·2^-64 + 2^-64 (the table's
// 2^-64, the product's truncation, the chain's 8.01·2^-64 on 10^P·s below
// 1.001·10^P), and the fraction of Ũ + B must be at least w > δ from every
// integer.
template <int P>
void check_direct_margin() {
  big_unsigned ten_p(lira::POWERS_OF_TEN[P]);
  // (1.001·(1 + 8.01) + a little for the products of the small terms)·10^P + 1
  big_unsigned delta = (ten_p * big_unsigned(1001 * 901)) + big_unsigned(1000 * 100);
  big_unsigned stated = (ten_p * big_unsigned(910000)) + big_unsigned(1000 * 100);
  EXPECT_TRUE(delta < stated) << "δ's bound 9.1 for P = " << P;
  EXPECT_TRUE(stated < big_unsigned(lira::DIRECT_MARGIN<P>) * big_unsigned(1000 * 100))
      << "w does not exceed δ for P = " << P;
  // The sure test reads the fraction as [w, 1 − w]: w well below a half.
  EXPECT_LT(lira::DIRECT_MARGIN<P>, std::uint64_t{1} << 62);
}

TEST(margins, direct_digits_margin_exceeds_the_product_error) {
  check_direct_margin<15>();
  check_direct_margin<7>();
}

}  // namespace
