// Whole families of values against exact references built with big integers:
// the decimal exponent estimate next to every power of ten, the 16-digit
// intermediate against exact rounding, and the printed text against the
// value it must denote.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "numbers/big_unsigned.hpp"
#include "numbers/decimal_digits.hpp"
#include "numbers/extended.hpp"
#include "numbers/number_text.hpp"

namespace {

using lira_test::big_ratio;
using lira_test::big_unsigned;

big_ratio exact_magnitude(double a) {
  auto bits = std::bit_cast<std::uint64_t>(a) & ~(std::uint64_t{1} << 63);
  auto field = static_cast<int>(bits >> 52);
  std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
  if (field != 0) m |= std::uint64_t{1} << 52;
  int power = (field == 0 ? 1 : field) - 1075;
  if (power >= 0) return {big_unsigned(m) << power, big_unsigned(1)};
  return {big_unsigned(m), big_unsigned::power_of_two(-power)};
}

const big_unsigned& power_of_ten(int n) {
  static const std::vector<big_unsigned> powers = [] {
    std::vector<big_unsigned> p{big_unsigned(1)};
    for (int i = 1; i <= 400; ++i) p.push_back(big_unsigned(p.back()).multiply_small(10));
    return p;
  }();
  return powers.at(static_cast<std::size_t>(n));
}

// r · 10^j, exactly.
big_ratio times_power_of_ten(const big_ratio& r, int j) {
  if (j >= 0) return {r.num * power_of_ten(j), r.den};
  return {r.num, r.den * power_of_ten(-j)};
}

bool less_than_power_of_ten(const big_ratio& r, int j) {
  big_ratio scaled = times_power_of_ten(r, -j);
  return scaled.num < scaled.den;
}

// K with 10^(K−1) ≤ a < 10^K, that is ⌊log10 a⌋ + 1.
int exact_decade(double a, const big_ratio& exact) {
  int k = static_cast<int>(std::floor(std::log10(a))) + 1;
  while (less_than_power_of_ten(exact, k - 1)) --k;
  while (!less_than_power_of_ten(exact, k)) ++k;
  return k;
}

// A 16-digit intermediate as the integer D (10^15 ≤ D < 10^16) and k, the
// magnitude being about D · 10^(k − 16).
struct sixteen_digits {
  std::uint64_t d;
  int k;
};
constexpr std::uint64_t TEN_15 = 1000000000000000ULL;
constexpr std::uint64_t TEN_16 = 10 * TEN_15;

sixteen_digits implemented_sixteen_digits(double a) {
  lira::digit_record record = lira::decimal_digits(a);
  std::uint64_t d = record.digits;
  for (int i = record.count; i < 16; ++i) d *= 10;
  return {d, record.k};
}

// Whether D·10^(k−16) is a rounded to 16 digits: with r = a·10^(16−k), D
// must lie within half a unit of r, or within 1/128 of a unit beyond that.
// The steps' scaling error is below 9·2^-64 of f < 1, about 0.005 units of
// the 16th digit, and their bias 0.34·2^-64 short of half a unit, so near a
// rounding midpoint either neighbour is the rule's; elsewhere only the exact
// rounding is. A carry to 10^16 is D = 10^15 one decade up.
::testing::AssertionResult is_rounded_to_sixteen_digits(double a, const sixteen_digits& got) {
  big_ratio exact = exact_magnitude(a);
  int decade = exact_decade(a, exact);
  std::uint64_t d = got.d;
  if (got.k == decade + 1 && d == TEN_15) {
    d = TEN_16;
  } else if (got.k != decade || d < TEN_15 || d >= TEN_16) {
    return ::testing::AssertionFailure() << got.d << " k " << got.k << " outside decade " << decade;
  }
  big_ratio r = times_power_of_ten(exact, 16 - decade);
  big_unsigned scaled = r.num << 7;  // 128·r
  if (big_unsigned(128 * d - 65) * r.den <= scaled && scaled < big_unsigned(128 * d + 65) * r.den) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << got.d << " k " << got.k << " is not a rounding";
}

// Checks the digit record's form and its agreement with exact rounding;
// returns the 16 digits the steps chose.
sixteen_digits check_sixteen_digits(double a) {
  lira::digit_record record = lira::decimal_digits(a);
  EXPECT_GE(record.count, 1) << a;
  EXPECT_LE(record.count, 16) << a;
  // Exactly `count` digits, the last one not zero.
  EXPECT_EQ(std::to_string(record.digits).size(), record.count) << a;
  EXPECT_NE(record.digits % 10, 0U) << a;
  sixteen_digits got = implemented_sixteen_digits(a);
  EXPECT_TRUE(is_rounded_to_sixteen_digits(a, got)) << std::hexfloat << a;
  return got;
}

// The value a printed text denotes: the integer I (no trailing zero) and e,
// the text meaning I · 10^e; also checks the text's shape.
struct denoted_value {
  std::uint64_t integer = 0;
  int e = 0;
  bool exponent_form = false;
  int digit_count = 0;
  bool operator==(const denoted_value& o) const { return integer == o.integer && e == o.e; }
};

denoted_value parse_text(const std::string& text, bool negative, char letter) {
  denoted_value v;
  EXPECT_LE(text.size(), 22U) << text;
  EXPECT_EQ(text[0], negative ? '-' : ' ') << text;
  std::size_t i = 1;
  EXPECT_NE(text[i], '0') << "a leading zero in " << text;
  bool after_point = false;
  int places_after_point = 0;
  for (; i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.');
       ++i) {
    if (text[i] == '.') {
      EXPECT_FALSE(after_point) << text;
      after_point = true;
      continue;
    }
    v.integer = 10 * v.integer + static_cast<std::uint64_t>(text[i] - '0');
    if (v.integer != 0) ++v.digit_count;
    if (after_point) ++places_after_point;
  }
  v.e = -places_after_point;
  if (i < text.size()) {
    v.exponent_form = true;
    EXPECT_EQ(text[i], letter) << text;
    char sign = text[i + 1];
    EXPECT_TRUE(sign == '+' || sign == '-') << text;
    std::string digits = text.substr(i + 2);
    int x = std::stoi(digits);
    EXPECT_EQ(digits.size(), x >= 100 ? 3U : 2U) << text;
    v.e += sign == '-' ? -x : x;
    // One digit before the point in exponent form.
    EXPECT_TRUE(text[2] == letter || text[2] == '.') << text;
  }
  while (v.integer != 0 && v.integer % 10 == 0) {
    v.integer /= 10;
    ++v.e;
  }
  return v;
}

// The 16 digits rounded half up to `precision` digits, as I · 10^e.
denoted_value second_rounding(const sixteen_digits& s, int precision) {
  std::uint64_t unit = 1;
  for (int i = 0; i < 16 - precision; ++i) unit *= 10;
  denoted_value v;
  v.integer = (s.d + unit / 2) / unit;
  v.e = s.k - precision;
  while (v.integer % 10 == 0) {
    v.integer /= 10;
    ++v.e;
  }
  return v;
}

void check_text(double value, lira::number_kind kind) {
  bool is_single = kind == lira::number_kind::single_precision;
  int precision = is_single ? 7 : 15;
  lira::number_text_buffer buffer = lira::number_text(value, kind);
  std::string text(reinterpret_cast<const char*>(buffer.bytes), buffer.length);
  sixteen_digits sixteen = check_sixteen_digits(std::fabs(value));
  denoted_value want = second_rounding(sixteen, precision);
  denoted_value got = parse_text(text, std::signbit(value), is_single ? 'E' : 'D');
  EXPECT_EQ(got, want) << text << " for " << std::hexfloat << value;
  // Plain exactly when every digit place fits: at most P before the point
  // and at most P after it.
  int digits = 0;
  for (std::uint64_t n = want.integer; n != 0; n /= 10) ++digits;
  bool fits = want.e >= -precision && want.e <= precision && digits + want.e <= precision;
  EXPECT_EQ(got.exponent_form, !fits) << text;
}

TEST(decimal_exponent_estimate, never_decreases_as_the_magnitude_grows) {
  std::int32_t previous = lira::estimate_decimal_exponent(15309, 128);
  for (std::int32_t e = 15309; e <= 17406; ++e) {
    for (std::uint32_t t = 128; t <= 255; ++t) {
      std::int32_t k = lira::estimate_decimal_exponent(e, t);
      ASSERT_GE(k, previous) << e << " " << t;
      previous = k;
    }
  }
}

// With the estimate monotone, its bound holds for every double once it holds
// for the doubles on both sides of every power of ten.
TEST(decimal_exponent_estimate, is_the_decade_or_one_above_next_to_every_power_of_ten) {
  for (int j = -323; j <= 308; ++j) {
    char literal[16];
    std::snprintf(literal, sizeof literal, "1e%d", j);
    double nearest = std::strtod(literal, nullptr);
    double candidates[] = {std::nextafter(std::nextafter(nearest, 0.0), 0.0),
                           std::nextafter(nearest, 0.0), nearest, std::nextafter(nearest, INFINITY),
                           std::nextafter(std::nextafter(nearest, INFINITY), INFINITY)};
    for (double a : candidates) {
      if (a == 0 || std::isinf(a)) continue;
      lira::extended x = lira::extended_from_double(a);
      std::int32_t k = lira::estimate_decimal_exponent(
          x.exponent, static_cast<std::uint32_t>(x.significand >> 56));
      int decade = exact_decade(a, exact_magnitude(a));  // ⌊log10 a⌋ + 1
      EXPECT_TRUE(k == decade - 1 || k == decade) << std::hexfloat << a << " k " << k;
    }
  }
}

TEST(number_text_family, powers_of_ten_as_doubles) {
  for (int j = -307; j <= 308; ++j) {
    char literal[16];
    std::snprintf(literal, sizeof literal, "1e%d", j);
    double value = std::strtod(literal, nullptr);
    std::string want;
    if (j >= 0 && j <= 14) {
      want = " 1" + std::string(static_cast<std::size_t>(j), '0');
    } else if (j < 0 && j >= -15) {
      want = " ." + std::string(static_cast<std::size_t>(-j - 1), '0') + "1";
    } else {
      char exponent[16];
      std::snprintf(exponent, sizeof exponent, "%c%02d", j < 0 ? '-' : '+', j < 0 ? -j : j);
      want = std::string(" 1D") + exponent;
    }
    lira::number_text_buffer buffer = lira::number_text(value, lira::number_kind::double_precision);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.bytes), buffer.length), want) << j;
    check_text(value, lira::number_kind::double_precision);
    check_text(-value, lira::number_kind::double_precision);
  }
}

