// Re-derives every stored constant of the power-of-ten table from its exact
// value, so the table can never drift from its definition.
#include "numbers/pow10_table.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "numbers/big_unsigned.hpp"
#include "numbers/decimal_digits.hpp"
#include "numbers/pow10_direct_table.hpp"

namespace {

using lira::extended;
using lira_test::big_unsigned;

// The exact value of a nonzero extended number as num / den.
lira_test::big_ratio exact_value(const extended& x) {
  int power = x.exponent - 16446;
  big_unsigned m(x.significand);
  if (power >= 0) return {m << power, big_unsigned(1)};
  return {m, big_unsigned::power_of_two(-power)};
}

// Whether x is the 64-bit-significand value nearest to v: normalised, and v
// strictly inside (x − half the unit below, x + half the unit above). The
// unit is 2^(E − 16446); at the bottom of a binade the value below is a unit
// of half that size away. No power of ten is a tie, so strictness is right.
::testing::AssertionResult is_nearest(const extended& x, const lira_test::big_ratio& v) {
  if ((x.significand >> 63) == 0) return ::testing::AssertionFailure() << "not normalised";
  int power = x.exponent - 16446;
  int lift = (power < 0 ? -power : 0) + 2;  // makes every quantity below an integer
  big_unsigned scaled_x = big_unsigned(x.significand) << (power + lift);
  big_unsigned half_up = big_unsigned::power_of_two(power + lift - 1);
  big_unsigned half_down = x.significand == (std::uint64_t{1} << 63) ? half_up >> 1 : half_up;
  big_unsigned scaled_v = v.num << lift;
  bool above_low = (scaled_x - half_down) * v.den < scaled_v;
  bool below_high = scaled_v < (scaled_x + half_up) * v.den;
  if (above_low && below_high) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << (above_low ? "too low" : "too high");
}

TEST(pow10_table, every_entry_is_the_nearest_value_to_its_power) {
  const int digits_per_group[3] = {7, 7, 5};
  for (int j = 0; j < 3; ++j) {
    int step = 1 << (3 * j);
    for (int d = 1; d <= digits_per_group[j]; ++d) {
      int n = d * step;
      big_unsigned power = big_unsigned::power(10, n);
      EXPECT_TRUE(is_nearest(lira::pow10_table.positive[j][d], {power, big_unsigned(1)}))
          << "10^" << n;
      EXPECT_TRUE(is_nearest(lira::pow10_table.negative[j][d], {big_unsigned(1), power}))
          << "10^-" << n;
    }
    for (int d = digits_per_group[j] + 1; d < 8; ++d) {
      EXPECT_TRUE(lira::pow10_table.positive[j][d].is_zero());
      EXPECT_TRUE(lira::pow10_table.negative[j][d].is_zero());
    }
  }
}

TEST(pow10_table, exact_entries_equal_their_powers) {
  // 10^1 … 10^27 fit in 64 bits, so those entries are exact.
  for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 16, 24}) {
    const extended& x =
        n < 8 ? lira::pow10_table.positive[0][n] : lira::pow10_table.positive[1][n / 8];
    lira_test::big_ratio v = exact_value(x);
    EXPECT_TRUE(v.num == big_unsigned::power(10, n) * v.den) << "10^" << n;
  }
}

TEST(pow10_table, display_and_entry_constants) {
  // c = 1 − 922·2^-64 exactly.
  lira_test::big_ratio c = exact_value(lira::THRESHOLD_C);
  EXPECT_TRUE(c.num + big_unsigned(922) * (c.den >> 64) == c.den);
  // t is the value nearest to 1/10.
  EXPECT_TRUE(is_nearest(lira::TENTH_T, {big_unsigned(1), big_unsigned(10)}));
  EXPECT_EQ(lira::TENTH_T, lira::pow10_table.negative[0][1]);
  // B = (2^54 − 1)·2^970, the midpoint between the largest double and 2^1024.
  lira_test::big_ratio b = exact_value(lira::OVERFLOW_BOUND_B);
  EXPECT_TRUE(b.num == big_unsigned((std::uint64_t{1} << 54) - 1) << 970);
  EXPECT_TRUE(b.den == big_unsigned(1));
}

// 10^n as an exact ratio, n of either sign.
lira_test::big_ratio power_of_ten(int n) {
  if (n >= 0) return {big_unsigned::power(10, n), big_unsigned(1)};
  return {big_unsigned(1), big_unsigned::power(10, -n)};
}

TEST(pow10_direct_table, every_entry_is_the_nearest_value_to_its_power) {
  for (int j = lira::POW10_DIRECT_LOWEST; j <= lira::POW10_DIRECT_HIGHEST; ++j) {
    EXPECT_TRUE(is_nearest(lira::POW10_DIRECT[j - lira::POW10_DIRECT_LOWEST], power_of_ten(j)))
        << "10^" << j;
  }
}

TEST(pow10_direct_table, every_decade_starts_at_the_smallest_double_not_below_its_power) {
  for (int k = lira::DECADE_START_LOWEST; k <= lira::DECADE_START_HIGHEST; ++k) {
    std::uint64_t bits = lira::DECADE_START_BITS[k - lira::DECADE_START_LOWEST];
    lira_test::big_ratio power = power_of_ten(k);
    // a >= 10^k as exact ratios: a.num · den >= num · a.den.
    auto at_least = [&power](std::uint64_t double_bits) {
      lira_test::big_ratio a =
          exact_value(lira::extended_from_double(std::bit_cast<double>(double_bits)));
      return power.num * a.den <= a.num * power.den;
    };
    if (bits == std::bit_cast<std::uint64_t>(HUGE_VAL)) {
      EXPECT_FALSE(at_least(std::bit_cast<std::uint64_t>(DBL_MAX))) << "10^" << k;
      continue;
    }
    EXPECT_TRUE(at_least(bits)) << "10^" << k;
    EXPECT_FALSE(at_least(bits - 1)) << "10^" << k;  // the double below (bits >= 1)
  }
}

TEST(pow10_direct_table, covers_the_estimates_of_every_double) {
  // The estimate never decreases (number_text_family_test), so its values at
  // the smallest subnormal and the largest double bound all of them.
  lira::extended smallest = lira::extended_from_double(std::bit_cast<double>(std::uint64_t{1}));
  lira::extended largest = lira::extended_from_double(DBL_MAX);
  std::int32_t low = lira::estimate_decimal_exponent(
      smallest.exponent, static_cast<std::uint32_t>(smallest.significand >> 56));
  std::int32_t high = lira::estimate_decimal_exponent(
      largest.exponent, static_cast<std::uint32_t>(largest.significand >> 56));
  EXPECT_GE(low, lira::DECADE_START_LOWEST);
  EXPECT_LE(high, lira::DECADE_START_HIGHEST);
  // 10^(P − k) and 10^(P − 1 − k) for P = 7 and 15.
  EXPECT_LE(lira::POW10_DIRECT_LOWEST, 7 - 1 - high);
  EXPECT_GE(lira::POW10_DIRECT_HIGHEST, 15 - low);
}

}  // namespace
