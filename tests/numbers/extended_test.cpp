// The extended number's arithmetic against the x87's own 64-bit-precision
// arithmetic (where long double is that format), and its conversions.
#include "numbers/extended.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "numbers/pow10_table.hpp"

namespace {

using lira::extended;

#if LDBL_MANT_DIG == 64
long double to_long_double(const extended& x) {
  return std::ldexp(static_cast<long double>(x.significand), x.exponent - 16446);
}
extended from_long_double(long double v) {
  int exponent = 0;
  long double fraction = std::frexp(v, &exponent);  // in [0.5, 1)
  return {static_cast<std::uint64_t>(std::ldexp(fraction, 64)), exponent + 16382};
}
#endif

TEST(extended_multiply, halfway_products_round_to_even) {
  struct product_case {
    extended a;
    extended b;
    extended product;
  };
  const product_case cases[] = {
      // (2^63 + 1)·1.5: the dropped half meets an odd kept significand, up.
      {{0x8000000000000001, 16383}, {0xC000000000000000, 16383}, {0xC000000000000002, 16383}},
      // (2^63 + 3)·1.5: the dropped half meets an even one, down.
      {{0x8000000000000003, 16383}, {0xC000000000000000, 16383}, {0xC000000000000004, 16383}},
      // Products from 2^127 up drop 64 bits: halves again, to even.
      {{0xAAAAAAAAAAAAAAAE, 16383}, {0xC000000000000000, 16383}, {0x8000000000000002, 16384}},
      {{0xAAAAAAAAAAAAAAB2, 16383}, {0xC000000000000000, 16383}, {0x8000000000000006, 16384}},
      // Exact, just below 2^127.
      {{0xAAAAAAAAAAAAAAAA, 16383}, {0xC000000000000000, 16383}, {0xFFFFFFFFFFFFFFFF, 16383}},
      // Rounding up carries into a new leading bit.
      {{0xFFFFFFFFFFFFFFFF, 16383}, {0xFFFFFFFFFFFFFFFF, 16383}, {0xFFFFFFFFFFFFFFFE, 16384}},
      {{0xFFFFFFFFFFFFFFFF, 16383}, {0x8000000000000001, 16383}, {0x8000000000000000, 16384}},
      // 2^127 − 2, shifted to 2^128 − 4: all ones kept, the rest rounds up.
      {{0x8000000000000001, 16383}, {0xFFFFFFFFFFFFFFFE, 16383}, {0x8000000000000000, 16384}},
      {{0x8000000000000000, 16383}, {0x9C40000000000000, 16396}, {0x9C40000000000000, 16396}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lira::multiply(c.a, c.b), c.product)
        << std::hex << c.a.significand << " " << c.b.significand;
    EXPECT_EQ(lira::multiply(c.b, c.a), c.product);
  }
  EXPECT_TRUE(lira::multiply(extended{}, cases[0].a).is_zero());
}

TEST(extended_multiply, agrees_with_the_fpu_at_sixty_four_bit_precision) {
#if LDBL_MANT_DIG == 64
  std::mt19937_64 random(1332);
  auto check = [](const extended& a, const extended& b) {
    extended want = from_long_double(to_long_double(a) * to_long_double(b));
    EXPECT_EQ(lira::multiply(a, b), want) << std::hex << a.significand << " " << b.significand;
  };
  for (int i = 0; i < 200000; ++i) {
    extended a{random() | (std::uint64_t{1} << 63),
               16383 + static_cast<int>(random() % 2001) - 1000};
    extended b{random() | (std::uint64_t{1} << 63),
               16383 + static_cast<int>(random() % 2001) - 1000};
    check(a, b);
  }
  // Exact halves: a·1.5 drops exactly one half when a is odd (lower half of
  // the product range) or a ≡ 2 mod 4 (upper half).
  const extended three_halves{0xC000000000000000, 16383};
  for (int i = 0; i < 20000; ++i) {
    std::uint64_t a = random() | (std::uint64_t{1} << 63);
    check({a | 1, 16383}, three_halves);
    check({(a & ~std::uint64_t{3}) | 2, 16383}, three_halves);
  }
#else
  GTEST_SKIP() << "long double is not the 80-bit format here";
#endif
}

// Number entry scales with multiply_nonzero: the products just below 2^127
// whose rounding carries into a new bit, and exact ties of a * 3 * 2^62.
TEST(extended_multiply, nonzero_product_carries_and_ties_like_the_fpu) {
#if LDBL_MANT_DIG == 64
  std::mt19937_64 random(127);
  constexpr std::uint64_t TOP = std::uint64_t{1} << 63;
  for (int i = 0; i < 200000; ++i) {
    std::uint64_t a = random() | TOP;
    std::uint64_t b = random() | TOP;
    if (i % 2 == 0) b = static_cast<std::uint64_t>(((lira::uint128{1} << 127) - 1) / a);
    if (i % 7 == 0) {
      // The rest below the kept bits is 0, 2^62 or 2^63: exact ties.
      b = std::uint64_t{3} << 62;
      a = (a & ~std::uint64_t{3}) | (random() % 4);
    }
    extended x = {a, 16000 + static_cast<std::int32_t>(random() % 800)};
    extended y = {b, 16000 + static_cast<std::int32_t>(random() % 800)};
    ASSERT_EQ(lira::multiply_nonzero(x, y), from_long_double(to_long_double(x) * to_long_double(y)))
        << std::hex << a << " * " << b;
  }
#else
  GTEST_SKIP() << "long double is not the 80-bit format here";
#endif
}

TEST(extended, orders_magnitudes) {
  const extended one{0x8000000000000000, 16383};
  const extended just_below_one{0xFFFFFFFFFFFFFFFF, 16382};
  const extended just_above_one{0x8000000000000001, 16383};
  EXPECT_LT(just_below_one, one);
  EXPECT_LT(one, just_above_one);
  EXPECT_LT(extended{}, just_below_one);
  EXPECT_GT(one, extended{});
  EXPECT_EQ(one <=> one, std::strong_ordering::equal);
  EXPECT_EQ(extended{} <=> extended{}, std::strong_ordering::equal);
}

TEST(extended, from_integers_and_doubles) {
  EXPECT_EQ(lira::extended_from_u64(1), (extended{0x8000000000000000, 16383}));
  EXPECT_EQ(lira::extended_from_u64(10), (extended{0xA000000000000000, 16386}));
  EXPECT_EQ(lira::extended_from_u64(~std::uint64_t{0}), (extended{~std::uint64_t{0}, 16446}));
  EXPECT_TRUE(lira::extended_from_u64(0).is_zero());
  EXPECT_EQ(lira::extended_from_double(1.0), (extended{0x8000000000000000, 16383}));
  EXPECT_EQ(lira::extended_from_double(std::numeric_limits<double>::denorm_min()),
            (extended{0x8000000000000000, 16383 - 1074}));
  EXPECT_EQ(lira::extended_from_double(std::numeric_limits<double>::max()),
            (extended{0xFFFFFFFFFFFFF800, 16383 + 1023}));
}

TEST(extended, to_double_rounds_like_the_fpu) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 100000; ++i) {
    double d = std::bit_cast<double>(random() & ~(std::uint64_t{1} << 63));
    if (!std::isfinite(d)) continue;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(
                  lira::extended_to_double(lira::extended_from_double(d), false)),
              std::bit_cast<std::uint64_t>(d));
    EXPECT_EQ(lira::extended_to_double(lira::extended_from_double(d), true), -d);
  }
