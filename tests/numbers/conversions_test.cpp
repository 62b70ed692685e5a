// The two money conversions: YTL to TL exact, TL to YTL the exact quotient
// rounded once to a single, with its overflow and underflow.
#include "numbers/conversions.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "lifecycle/errors.hpp"
#include "numbers/number_text.hpp"
#include "support/raised_error.hpp"

namespace {

// The largest single is 2^128 − 2^104, and 2^128 − 2^103 lies halfway between it and 2^128. Ties
// to even would round that up, so the bound itself already overflows.
constexpr double OVERFLOW_TL = 3.4028235677973366E+44;  // (2^128 − 2^103) · 1000000
// 2^-150 is half the smallest single, 2^-149. The tie goes to the even neighbour, 0, so this is
// the largest magnitude that becomes zero.
constexpr double UNDERFLOW_TL = 0x1.e848p-131;          // 15625 · 2^-144 = 2^-150 · 1000000

std::string single_text(float value) {
  lira::number_text_buffer text =
      lira::number_text(lira::widen_single(value), lira::number_kind::single_precision);
  return std::string(reinterpret_cast<const char*>(text.bytes), text.length);
}
std::string double_text(double value) {
  lira::number_text_buffer text = lira::number_text(value, lira::number_kind::double_precision);
  return std::string(reinterpret_cast<const char*>(text.bytes), text.length);
}

TEST(ytl_to_tl, examples) {
  // The single nearest 0.1 is slightly larger than 0.1, and the exact product shows its full
  // value.
  EXPECT_EQ(lira::ytl_to_tl(0.1f), 100000.001490116119384765625);
  EXPECT_EQ(double_text(lira::ytl_to_tl(0.1f)), " 100000.001490116");
  EXPECT_EQ(lira::ytl_to_tl(5.0f), 5000000.0);
  EXPECT_EQ(lira::ytl_to_tl(std::numeric_limits<float>::max()), 3.4028234663852886E+44);
  EXPECT_EQ(lira::ytl_to_tl(std::numeric_limits<float>::denorm_min()), 1.401298464324817E-39);
  // Minus zero equals zero in a comparison, so the sign is tested separately.
  EXPECT_TRUE(std::signbit(lira::ytl_to_tl(-0.0f)));
}

TEST(ytl_to_tl, is_always_the_exact_product) {
  std::mt19937 random(6);
  for (int i = 0; i < 200000; ++i) {
    // Random bit patterns reach all exponents, subnormals included; infinities and NaNs are
    // skipped below.
    float ytl = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (!std::isfinite(ytl)) continue;
    double tl = lira::ytl_to_tl(ytl);
    // fma rounds only once, after the subtraction, so the result is 0 only if tl is the exact
    // product. The product always fits: a single has 24 significant bits and 1000000 is 15625 ·
    // 2^6 with 14, together at most 38 of a double's 53.
    EXPECT_EQ(std::fma(static_cast<double>(ytl), 1000000.0, -tl), 0.0) << ytl;
  }
}

TEST(tl_to_ytl, examples) {
  struct conversion_case {
    double tl;
    float ytl;
    const char* text;
  };
  // In the tie case, 3 · UNDERFLOW_TL is 1.5 times the smallest single, halfway between one and
  // two units; two has the even last bit.
  const conversion_case cases[] = {
      {5000000.0, 5.0f, " 5"},
      {123456789.0, 123.456787109375f, " 123.4568"},
      {1.0, 9.999999974752427E-7f, " .000001"},
      {3.4028235677973362E+44, std::numeric_limits<float>::max(), " 3.402823E+38"},
      {-3.4028235677973362E+44, -std::numeric_limits<float>::max(), "-3.402823E+38"},
      {std::nextafter(UNDERFLOW_TL, 1.0), std::numeric_limits<float>::denorm_min(),
       " 1.401298E-45"},
      {-std::nextafter(UNDERFLOW_TL, 1.0), -std::numeric_limits<float>::denorm_min(),
       "-1.401298E-45"},
      {3 * UNDERFLOW_TL, 2 * std::numeric_limits<float>::denorm_min(),
       " 2.802597E-45"},  // tie, even
      {0x1p-126 * 1000000.0, std::numeric_limits<float>::min(), " 1.175494E-38"},
  };
  for (const auto& c : cases) {
    float ytl = lira::tl_to_ytl(c.tl);
    // Compares bits, so a zero with the wrong sign would be noticed.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(ytl), std::bit_cast<std::uint32_t>(c.ytl)) << c.tl;
    EXPECT_EQ(single_text(ytl), c.text) << c.tl;
  }
}

TEST(tl_to_ytl, underflow_keeps_the_sign) {
  EXPECT_EQ(UNDERFLOW_TL, std::ldexp(15625.0, -144));
  EXPECT_EQ(std::bit_cast<std::uint32_t>(lira::tl_to_ytl(UNDERFLOW_TL)), 0x00000000U);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(lira::tl_to_ytl(-UNDERFLOW_TL)), 0x80000000U);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(lira::tl_to_ytl(0.0)), 0x00000000U);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(lira::tl_to_ytl(-0.0)), 0x80000000U);
  EXPECT_EQ(
      std::bit_cast<std::uint32_t>(lira::tl_to_ytl(std::numeric_limits<double>::denorm_min())),
      0x00000000U);
  EXPECT_EQ(single_text(lira::tl_to_ytl(UNDERFLOW_TL)), " 0");
  // The sign of minus zero is kept in the value but not shown in the text.
  EXPECT_EQ(single_text(lira::tl_to_ytl(-UNDERFLOW_TL)), " 0");
}

