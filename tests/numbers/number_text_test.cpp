// The number texts of singles and doubles, one line per case, grouped by the
// part of the conversion that each case exercises.
#include "numbers/number_text.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "numbers/decimal_digits.hpp"
#include "numbers/powers_of_ten.hpp"

namespace {

using lira::number_kind;

std::string text_of(double value, number_kind kind) {
  lira::number_text_buffer text = lira::number_text(value, kind);
  return std::string(reinterpret_cast<const char*>(text.bytes), text.length);
}
std::string single_text(float value) {
  return text_of(lira::widen_single(value), number_kind::single_precision);
}
std::string double_text(double value) {
  return text_of(value, number_kind::double_precision);
}

struct single_case {
  float value;
  const char* text;
};
struct double_case {
  double value;
  const char* text;
};

TEST(number_text, singles_plain_form) {
  const single_case cases[] = {
      {5.0f, " 5"},
      {-5.0f, "-5"},
      {0.1f, " .1"},  // stored 0.100000001490116…
      {1.0f / 3.0f, " .3333333"},
      {2.0f / 3.0f, " .6666667"},
      {1234567.0f, " 1234567"},
      {9999999.0f, " 9999999"},   // seven places before the point still fit
      {1234.5678f, " 1234.568"},  // stored 1234.5677490234375
      {1E-7f, " .0000001"},       // seven places after the point still fit
      {1.5E-6f, " .0000015"},
      {-0.25f, "-.25"},
      {100.0f, " 100"},
      {1000000.0f, " 1000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(single_text(c.value), c.text) << c.value;
}

TEST(number_text, singles_exponent_form) {
  const single_case cases[] = {
      {10000000.0f, " 1E+07"},  // eight places before the point
      {12345678.0f, " 1.234568E+07"},
      {1.5E-7f, " 1.5E-07"},  // eight places after the point
      {1E-8f, " 1E-08"},
      {3.4E38f, " 3.4E+38"},  // stored 3.39999995…E38
      {std::numeric_limits<float>::max(), " 3.402823E+38"},
      {-1E10f, "-1E+10"},
  };
  for (const auto& c : cases) EXPECT_EQ(single_text(c.value), c.text) << c.value;
}

TEST(number_text, doubles_plain_form) {
  const double_case cases[] = {
      {5000000.0, " 5000000"},
      {123456789000000.0, " 123456789000000"},  // trailing zeros count as places
      {999999999999999.0, " 999999999999999"},
      {1.0 / 3.0, " .333333333333333"},
      {2.0 / 3.0, " .666666666666667"},
      {0.1 + 0.2, " .3"},  // 0.30000000000000004
      {1E-15, " .000000000000001"},
      {100000.001490116119384765625, " 100000.001490116"},  // 0.1 as a single, times 1000000
      {-2.5, "-2.5"},
  };
  for (const auto& c : cases) EXPECT_EQ(double_text(c.value), c.text) << c.value;
}

TEST(number_text, doubles_exponent_form) {
  const double_case cases[] = {
      {1E15, " 1D+15"},
      {1E16, " 1D+16"},
      {123456789012345678.0, " 1.23456789012346D+17"},
      {1.5E-15, " 1.5D-15"},
      {1E-20, " 1D-20"},
      {1E100, " 1D+100"},  // three exponent digits from 100 on
      {1E-100, " 1D-100"},
      {-1E300, "-1D+300"},
      {std::numeric_limits<double>::max(), " 1.79769313486232D+308"},
      {-std::numeric_limits<double>::max(), "-1.79769313486232D+308"},  // the longest text
  };
  for (const auto& c : cases) EXPECT_EQ(double_text(c.value), c.text) << c.value;
}

TEST(number_text, rounding_carries_and_halves) {
  // Half up on the digit string, not to even.
  EXPECT_EQ(single_text(1234568.5f), " 1234569");
  EXPECT_EQ(single_text(1234567.5f), " 1234568");
  // Carries through all digits gain a place: 16 digits 9999999747378752.
  EXPECT_EQ(single_text(1E-5f), " .00001");
  EXPECT_EQ(double_text(999999999999999.875), " 1D+15");
  EXPECT_EQ(single_text(9999999.5f), " 1E+07");
  // Two-stage rounding: exactly 28936.09447133774665…, 16 digits …3775, so
  // the 15-digit text ends in 8 where one rounding would give 7.
  EXPECT_EQ(double_text(28936.094471337747), " 28936.0944713378");
  // A 17th digit of exactly 5 rounds down in the 16-digit stage.
  EXPECT_EQ(double_text(2299584864484632.5), " 2.29958486448463D+15");
}

TEST(number_text, zeros_and_subnormals) {
  EXPECT_EQ(single_text(0.0f), " 0");
  EXPECT_EQ(single_text(-0.0f), " 0");
  EXPECT_EQ(double_text(0.0), " 0");
  EXPECT_EQ(double_text(-0.0), " 0");
  EXPECT_EQ(single_text(std::numeric_limits<float>::denorm_min()), " 1.401298E-45");
  EXPECT_EQ(single_text(-std::numeric_limits<float>::denorm_min()), "-1.401298E-45");
  EXPECT_EQ(single_text(std::numeric_limits<float>::min()), " 1.175494E-38");
  EXPECT_EQ(double_text(std::numeric_limits<double>::denorm_min()), " 4.94065645841247D-324");
  EXPECT_EQ(double_text(std::numeric_limits<double>::min()), " 2.2250738585072D-308");
  EXPECT_EQ(double_text(std::bit_cast<double>(std::uint64_t{0x000FFFFFFFFFFFFF})),
            " 2.2250738585072D-308");
}

TEST(number_text, words_for_values_that_are_not_finite) {
  struct word_case {
    std::uint64_t bits;
    const char* text;
  };
  const word_case cases[] = {
      {0x7FF0000000000000, " 1.#INF"},  {0xFFF0000000000000, "-1.#INF"},
      {0xFFF8000000000000, "-1.#IND"},   // the default NaN: sign and quiet bit only
      {0x7FF8000000000000, " 1.#QNAN"},  // the same pattern without the sign
      {0xFFF8000000000001, "-1.#QNAN"}, {0x7FFFFFFFFFFFFFFF, " 1.#QNAN"},
      {0x7FF0000000000001, " 1.#SNAN"}, {0xFFF4000000000000, "-1.#SNAN"},
  };
  for (const auto& c : cases) {
    double value = std::bit_cast<double>(c.bits);
    EXPECT_EQ(double_text(value), c.text) << std::hex << c.bits;
    EXPECT_EQ(text_of(value, number_kind::single_precision), c.text) << std::hex << c.bits;
  }
  // Singles keep their pattern through the widening.
  EXPECT_EQ(single_text(std::bit_cast<float>(0xFFC00000U)), "-1.#IND");
  EXPECT_EQ(single_text(std::bit_cast<float>(0x7FA00000U)), " 1.#SNAN");
  EXPECT_EQ(single_text(std::bit_cast<float>(0xFF800000U)), "-1.#INF");
}

TEST(widen_single, equals_the_exact_double_bit_for_bit) {
  // Every exponent field with assorted fractions, and a sweep of subnormals.
  std::vector<std::uint32_t> patterns;
  for (std::uint32_t field = 0; field < 255; ++field) {
    for (std::uint32_t fraction : {0x000000U, 0x000001U, 0x400000U, 0x7FFFFFU, 0x2AAAAAU}) {
      patterns.push_back(field << 23 | fraction);
    }
  }
  for (std::uint32_t fraction = 1; fraction < 0x800000U; fraction += 4099)
    patterns.push_back(fraction);
  for (int bit = 0; bit < 23; ++bit) patterns.push_back(std::uint32_t{1} << bit);
  for (std::uint32_t pattern : patterns) {
    for (std::uint32_t sign : {0U, 0x80000000U}) {
      float value = std::bit_cast<float>(pattern | sign);
      EXPECT_EQ(std::bit_cast<std::uint64_t>(lira::widen_single(value)),
                std::bit_cast<std::uint64_t>(static_cast<double>(value)))
          << std::hex << (pattern | sign);
    }
  }
  // A signalling NaN stays signalling; the payload moves to the top.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(lira::widen_single(std::bit_cast<float>(0x7F800001U))),
            0x7FF0000020000000U);
}

std::string digit_string(std::uint64_t digits, int count) {
  std::string s = std::to_string(digits);
  return s.size() == static_cast<std::size_t>(count) ? s
                                                     : s + " (count " + std::to_string(count) + ")";
}

TEST(decimal_digits, sixteen_digit_intermediates) {
  struct digits_case {
    double magnitude;
    const char* digits;
    int k;
  };
  const digits_case cases[] = {
      {28936.094471337747, "2893609447133775", 5},
      {2299584864484632.5, "2299584864484632", 16},  // the tie rounds down
      {2299584864484633.5, "2299584864484633", 16},  // the odd tie too: not to even
      {2299584864484633.0, "2299584864484633", 16},
      {static_cast<double>(1E-5f), "9999999747378752", -5},
      {999999999999999.875, "9999999999999999", 15},
      {1E-299, "1", -298},  // stored just below 10^-299: the carry makes a new decade
      {1.0, "1", 1},
      {0.1, "1", 0},
      {0.5, "5", 0},
      {1E22, "1", 23},
      {std::numeric_limits<double>::max(), "1797693134862316", 309},
      // Hard cases, derived with exact rationals rounded as the steps say.
      // The octal digits' order matters: high digit first would give …345 and …677.
      {0x1.1c1f14f0769dep+609, "2357932455537346", 184},
      {0x1.97565307adb1ep+49, "8957439854088678", 15},
      // The scaling error beats exact rounding, whose 17th digits are 50021…,
      // 50046… and 50007…; the steps give one less.
      {0x1.1fae669f6d5e6p-68, "3807429686506876", -20},
      {0x1.211fef54317cbp+993, "9454335128210127", 299},
      {0x1.0fc130682b4e0p-564, "1758002369379679", -169},
      // A 17th digit of exactly 5 rounds down.
      {361914910878035.75, "3619149108780357", 15},
      {std::numeric_limits<double>::denorm_min(), "4940656458412465", -323},
  };
  for (const auto& c : cases) {
    lira::digit_record record = lira::decimal_digits(c.magnitude);
    EXPECT_EQ(digit_string(record.digits, record.count), c.digits) << c.magnitude;
    EXPECT_EQ(record.k, c.k) << c.magnitude;
  }
}

// The second rounding as a separate stage, the reference that number_text's
// one-pass rounding is checked against: the integer D = d1…dn (n digits,
// d1 != 0, 1 <= n <= 16) times 10^e.
struct integer_digits {
  std::uint64_t digits;
  std::uint8_t count;
  std::int32_t e;
};

// The 16-digit record as an integer: e = k − n.
integer_digits integer_digits_of(const lira::digit_record& record) {
  return {record.digits, record.count, record.k - record.count};
}

// Keeps at most `precision` digits, adding 1 to the kept digits when the
// first dropped one is 5 or more (a carry through all nines gives the single
// digit 1, one place up), then drops trailing zeros into e. Padded with zeros
// to 16 digits, the kept digits are the quotient by u = 10^(16 − precision),
// and the first dropped digit is 5 or more exactly when the remainder reaches
// u/2.
integer_digits round_digits(const integer_digits& value, int precision) {
  const std::uint64_t unit = lira::POWERS_OF_TEN[16 - precision];
  std::uint64_t padded = value.digits * lira::POWERS_OF_TEN[16 - value.count];
  std::uint64_t kept = padded / unit + (padded % unit >= unit - unit / 2 ? 1 : 0);
  std::int32_t e = value.e + value.count - precision;
  if (kept == lira::POWERS_OF_TEN[precision]) return {1, 1, e + precision};
  lira::trimmed_digits trimmed = lira::trim_zeros(kept);
  return {trimmed.digits, static_cast<std::uint8_t>(precision - trimmed.zeros), e + trimmed.zeros};
}

TEST(round_digits, second_rounding) {
  struct rounding_case {
    const char* digits;
    int e;
    int precision;
    const char* rounded;
    int rounded_e;
  };
  const rounding_case cases[] = {
      {"2893609447133775", -11, 15, "289360944713378", -10},
      {"9999999747378752", -21, 7, "1", -5},  // carry through seven nines
      {"9999999999999999", 0, 15, "1", 16},
      {"12345685", -1, 7, "1234569", 0},  // half up
      {"12345684", -1, 7, "1234568", 0},
      {"12999995", 3, 7, "13", 9},  // carry, then trailing zeros move into e
      {"1200000000000001", 0, 7, "12", 14},
      {"1234567", 0, 7, "1234567", 0},  // short enough: untouched
      {"5", -3, 7, "5", -3},
      {"500", -3, 7, "5", -1},  // trailing zeros go into e even without rounding
      {"99999995", 0, 7, "1", 8},
  };
  for (const auto& c : cases) {
    std::string digits = c.digits;
    integer_digits value{std::stoull(digits), static_cast<std::uint8_t>(digits.size()), c.e};
    integer_digits rounded = round_digits(value, c.precision);
    EXPECT_EQ(digit_string(rounded.digits, rounded.count), c.rounded) << c.digits;
    EXPECT_EQ(rounded.e, c.rounded_e) << c.digits;
  }
}

// The number text built from the separate stages, decimal_digits then
// round_digits, laid out with plain string operations.
std::string staged_text(double value, int precision, char letter) {
  std::string sign = std::signbit(value) ? "-" : " ";
  lira::digit_record record = lira::decimal_digits(std::fabs(value));
  integer_digits rounded = round_digits(integer_digits_of(record), precision);
  std::string digits = std::to_string(rounded.digits);
  int m = static_cast<int>(digits.size());
  int e = rounded.e;
  if (e >= -precision && e <= precision && m + e <= precision) {
    if (e >= 0) return sign + digits + std::string(static_cast<std::size_t>(e), '0');
    if (m + e > 0) return sign + digits.insert(static_cast<std::size_t>(m + e), ".");
    return sign + "." + std::string(static_cast<std::size_t>(-(m + e)), '0') + digits;
  }
  int x = e + m - 1;
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "%c%c%02d", letter, x < 0 ? '-' : '+', x < 0 ? -x : x);
  return sign + digits.substr(0, 1) + (m > 1 ? "." + digits.substr(1) : "") + exponent;
}

std::string general_text_of(double value, number_kind kind) {
  lira::number_text_buffer text = lira::number_text_general(value, kind);
  return std::string(reinterpret_cast<const char*>(text.bytes), text.length);
}

// number_text rounds the 16 digits and lays them out in one pass; it must
// agree with the stages for every digit count, every decimal place around
// both forms, and the carries through nines. So must the general rounding
// alone, whose digits reach the same layout by the chain.
TEST(number_text, agrees_with_the_stages_at_every_digit_count_and_place) {
  const char* patterns[] = {"1",
                            "12",
                            "1234567",
                            "12345678",
                            "9999999",
                            "99999995",
                            "99999994",
                            "123456789012345",
                            "1234567890123456",
                            "999999999999999",
                            "9999999999999995",
                            "1000000100000001",
                            "100000000000005",
                            "5"};
  for (const char* pattern : patterns) {
    for (int place = -40; place <= 40; ++place) {
      std::string literal = std::string(pattern) + "e" + std::to_string(place);
      double d = std::strtod(literal.c_str(), nullptr);
      float f = std::strtof(literal.c_str(), nullptr);
      for (double value : {d, -d, std::nextafter(d, 0.0), std::nextafter(d, INFINITY)}) {
        EXPECT_EQ(text_of(value, number_kind::double_precision), staged_text(value, 15, 'D'))
            << std::hexfloat << value;
        EXPECT_EQ(general_text_of(value, number_kind::double_precision),
                  staged_text(value, 15, 'D'))
            << std::hexfloat << value;
      }
      if (f != 0 && std::isfinite(f)) {
        double single = lira::widen_single(f);
        EXPECT_EQ(single_text(f), staged_text(single, 7, 'E')) << std::hexfloat << f;
        EXPECT_EQ(general_text_of(single, number_kind::single_precision),
                  staged_text(single, 7, 'E'))
            << std::hexfloat << f;
        float up = std::nextafter(f, INFINITY);
        if (std::isfinite(up)) {
          EXPECT_EQ(single_text(up), staged_text(lira::widen_single(up), 7, 'E'));
        }
      }
    }
  }
  for (double value : {std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                       std::numeric_limits<double>::denorm_min(), 1E-300, 1E300, 1E100, 1E-100}) {
    EXPECT_EQ(text_of(value, number_kind::double_precision), staged_text(value, 15, 'D'));
    EXPECT_EQ(general_text_of(value, number_kind::double_precision), staged_text(value, 15, 'D'));
  }
}

}  // namespace