#if LDBL_MANT_DIG == 64
  // Arbitrary 64-bit significands over the whole double range, subnormals
  // and the rounding into them included.
  for (int i = 0; i < 100000; ++i) {
    extended x{random() | (std::uint64_t{1} << 63), 15300 + static_cast<int>(random() % 2106)};
    if (i % 4 == 0) x.significand = (x.significand & ~std::uint64_t{0xFFF}) | 0x400;  // halves
    double want = static_cast<double>(to_long_double(x));
    EXPECT_EQ(lira::extended_to_double(x, false), want)
        << std::hex << x.significand << " " << std::dec << x.exponent;
  }
#endif
}

// Number entry rounds its scaled magnitudes with extended_to_double: around
// the normal/subnormal border, on exact ties, with carries out of the 53 bits
// kept, up to just below the overflow bound B.
TEST(extended, to_double_carries_and_ties_like_the_fpu) {
#if LDBL_MANT_DIG == 64
  std::mt19937_64 random(1074);
  constexpr std::uint64_t TOP = std::uint64_t{1} << 63;
  for (int i = 0; i < 200000; ++i) {
    std::uint64_t significand = random() | TOP;
    if (i % 3 == 0) significand = (significand & ~std::uint64_t{0x7FF}) | 0x400;  // a tie
    if (i % 5 == 0) significand |= 0x7FF;  // carries out of the 53 bits kept
    auto exponent = static_cast<std::int32_t>(15300 + random() % (17406 - 15300));
    extended x = {significand, exponent};
    if (x >= lira::OVERFLOW_BOUND_B) continue;
    bool negative = (random() & 1) != 0;
    long double want = negative ? -to_long_double(x) : to_long_double(x);
    ASSERT_EQ(std::bit_cast<std::uint64_t>(lira::extended_to_double(x, negative)),
              std::bit_cast<std::uint64_t>(static_cast<double>(want)))
        << std::hex << significand << " " << std::dec << exponent;
  }
#else
  GTEST_SKIP() << "long double is not the 80-bit format here";
#endif
}

}  // namespace