TEST(tl_to_ytl, overflow_from_the_bound_up) {
  EXPECT_EQ(OVERFLOW_TL, (0x1p128 - 0x1p103) * 1000000.0);
  for (double tl : {OVERFLOW_TL, -OVERFLOW_TL, std::nextafter(OVERFLOW_TL, INFINITY), 1E300,
                    -std::numeric_limits<double>::max()}) {
    // The kernel reports overflow by an empty optional, and tl_to_ytl turns that into the run-time
    // error.
    EXPECT_FALSE(lira::tl_to_ytl_kernel(tl).has_value()) << tl;
    EXPECT_EQ(lira_test::raised_error([tl] { lira::tl_to_ytl(tl); }), lira::ERROR_OVERFLOW) << tl;
  }
  // The double just below the bound still converts.
  EXPECT_EQ(std::nextafter(OVERFLOW_TL, 0.0), 3.4028235677973362E+44);
  EXPECT_TRUE(lira::tl_to_ytl_kernel(std::nextafter(OVERFLOW_TL, 0.0)).has_value());
}

// Whether ytl is tl / 1000000 rounded once to the nearest single, ties to
// even. Each midpoint between neighbouring singles has 25 significant bits,
// so midpoint · 1000000 is an exact double and the check needs no division.
::testing::AssertionResult is_rounded_quotient(double tl, float ytl) {
  double magnitude = std::fabs(tl);
  float y = std::fabs(ytl);
  if (std::signbit(ytl) != std::signbit(tl)) return ::testing::AssertionFailure() << "sign";
  auto bits = std::bit_cast<std::uint32_t>(y);
  bool even = (bits & 1) == 0;
  double y_wide = y;
  if (y != 0) {
    // The lower midpoint. A tie there belongs to ytl only if its last bit is 0. Zero has no lower
    // limit, since the signs were compared before.
    double low = (y_wide + std::nextafter(y, 0.0f)) / 2 * 1000000.0;
    if (magnitude < low || (magnitude == low && !even))
      return ::testing::AssertionFailure() << "too high";
  }
  // The neighbour above the largest single would be infinity. With 2^128 in its place the upper
  // midpoint becomes the overflow bound.
  double up = bits == 0x7F7FFFFFU ? 0x1p128 : static_cast<double>(std::nextafter(y, INFINITY));
  double high = (y_wide + up) / 2 * 1000000.0;
  if (magnitude > high || (magnitude == high && !even))
    return ::testing::AssertionFailure() << "too low";
  return ::testing::AssertionSuccess();
}

TEST(tl_to_ytl, is_the_exact_quotient_rounded_once) {
  std::mt19937_64 random(1000000);
  // Exponents spread evenly from far below the underflow limit. 10^44.5 is about 3.16E+44, just
  // under the overflow bound, so overflow is met only through the random bit patterns.
  std::uniform_real_distribution<double> log_magnitude(-140.0, 44.5);
  for (int i = 0; i < 100000; ++i) {
    double tl =
        i % 2 == 0 ? std::bit_cast<double>(random()) : std::pow(10.0, log_magnitude(random));
    if (!std::isfinite(tl)) continue;
    std::optional<float> ytl = lira::tl_to_ytl_kernel(tl);
    if (std::fabs(tl) >= OVERFLOW_TL) {
      EXPECT_FALSE(ytl.has_value()) << tl;
      continue;
    }
    ASSERT_TRUE(ytl.has_value()) << tl;
    EXPECT_TRUE(is_rounded_quotient(tl, *ytl)) << std::hexfloat << tl << " gives " << *ytl;
  }
}

TEST(tl_to_ytl, midpoints_go_to_even_and_their_neighbours_away) {
  std::mt19937 random(15625);
  for (int i = 0; i < 50000; ++i) {
    // With bit 23 cleared the exponent field can't be 255, so there are no infinities or NaNs; the
    // cleared top bit makes the value positive.
    auto bits = static_cast<std::uint32_t>(random()) & 0x7F7FFFFEU;  // finite, below the largest
    float y = std::bit_cast<float>(bits);
    float next = std::nextafter(y, INFINITY);
    double midpoint = (static_cast<double>(y) + next) / 2 * 1000000.0;
    float even = (bits & 1) == 0 ? y : next;
    EXPECT_EQ(lira::tl_to_ytl(midpoint), even) << std::hexfloat << midpoint;
    // One double below or above the midpoint must already decide the result. Dividing in double
    // and then narrowing would round twice: the quotient can land on the midpoint first and then
    // go to the even side.
    EXPECT_EQ(lira::tl_to_ytl(std::nextafter(midpoint, 0.0)), y) << std::hexfloat << midpoint;
    EXPECT_EQ(lira::tl_to_ytl(std::nextafter(midpoint, INFINITY)), next)
        << std::hexfloat << midpoint;
    EXPECT_EQ(lira::tl_to_ytl(-midpoint), -even);
  }
}

TEST(tl_to_ytl, not_finite_values_pass_through) {
  // An infinite input comes back as a value; the empty optional is kept for finite values that are
  // too large.
  EXPECT_EQ(lira::tl_to_ytl_kernel(INFINITY), std::numeric_limits<float>::infinity());
  EXPECT_EQ(lira::tl_to_ytl_kernel(-INFINITY), -std::numeric_limits<float>::infinity());
  std::optional<float> nan = lira::tl_to_ytl_kernel(std::bit_cast<double>(0xFFF8000000000000));
  ASSERT_TRUE(nan.has_value());
  // A NaN is unequal even to itself, so its bits are compared: the sign and the quiet bit must
  // survive the narrowing.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(*nan), 0xFFC00000U);
}

}  // namespace
