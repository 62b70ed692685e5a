// Every fast path of the number kernels against the general path it stands
// for, over its whole boundary: number entry's plain items (integers and
// amounts with one or two decimals among them, and items that start with a
// digit) and their one-product scaling, number text's integers and its
// direct digits, TL to YTL's 64-bit quotient.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "numbers/conversions.hpp"
#include "numbers/number_scale.hpp"
#include "numbers/number_text.hpp"
#include "numbers/parse_number.hpp"

namespace {

using lira::item_type;
using lira::number_kind;

constexpr std::uint64_t TWO_53 = std::uint64_t{1} << 53;

std::string digits_text(std::uint64_t digits, int fraction, bool negative) {
  std::string text = std::to_string(digits);
  if (fraction > 0) {
    if (static_cast<int>(text.size()) <= fraction)
      text.insert(0, static_cast<std::size_t>(fraction + 1) - text.size(), '0');
    text.insert(text.size() - static_cast<std::size_t>(fraction), ".");
  }
  return negative ? "-" + text : text;
}

// The kernel (with its fast path) gives the general rules' value bit for bit.
void expect_entry_unchanged(const std::string& text) {
  const auto* line = reinterpret_cast<const unsigned char*>(text.c_str());
  for (item_type type : {item_type::double_item, item_type::single_item}) {
    lira::parse_result fast = lira::parse_number_kernel(line, 0, type);
    lira::parse_result general = lira::parse_number_general(line, 0, type);
    ASSERT_EQ(std::bit_cast<std::uint64_t>(fast.value), std::bit_cast<std::uint64_t>(general.value))
        << text << (type == item_type::single_item ? " (single)" : " (double)");
    ASSERT_EQ(fast.error, general.error) << text;
    ASSERT_EQ(fast.next, general.next) << text;
  }
}

std::string text_of(const lira::number_text_buffer& t) {
  return {reinterpret_cast<const char*>(t.bytes), t.length};
}

void expect_text_unchanged(double value, number_kind kind) {
  ASSERT_EQ(text_of(lira::number_text(value, kind)),
            text_of(lira::number_text_general(value, kind)))
      << std::hexfloat << value;
}

void expect_quotient_unchanged(double tl) {
  std::optional<float> fast = lira::tl_to_ytl_kernel(tl);
  std::optional<float> general = lira::tl_to_ytl_general(tl);
  ASSERT_EQ(fast.has_value(), general.has_value()) << std::hexfloat << tl;
  if (fast) {
    ASSERT_EQ(std::bit_cast<std::uint32_t>(*fast), std::bit_cast<std::uint32_t>(*general))
        << std::hexfloat << tl;
  }
}

// Integers next to every power of two and of ten up to 2^64, where the fast
// paths begin and end and where their digits and exponents change.
std::vector<std::uint64_t> boundary_integers() {
  std::vector<std::uint64_t> values;
  auto around = [&values](std::uint64_t centre) {
    for (std::uint64_t d = 0; d <= 3; ++d) {
      values.push_back(centre + d);
      if (centre >= d) values.push_back(centre - d);
    }
  };
  for (int k = 0; k < 64; ++k) around(std::uint64_t{1} << k);
  std::uint64_t ten = 1;
  for (int k = 0; k < 20; ++k, ten *= 10) around(ten);
  around(UINT64_MAX - 3);
  return values;
}

// The benchmarks' amounts: three quarters integers from 1 to 10^12, one
// quarter with two decimals.
std::vector<std::string> money_amounts(int count) {
  std::mt19937_64 random(19);
  std::vector<std::string> amounts;
  for (int i = 0; i < count; ++i) {
    std::uint64_t amount = 1 + random() % 1000000000000ULL;
    amounts.push_back(random() % 4 == 0 ? digits_text(amount * 100 + random() % 100, 2, false)
                                        : std::to_string(amount));
  }
  return amounts;
}

TEST(number_entry_fast_path, agrees_at_every_power_of_two_and_ten) {
  for (std::uint64_t digits : boundary_integers()) {
    for (int fraction = 0; fraction <= 3; ++fraction) {
      for (bool negative : {false, true}) {
        std::string text = digits_text(digits, fraction, negative);
        if (text.size() - negative - (fraction > 0) > 19) continue;  // not a plain item
        expect_entry_unchanged(text);
      }
    }
  }
}

TEST(number_entry_fast_path, agrees_on_every_small_amount) {
  for (std::uint64_t digits = 0; digits <= 100000; ++digits) {
    for (int fraction = 0; fraction <= 2; ++fraction)
      expect_entry_unchanged(digits_text(digits, fraction, false));
  }
}

TEST(number_entry_fast_path, agrees_on_random_amounts_up_to_two_to_the_53) {
  std::mt19937_64 random(53);
  for (int i = 0; i < 200000; ++i) {
    std::uint64_t digits = random() >> (11 + random() % 53);  // every bit length up to 53
    expect_entry_unchanged(digits_text(digits, static_cast<int>(i % 3), i % 7 == 0));
  }
  for (const std::string& amount : money_amounts(20000)) expect_entry_unchanged(amount);
}

TEST(number_entry_fast_path, keeps_leading_zeros_and_signs) {
  for (const char* text : {"0", "-0", "+0", "0.00", "-0.00", "007", "0.05", "-.5", "+.25", "00.10",
                           "9007199254740991", "9007199254740992", "9007199254740993",
                           "90071992547409.91", "90071992547409.93", "0000000000000000001"}) {
    expect_entry_unchanged(text);
  }
}

// The double the general rules give the text of digits / 10^fraction.
double general_value(std::uint64_t digits, std::uint32_t fraction) {
  std::string text = digits_text(digits, static_cast<int>(fraction), false);
  const auto* line = reinterpret_cast<const unsigned char*>(text.c_str());
  return lira::parse_number_general(line, 0, item_type::double_item).value;
}

// The one-product scaling gives the general rules' double wherever it does
// not decline; `declined` counts where it did. (Where it declines, the
// kernel takes the two-product scaling, plain_to_double, held to the same
// rules by the entry tests next to midpoints.)
void expect_scaled_unchanged(std::uint64_t digits, std::uint32_t fraction, int& declined) {
  double scaled = 0;
  if (!lira::scaled_plain_to_double(digits, fraction, scaled)) {
    ++declined;
    return;
  }
  ASSERT_EQ(std::bit_cast<std::uint64_t>(scaled),
            std::bit_cast<std::uint64_t>(general_value(digits, fraction)))
      << digits << " / 10^" << fraction;
}

constexpr std::uint64_t TEN_19 = 10000000000000000000ULL;

TEST(number_entry_fast_path, one_product_agrees_at_every_power_of_two_and_ten) {
  int declined = 0;
  for (std::uint64_t digits : boundary_integers()) {
    if (digits == 0 || digits >= TEN_19) continue;
    for (std::uint32_t fraction = 0; fraction <= 19; ++fraction)
      expect_scaled_unchanged(digits, fraction, declined);
  }
}

TEST(number_entry_fast_path, one_product_agrees_on_random_digits_of_every_length) {
  std::mt19937_64 random(19);
  int declined = 0;
  for (int i = 0; i < 400000; ++i) {
    std::uint64_t digits = random() >> (random() % 64);  // every bit length
    if (digits == 0 || digits >= TEN_19) continue;
    expect_scaled_unchanged(digits, static_cast<std::uint32_t>(i % 20), declined);
  }
  // About 17 in 2048 products lie next to a midpoint and are declined.
  EXPECT_GT(declined, 1000);
  EXPECT_LT(declined, 8000);
}

// Decimals next to a midpoint of doubles: the double d's midpoint with its
// neighbour, written with 17 to 19 digits and rounded down and up there, where
// the scalings may round either way and the one product must decline or agree.
TEST(number_entry_fast_path, one_product_agrees_next_to_midpoints) {
  std::mt19937_64 random(1019);
  int declined = 0;
  for (int i = 0; i < 100000; ++i) {
    auto fraction = static_cast<std::uint32_t>(random() % 20);
    std::uint64_t digits = 1 + random() % (TEN_19 - 1);
    double d = general_value(digits, fraction);
    double up = std::nextafter(d, 2 * d);
    // The midpoint times 10^fraction, as a 19-digit integer when it fits.
    long double mid = (static_cast<long double>(d) + up) / 2 * std::pow(10.0L, fraction);
    if (mid < 1 || mid >= static_cast<long double>(TEN_19) - 2) continue;
    auto near = static_cast<std::uint64_t>(mid);
    for (std::uint64_t n : {near - 1, near, near + 1, near + 2}) {
      expect_scaled_unchanged(n, fraction, declined);
      expect_entry_unchanged(digits_text(n, static_cast<int>(fraction), i % 2 == 0));
    }
  }
  EXPECT_GT(declined, 100000);
  // The examples where the scaling's steps are not the exact rounding.
  for (const char* text : {"6842937827556969.5", "302439390.48001948", "9007199254740993.0001"})
    expect_entry_unchanged(text);
}

// Random plain items of 1 to 19 digits with the point anywhere, as typed:
// with and without a sign, blanks before and after, leading zeros.
TEST(number_entry_fast_path, agrees_on_random_decimals_of_every_length) {
  std::mt19937_64 random(4096);
  for (int i = 0; i < 200000; ++i) {
    auto count = static_cast<int>(1 + random() % 19);
    auto point = static_cast<int>(random() % (count + 2));  // count + 1: no point
    std::string text;
    for (int d = 0; d < count; ++d) {
      if (d == point) text += '.';
      text += static_cast<char>('0' + random() % 10);
    }
    if (point == count) text += '.';
    switch (i % 8) {
      case 1:
        text = "-" + text;
        break;
      case 2:
        text = "+" + text;
        break;
      case 3:
        text = "  " + text + "  ";
        break;
      case 4:
        text += ",5";
        break;
      default:
        break;
    }
    expect_entry_unchanged(text);
  }
}

TEST(number_text_fast_path, agrees_at_every_power_of_two_and_ten) {
  for (std::uint64_t n : boundary_integers()) {
    for (double value : {static_cast<double>(n), -static_cast<double>(n)}) {
      expect_text_unchanged(value, number_kind::double_precision);
      expect_text_unchanged(lira::widen_single(static_cast<float>(value)),
                            number_kind::single_precision);
      // The neighbours that are not integers.
      expect_text_unchanged(std::nextafter(value, 0.0), number_kind::double_precision);
      expect_text_unchanged(std::nextafter(value, 2 * value), number_kind::double_precision);
    }
  }
}

TEST(number_text_fast_path, agrees_on_every_single_integer_and_many_doubles) {
  for (std::uint32_t n = 0; n <= 10000000; n += (n < 100000 ? 1 : 97)) {
    expect_text_unchanged(static_cast<double>(n), number_kind::single_precision);
    expect_text_unchanged(static_cast<double>(n), number_kind::double_precision);
  }
  std::mt19937_64 random(15);
  for (int i = 0; i < 200000; ++i) {
    double integer = static_cast<double>(random() >> (14 + random() % 50));  // up to 2^50 > 10^15
    expect_text_unchanged(integer, number_kind::double_precision);
    expect_text_unchanged(integer + 0.5, number_kind::double_precision);
    expect_text_unchanged(lira::widen_single(static_cast<float>(integer)),
                          number_kind::single_precision);
  }
}

// A double and its neighbours, `count` ulps on each side, in both kinds (as a
// double, and as the single nearest to it and that single's neighbours).
void expect_texts_unchanged_around(double centre, int count) {
  double down = centre;
  double up = centre;
  float single = static_cast<float>(centre);
  float single_down = single;
  float single_up = single;
  for (int i = 0; i <= count; ++i) {
    for (double d : {down, up}) {
      if (std::isfinite(d)) expect_text_unchanged(d, number_kind::double_precision);
    }
    for (float f : {single_down, single_up}) {
      if (std::isfinite(f)) {
        expect_text_unchanged(lira::widen_single(f), number_kind::single_precision);
      }
    }
    down = std::nextafter(down, 0.0);
    up = std::nextafter(up, INFINITY);
    single_down = std::nextafter(single_down, 0.0f);
    single_up = std::nextafter(single_up, INFINITY);
  }
}

// 10^j as the nearest double (strtod rounds correctly).
double power_of_ten(int j) {
  return std::strtod(("1e" + std::to_string(j)).c_str(), nullptr);
}

TEST(number_text_direct_digits, agree_next_to_every_power_of_ten) {
  // Where the decimal exponent changes, the chain's correction and the
  // carry through all nines happen.
  for (int j = -324; j <= 308; ++j) expect_texts_unchanged_around(power_of_ten(j), 40);
  expect_texts_unchanged_around(DBL_MAX, 40);
  expect_texts_unchanged_around(std::numeric_limits<double>::denorm_min(), 40);
  expect_texts_unchanged_around(DBL_MIN, 40);
}

TEST(number_text_direct_digits, agree_next_to_the_rounding_boundaries) {
  // U + B within w of an integer, with U the magnitude's first digits and B
  // just above one half: U = n + 1/2 − 922·10^P·2^-64 for an n of P digits,
  // where the chain's rounding decides and the direct digits hand over.
  std::mt19937_64 random(1015);
  for (int i = 0; i < 20000; ++i) {
    auto n = static_cast<double>(100000000000000ULL + random() % 900000000000000ULL);
    int j = static_cast<int>(random() % 600) - 320;
    expect_texts_unchanged_around((n + 0.45002) * std::pow(10.0, j), 3);
    expect_texts_unchanged_around((n + 0.5) * std::pow(10.0, j), 2);
    auto n7 = static_cast<double>(1000000 + random() % 9000000);
    int j7 = static_cast<int>(random() % 80) - 45;
    expect_texts_unchanged_around((n7 + 0.5) * std::pow(10.0, j7), 3);
    expect_texts_unchanged_around((n7 + 0.4999999995) * std::pow(10.0, j7), 3);
  }
}

TEST(number_text_direct_digits, agree_at_every_binary_exponent) {
  for (int e = -1074; e <= 1023; ++e) {
    for (double m : {1.0, 1.25, 1.5, 1.9999999999999998}) {
      double d = std::ldexp(m, e);
      if (std::isfinite(d) && d != 0) expect_texts_unchanged_around(d, 2);
    }
  }
}

TEST(number_text_direct_digits, agree_on_short_decimals_and_arbitrary_bits) {
  // The amounts with cents and other short decimals, the usual magnitudes
  // that are no integers.
  std::mt19937_64 random(100);
  for (int i = 0; i < 200000; ++i) {
    std::uint64_t digits = random() >> (random() % 64);
    for (double divisor : {10.0, 100.0, 1000.0, 1e6, 1e15}) {
      double d = static_cast<double>(digits) / divisor;
      expect_text_unchanged(d, number_kind::double_precision);
      expect_text_unchanged(-d, number_kind::double_precision);
      expect_text_unchanged(lira::widen_single(static_cast<float>(d)),
                            number_kind::single_precision);
    }
    std::uint64_t bits = random();
    expect_text_unchanged(std::bit_cast<double>(bits), number_kind::double_precision);
    expect_text_unchanged(
        lira::widen_single(std::bit_cast<float>(static_cast<std::uint32_t>(bits))),
        number_kind::single_precision);
  }
}

TEST(tl_to_ytl_fast_path, agrees_next_to_the_midpoints_of_singles) {
  std::mt19937 random(6);
  for (int i = 0; i < 200000; ++i) {
    // A normal single y and the midpoint above it, times 10^6, and its
    // neighbours: the quotients closest to a rounding boundary.
    auto bits = static_cast<std::uint32_t>(random() % 0x7F000000U) + 0x00800000U;
    double y = static_cast<double>(std::bit_cast<float>(bits));
    double up = static_cast<double>(std::bit_cast<float>(bits + 1));
    double tl = (y + (up - y) / 2) * 1000000;
    for (double near : {tl, std::nextafter(tl, 0.0), std::nextafter(tl, 2 * tl), y * 1000000}) {
      expect_quotient_unchanged(near);
      expect_quotient_unchanged(-near);
    }
  }
}

TEST(tl_to_ytl_fast_path, agrees_at_the_ends_of_the_single_range) {
  // The smallest normal single and the overflow bound, times 10^6, and the
  // doubles around them; then every binary exponent of the doubles.
  for (double edge : {0x1p-126 * 1000000, 0x1.fffffeffffffp127 * 1000000, 0x1.ffffffp127 * 1000000,
                      0x1p128 * 1000000}) {
    double d = edge;
    for (int i = 0; i < 1000; ++i) d = std::nextafter(d, 0.0);
    for (int i = 0; i < 2000; ++i, d = std::nextafter(d, DBL_MAX)) expect_quotient_unchanged(d);
  }
  for (int e = -1074; e <= 1023; ++e) {
    expect_quotient_unchanged(std::ldexp(1.0, e));
    expect_quotient_unchanged(std::ldexp(1.5, e));
    expect_quotient_unchanged(std::nextafter(std::ldexp(1.0, e), 0.0));
  }
  constexpr double INF = std::numeric_limits<double>::infinity();
  for (double special :
       {0.0, -0.0, INF, -INF, std::numeric_limits<double>::quiet_NaN(), DBL_MAX, DBL_MIN}) {
    expect_quotient_unchanged(special);
  }
}

TEST(tl_to_ytl_fast_path, agrees_on_the_usual_amounts) {
  for (const std::string& amount : money_amounts(20000)) {
    expect_quotient_unchanged(std::stod(amount));
  }
  std::mt19937_64 random(64);
  for (int i = 0; i < 200000; ++i) expect_quotient_unchanged(std::bit_cast<double>(random()));
}

}  // namespace
