// The 32-bit targets' 128-bit integer (two 64-bit halves) against exact
// big-integer arithmetic, on every target: sums, differences and products
// wrap at 2^128 as the compiler's do, quotients and remainders are exact,
// shifts move bits across the halves at every count.
#include "numbers/wide_integer.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "numbers/big_unsigned.hpp"

namespace {

using lira::two_halves;
using lira_test::big_unsigned;

big_unsigned big(two_halves x) {
  return (big_unsigned(x.high()) << 64) + big_unsigned(x.low());
}

// The low 128 bits: what a wrapping 128-bit operation keeps.
big_unsigned wrapped(const big_unsigned& x) {
  return x - ((x >> 128) << 128);
}

// Halves at the edges of a carry or a borrow, in every pairing, and random ones.
std::vector<two_halves> values() {
  const std::uint64_t edges[] = {
      0, 1, 2, 0xFFFFFFFFu, 1ULL << 32, (1ULL << 32) + 1, 1ULL << 63, ~0ULL - 1, ~0ULL};
  std::vector<two_halves> list;
  for (std::uint64_t high : edges) {
    for (std::uint64_t low : edges) list.emplace_back(high, low);
  }
  std::mt19937_64 random(128);
  for (int i = 0; i < 40; ++i) list.emplace_back(random() >> (random() % 64), random());
  return list;
}

TEST(wide_integer, sum_difference_and_product_wrap_at_two_to_the_128) {
  const big_unsigned modulus = big_unsigned(1) << 128;
  for (two_halves a : values()) {
    for (two_halves b : values()) {
      ASSERT_EQ(big(a + b), wrapped(big(a) + big(b))) << a.high() << ' ' << a.low();
      ASSERT_EQ(big(a - b), wrapped(big(a) + modulus - big(b))) << a.high() << ' ' << a.low();
      ASSERT_EQ(big(a * b), wrapped(big(a) * big(b))) << a.high() << ' ' << a.low();
      ASSERT_EQ(a < b, big(a) < big(b));
      ASSERT_EQ(a == b, big(a) == big(b));
    }
  }
}

TEST(wide_integer, whole_product_of_two_halves) {
  for (two_halves a : values()) {
    for (two_halves b : values()) {
      ASSERT_EQ(big(two_halves::product(a.low(), b.low())),
                big_unsigned(a.low()) * big_unsigned(b.low()))
          << a.low() << " * " << b.low();
    }
  }
}

TEST(wide_integer, quotient_and_remainder_are_exact) {
  for (two_halves a : values()) {
    for (two_halves b : values()) {
      if (b == 0) continue;
      const two_halves q = a / b;
      const two_halves r = a % b;
      ASSERT_TRUE(big(r) < big(b));
      ASSERT_EQ(big(q) * big(b) + big(r), big(a)) << a.high() << ' ' << a.low();
    }
  }
}

TEST(wide_integer, shifts_by_every_count) {
  for (two_halves a : values()) {
    for (int n = 0; n < 128; ++n) {
      ASSERT_EQ(big(a << n), wrapped(big(a) << n)) << n;
      ASSERT_EQ(big(a >> n), big(a) >> n) << n;
    }
  }
}

}  // namespace