TEST(number_text_family, powers_of_ten_as_singles) {
  // Below 1E-38 singles are subnormal and too coarse to land near the power.
  for (int j = -45; j <= 38; ++j) {
    char literal[16];
    std::snprintf(literal, sizeof literal, "1e%d", j);
    float value = std::strtof(literal, nullptr);
    check_text(lira::widen_single(value), lira::number_kind::single_precision);
  }
}

TEST(number_text_family, every_binary_exponent) {
  std::mt19937_64 random(20260101);
  for (std::uint64_t field = 0; field < 2047; ++field) {
    for (int i = 0; i < 3; ++i) {
      std::uint64_t fraction = random() & ((std::uint64_t{1} << 52) - 1);
      if (i == 0) fraction = field == 0 ? 1 : 0;  // the binade's first value
      double value = std::bit_cast<double>(field << 52 | fraction);
      check_text(value, lira::number_kind::double_precision);
    }
  }
  for (std::uint32_t field = 0; field < 255; ++field) {
    for (std::uint32_t fraction : {0U, 1U, 0x7FFFFFU, 0x400000U}) {
      if (field == 0 && fraction == 0) continue;
      float value = std::bit_cast<float>(field << 23 | fraction);
      check_text(lira::widen_single(value), lira::number_kind::single_precision);
    }
  }
}

TEST(number_text_family, random_doubles_and_singles) {
  std::mt19937_64 random(42);
  for (int i = 0; i < 3000; ++i) {
    double value = std::bit_cast<double>(random());
    if (!std::isfinite(value) || value == 0) continue;
    check_text(value, lira::number_kind::double_precision);
  }
  for (int i = 0; i < 3000; ++i) {
    float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (!std::isfinite(value) || value == 0) continue;
    check_text(lira::widen_single(value), lira::number_kind::single_precision);
  }
  // Amounts of money: whole numbers and cents across the usual range.
  std::uniform_int_distribution<std::uint64_t> amounts(1, 100000000000000000ULL);
  for (int i = 0; i < 2000; ++i) {
    std::uint64_t n = amounts(random) >> (random() % 40);
    if (n == 0) continue;
    check_text(static_cast<double>(n), lira::number_kind::double_precision);
    check_text(static_cast<double>(n) / 100, lira::number_kind::double_precision);
    check_text(lira::widen_single(static_cast<float>(n) / 100),
               lira::number_kind::single_precision);
  }
}

}  // namespace
