// Number entry: typed items to singles and doubles, with exact bit comparisons.
#include "numbers/parse_number.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "lifecycle/errors.hpp"
#include "numbers/number_scale.hpp"
#include "numbers/number_scan.hpp"
#include "numbers/pow10_table.hpp"
#include "support/raised_error.hpp"

namespace lira_test {
namespace {

using lira::item_type;
using lira::parse_result;

constexpr item_type S = item_type::single_item;
constexpr item_type D = item_type::double_item;
constexpr std::uint16_t OK = 0;
constexpr std::uint16_t OVERFLOW_ = lira::ERROR_OVERFLOW;
constexpr std::uint16_t MISMATCH = lira::ERROR_TYPE_MISMATCH;

parse_result parse(const std::string& text, item_type type, std::size_t position = 0) {
  // c_str() gives the terminating zero byte; an embedded zero ends the line early.
  return lira::parse_number_kernel(reinterpret_cast<const unsigned char*>(text.c_str()), position,
                                   type);
}

std::uint64_t bits(double d) {
  return std::bit_cast<std::uint64_t>(d);
}
double widened(float f) {
  return f;
}
std::string with_zeros(const char* head, std::size_t zeros, const char* tail) {
  return std::string(head).append(zeros, '0').append(tail);
}
std::string type_name(item_type type) {
  return type == S ? "single" : "double";
}

// The item types a table line applies to: one of them, or SD for both.
struct entry_types {
  bool as_single;
  bool as_double;
  constexpr entry_types(item_type type) : as_single(type == S), as_double(type == D) {}
  constexpr entry_types(bool single, bool double_) : as_single(single), as_double(double_) {}
};
constexpr entry_types SD{true, true};

struct entry {
  std::string text;
  entry_types types;
  double value;  // compared bit for bit (so -0 differs from +0); 0 with an error
  std::uint16_t error;
  unsigned char terminator;
};

void expect_entry(const entry& e) {
  for (item_type type : {S, D}) {
    if (!(type == S ? e.types.as_single : e.types.as_double)) continue;
    parse_result r = parse(e.text, type);
    std::string where = "\"" + e.text + "\" as " + type_name(type);
    EXPECT_EQ(r.error, e.error) << where;
    EXPECT_EQ(bits(r.value), bits(e.value)) << where << ": got " << r.value << ", want " << e.value;
    if (e.error == OK) {
      EXPECT_EQ(r.terminator, e.terminator) << where;
    }
  }
}

// The items a person may type, with what each gives as a single and as a double.
TEST(parse_number, edge_case_table) {
  const float flt_max = std::numeric_limits<float>::max();
  const std::vector<entry> table = {
      // Empty items and items that are no number.
      {"", SD, 0, OK, 0},
      {"   ", S, 0, OK, 0},
      {" \t\n ", D, 0, OK, 0},
      {"abc", SD, 0, OK, 'A'},
      // Signs and blanks.
      {"-5", SD, -5, OK, 0},
      {"+5", SD, 5, OK, 0},
      {"- 5", SD, -5, OK, 0},
      {"  7  ", SD, 7, OK, 0},
      {"1.5D3", SD, 1500, OK, 0},
      {"1.5e3", SD, 1500, OK, 0},
      {"1.5 e 3", SD, 1500, OK, 0},
      {"1 000 000", SD, 1000000, OK, 0},
      {"- 1 . 5 e - 2", S, widened(-0.015f), OK, 0},
      {"- 1 . 5 e - 2", D, -0.015, OK, 0},
      // CR is a blank inside a decimal number only.
      {"1\r5\r", D, 15, OK, 0},
      {"\r5", D, 5, OK, 0},
      {"\t\n 5 \t\n,", D, 5, OK, ','},
      {"&H1\r", D, 1, OK, '\r'},
      // Where the number ends.
      {"1,000", SD, 1, OK, ','},
      {"1.000.000", SD, 1, OK, '.'},
      {"1.5+3", D, 1.5, OK, '+'},
      {"1.5 + 3", D, 1.5, OK, '+'},
      {"5-", SD, 5, OK, '-'},
      {"1..2", D, 1, OK, '.'},
      {"0.1.2", D, 0.1, OK, '.'},
      {"0.1.2", S, widened(0.1f), OK, '.'},
      {"--5", D, 0, OK, '-'},
      {"5!5", D, 5, OK, '5'},
      {"5x", D, 5, OK, 'X'},
      {"5 \xE7", D, 5, OK, 0xE7},  // bytes above 7Fh are not case-mapped
      // A lone sign, point or exponent letter is zero.
      {".", SD, 0, OK, 0},
      {"-", SD, 0, OK, 0},
      {"E5", SD, 0, OK, 0},
      {"..", SD, 0, OK, 0},
      {"%", SD, 0, OK, 0},
      {"e", D, 0, OK, 0},
      {"d-", D, 0, OK, 0},
      {"..5", D, 0, OK, '5'},
      {"-0", SD, 0, OK, 0},
      {"-0.000e5", D, 0, OK, 0},
      {"5E", SD, 5, OK, 0},
      {"5E+", SD, 5, OK, 0},
      {"5 E -", D, 5, OK, 0},
      // Roundings.
      {"0.1", S, widened(0.1f), OK, 0},
      {"0.1", D, 0.1, OK, 0},
      {"12345678901234567890", S, 12345679395506094080.0, OK, 0},
      {"12345678901234567890", D, 12345678901234567168.0, OK, 0},
      // Digits beyond the 19th are dropped, not rounded.
      {"12345678901234567899", D, 12345678901234567168.0, OK, 0},
      {"1234567890123456789.9", D, 1234567890123456768.0, OK, 0},
      {"9007199254740993", D, 9007199254740992.0, OK, 0},
      {"9007199254740993.0001", D, 9007199254740992.0, OK, 0},
      // The steps, not the nearest double: hard cases that differ from it.
      {"6842937827556969.5", D, 6842937827556969.0, OK, 0},
      {"302439390.48001948", D, 302439390.48001945, OK, 0},
      {"5.97D-141", D, std::nextafter(5.97e-141, 1.0), OK, 0},
      // The point position counts every zero and every dropped digit.
      {with_zeros("0.", 400, "1E400"), D, 0.1, OK, 0},
      {with_zeros("1", 400, "E-400"), D, 1, OK, 0},
      {with_zeros("1", 400, ""), D, 0, OVERFLOW_, 0},
      // Overflow and the single's range.
      {"3.40282356E+38", S, widened(flt_max), OK, 0},
      {"3.40282356E+38", D, 3.40282356E+38, OK, 0},
      {"3.40282357E+38", S, 0, OVERFLOW_, 0},
      {"-3.40282357E+38", S, 0, OVERFLOW_, 0},
      {"1e40", S, 0, OVERFLOW_, 0},
      {"3.40282357E+38", D, 3.40282357E+38, OK, 0},
      {"1e40", D, 1e40, OK, 0},
      {"1.7976931348623158D+308", S, 0, OVERFLOW_, 0},
      {"1.7976931348623158D+308", D, DBL_MAX, OK, 0},
      {"-1.7976931348623158D+308", D, -DBL_MAX, OK, 0},
      {"1.7976931348623159D+308", SD, 0, OVERFLOW_, 0},
      {"1E309", D, 0, OVERFLOW_, 0},
      {"1e99999", D, 0, OVERFLOW_, 0},
      {"1e99999999999999999999999", D, 0, OVERFLOW_, 0},  // saturates, never wraps
      {"100000000000000000000E99999", SD, 0, OVERFLOW_, 0},
      // Underflow: subnormal or zero, keeping the sign.
      {"1e-50", S, 0, OK, 0},
      {"1e-50", D, 1e-50, OK, 0},
      {"1E-45", S, widened(std::numeric_limits<float>::denorm_min()), OK, 0},
      {"1E-45", D, 1e-45, OK, 0},
      {"0.7E-45", S, 0, OK, 0},
      {"0.7E-45", D, 7e-46, OK, 0},
      {"-0.7E-45", S, -0.0, OK, 0},
      {"2.4703282292062328D-324", S, 0, OK, 0},
      {"2.4703282292062328D-324", D, std::numeric_limits<double>::denorm_min(), OK, 0},
      {"2.4703282292062327D-324", D, 0, OK, 0},
      {"1e-400", SD, 0, OK, 0},
      {"0.000000000000000000001E-99999", D, 0, OK, 0},
      {"-1e-400", SD, -0.0, OK, 0},
      // Suffixes: their tests, and that they come before the overflow test.
      {"5%", S, 5, OK, 0},
      {"32767%", S, 32767, OK, 0},
      {"-32768%", S, -32768, OK, 0},
      {"5 %", D, 5, OK, 0},
      {"0000000000000000000032767%", D, 32767, OK, 0},
      {"1.5%", S, 0, MISMATCH, 0},
      {"32768%", S, 0, MISMATCH, 0},
      {"65536%", D, 0, MISMATCH, 0},
      {"-32769%", D, 0, MISMATCH, 0},
      {"5E0%", D, 0, MISMATCH, 0},
      {"1E400%", D, 0, MISMATCH, 0},
      {"40000&", SD, 40000, OK, 0},
      {"2147483647&", S, 2147483648.0, OK, 0},
      {"2147483647&", D, 2147483647, OK, 0},
      {"-2147483648&", D, -2147483648.0, OK, 0},
      {"2147483648&", SD, 0, MISMATCH, 0},
      {"-2147483649&", D, 0, MISMATCH, 0},
      {"12345678901234567890&", D, 0, MISMATCH, 0},
      {"1.5#", SD, 1.5, OK, 0},
      {"5!", SD, 5, OK, 0},
      {"5@", SD, 5, OK, 0},
      {"12345.6789@", S, 12345.6787109375, OK, 0},
      {"0.0001@", S, 0.0000999999974737875163555145263671875, OK, 0},
      {"12345.6789@", D, 12345.6789, OK, 0},
      {"0.0001@", D, 0.0001, OK, 0},
      {"-922337203685477.5808@", D, -922337203685477.5808, OK, 0},
      {"1.23456@", S, 0, MISMATCH, 0},
      {"0.00010@", S, 0, MISMATCH, 0},
      {"1E2@", D, 0, MISMATCH, 0},
      {"922337203685477.5808@", D, 0, MISMATCH, 0},
      // 20 significant digits: the first 19 would fit, the value does not.
      {"1000000000000000.0000@", D, 0, MISMATCH, 0},
      {"100000000000000.0000@", D, 100000000000000.0, OK, 0},
      {"5%,", D, 5, OK, ','},
      {"5!!", D, 5, OK, '!'},
      // Radix forms.
      {"&HFF", SD, 255, OK, 0},
      {"&HFFFF", SD, -1, OK, 0},
      {"&H10000", SD, 65536, OK, 0},
      {"&HFFFFFFFF", SD, -1, OK, 0},
      {"&H7FFFFFFF", S, 2147483648.0, OK, 0},
      {"&H8000", D, -32768, OK, 0},
      {"&H-1", D, -1, OK, 0},
      {"&H-FFFF", D, -65535, OK, 0},
      {"&H-FFFFFFFF", D, 1, OK, 0},
      {"&hffff&", D, 65535, OK, 0},
      {"&17", D, 15, OK, 0},
      {"&O17", D, 15, OK, 0},
      {"&o-17", D, -15, OK, 0},
      {"&+17", D, 15, OK, 0},
      {"&", D, 0, OK, 0},
      {"&H", D, 0, OK, 0},
      {"&H-", D, 0, OK, 0},
      {"&8", D, 0, OK, '8'},
      {"&HG", D, 0, OK, 'G'},
      {"&H 1F", SD, 0, OK, '1'},
      {"&H1F ,", D, 31, OK, ','},
      {"&H5 %", D, 5, OK, '%'},  // no blanks are skipped before a radix suffix
      {"&HFFFF&", SD, 65535, OK, 0},
      {"&HFFFFFFFF&", SD, 0, MISMATCH, 0},
      {"&H80000000&", D, 0, MISMATCH, 0},
      {"&H-80000000&", D, -2147483648.0, OK, 0},
      {"&HFFFF%", D, -1, OK, 0},
      {"&H10000%", D, 0, MISMATCH, 0},
      {"&H1F@", D, 31, OK, 0},
      // Digits beyond 32 bits: rejected with "Overflow".
      {"&H123456789", D, 0, OVERFLOW_, 0},
      {"&H123456789&", D, 0, MISMATCH, 0},
      {"&H100000005%", D, 0, MISMATCH, 0},
  };
  for (const entry& e : table) expect_entry(e);
}

TEST(parse_number, positions_and_terminators) {
  const std::string line = " 1 , -2.5 ,&H10,x";
  parse_result first = parse(line, D, 0);
  EXPECT_EQ(first.value, 1);
  EXPECT_EQ(first.terminator, ',');
  EXPECT_EQ(first.next, 4U);
  parse_result second = parse(line, D, first.next);
  EXPECT_EQ(second.value, -2.5);
  EXPECT_EQ(second.terminator, ',');
  EXPECT_EQ(second.next, 11U);
  parse_result third = parse(line, D, second.next);
  EXPECT_EQ(third.value, 16);
  EXPECT_EQ(third.next, 16U);
  parse_result fourth = parse(line, D, third.next);
  EXPECT_EQ(fourth.value, 0);
  EXPECT_EQ(fourth.terminator, 'X');
  EXPECT_EQ(fourth.next, 17U);

  // The zero byte ends the line, whatever follows it; its position is taken.
  const std::string embedded("5\0,7", 4);
  parse_result end = parse(embedded, D, 0);
  EXPECT_EQ(end.value, 5);
  EXPECT_EQ(end.terminator, 0);
  EXPECT_EQ(end.next, 2U);
  EXPECT_EQ(parse("  ", S, 0).next, 3U);
}

TEST(parse_number, run_time_step_raises_the_kernel_error) {
  const auto* overflow = reinterpret_cast<const unsigned char*>("1E400");
  const auto* mismatch = reinterpret_cast<const unsigned char*>("1E400%");
  const auto* fine = reinterpret_cast<const unsigned char*>("19.99,");
  for (auto [line, number] : {std::pair{overflow, OVERFLOW_}, std::pair{mismatch, MISMATCH}}) {
    EXPECT_EQ(lira_test::raised_error([line = line] { lira::parse_number_item(line, 0, D); }),
              number)
        << line;
  }
  parse_result r = lira::parse_number_item(fine, 0, S);
  EXPECT_EQ(bits(r.value), bits(widened(19.99f)));
  EXPECT_EQ(r.terminator, ',');
  EXPECT_EQ(r.next, 6U);
}

// The second rounding, checked bit for bit against the host's conversion
// wherever that one is finite, and at the overflow bound 2^128 - 2^103.
TEST(parse_number, single_rounding) {
  const double bound = 0x1.ffffffp127;  // 2^128 - 2^103
  for (double sign : {1.0, -1.0}) {
    EXPECT_TRUE(lira::round_to_single(sign * bound).overflow);
    EXPECT_TRUE(lira::round_to_single(sign * DBL_MAX).overflow);
    lira::single_rounding below = lira::round_to_single(sign * std::nextafter(bound, 0.0));
    EXPECT_FALSE(below.overflow);
    EXPECT_EQ(below.value, sign * FLT_MAX);
    // 2^-150 is the midpoint between zero and the smallest subnormal: ties to zero.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(lira::round_to_single(sign * 0x1p-150).value),
              std::bit_cast<std::uint32_t>(static_cast<float>(sign * 0.0)));
    EXPECT_EQ(lira::round_to_single(sign * std::nextafter(0x1p-150, 1.0)).value,
              static_cast<float>(sign * 0x1p-149));
  }
  std::mt19937_64 random(5);
  for (int i = 0; i < 200000; ++i) {
    // Fields around the single's range, subnormal through near-overflow.
    std::uint64_t field = 1023 - 160 + random() % 288;
    std::uint64_t pattern = (random() & 0x800FFFFFFFFFFFFFULL) | (field << 52);
    if (i % 4 == 0) pattern &= ~std::uint64_t{0x1FFFFFFF} | (random() & 1) << 28;  // ties
    double d = std::bit_cast<double>(pattern);
    lira::single_rounding r = lira::round_to_single(d);
    if (std::fabs(d) >= bound) {
      EXPECT_TRUE(r.overflow) << d;
      continue;
    }
    ASSERT_FALSE(r.overflow) << d;
    ASSERT_EQ(std::bit_cast<std::uint32_t>(r.value),
              std::bit_cast<std::uint32_t>(static_cast<float>(d)))
        << std::hexfloat << d;
  }
}

// A product by the exact 1 that stands for a zero octal digit changes nothing,
// so multiplying it out gives the same as skipping it.
TEST(parse_number, scale_table_digit_zero_is_one) {
  std::mt19937_64 random(8);
  for (int group = 0; group < 3; ++group) {
    for (const auto* table : {lira::SCALE_TABLE.positive, lira::SCALE_TABLE.negative}) {
      for (int i = 0; i < 1000; ++i) {
        lira::extended x = {random() | (std::uint64_t{1} << 63),
                            16000 + static_cast<std::int32_t>(random() % 800)};
        ASSERT_EQ(lira::multiply_nonzero(x, table[group][0]), x);
      }
      for (int digit = 1; digit < (group == 2 ? 6 : 8); ++digit) {
        EXPECT_EQ(table[group][digit],
                  (table == lira::SCALE_TABLE.positive ? lira::pow10_table.positive
                                                       : lira::pow10_table.negative)[group][digit]);
      }
    }
  }
}

// The bound B itself overflows; the extended number just below it rounds to
// the largest double.
TEST(parse_number, overflow_bound) {
  lira::extended below = {lira::OVERFLOW_BOUND_B.significand - 1, lira::OVERFLOW_BOUND_B.exponent};
  EXPECT_TRUE(lira::overflows_double(lira::OVERFLOW_BOUND_B));
  EXPECT_FALSE(lira::overflows_double(below));
  EXPECT_EQ(lira::extended_to_double(below, true), -DBL_MAX);
}

// Integers below 2^53 are doubles, and the scaling error of at most three
// rounded products (a few units of 2^-64) never reaches half a double unit,
// so each must come out exact, however it is written.
TEST(parse_number, integers_are_exact) {
  std::mt19937_64 random(53);
  for (int i = 0; i < 50000; ++i) {
    std::uint64_t n = random() >> (11 + random() % 53);
    bool negative = (random() & 1) != 0;
    std::string text(negative ? "-" : "");
    text.append(static_cast<std::size_t>(random() % 3), '0').append(std::to_string(n));
    if (i % 3 == 0) text.append(".").append(static_cast<std::size_t>(random() % 4), '0');
    parse_result r = parse(text, D);
    double want = negative ? -static_cast<double>(n) : static_cast<double>(n);
    if (n == 0) want = 0;  // zero is +0 whatever the sign
    ASSERT_EQ(r.error, OK) << text;
    ASSERT_EQ(bits(r.value), bits(want)) << text;
    parse_result single = parse(text, S);
    ASSERT_EQ(bits(single.value), bits(widened(static_cast<float>(want)))) << text;
  }
}

// Short dyadic fractions a / 2^j have exact decimal forms of at most j
// fraction digits and are doubles; they must come out exact as well.
TEST(parse_number, dyadic_fractions_are_exact) {
  std::mt19937_64 random(2);
  char text[64];
  for (int i = 0; i < 20000; ++i) {
    int j = static_cast<int>(random() % 11);
    double want = std::ldexp(static_cast<double>(random() % (1U << 20)), -j);
    std::snprintf(text, sizeof text, "%.*f", j, want);
    ASSERT_EQ(bits(parse(text, D).value), bits(want)) << text;
  }
}

// Blanks anywhere inside a decimal number change nothing.
TEST(parse_number, blanks_inside_a_decimal_number) {
  std::mt19937_64 random(9);
  const char* blanks[] = {" ", "\t", "\n", "\r", "  "};
  const char* texts[] = {"-1.5e-2",      "+123456.7", "0.000123D+7", "98765432109876543210.5",
                         "1.25E307",     "7e-320",    "-.5",         "5E+",
                         "3.4028235E38", "1234567&",  "12.5@",       "-32768%"};
  for (const char* text : texts) {
    parse_result plain = parse(text, D);
    for (int round = 0; round < 50; ++round) {
      std::string spaced;
      for (const char* c = text; *c != 0; ++c) {
        if (c != text && random() % 2 == 0) spaced += blanks[random() % 5];
        spaced += *c;
      }
      parse_result r = parse(spaced, D);
      ASSERT_EQ(bits(r.value), bits(plain.value)) << '"' << spaced << '"';
      ASSERT_EQ(r.error, plain.error) << '"' << spaced << '"';
      ASSERT_EQ(r.terminator, 0) << '"' << spaced << '"';
    }
  }
}

TEST(parse_number, radix_sixteen_bit_values) {
  char text[32];
  for (std::uint32_t u = 0; u < 65536; ++u) {
    auto as_16 = static_cast<double>(static_cast<std::int16_t>(u));
    std::snprintf(text, sizeof text, "&H%X", u);
    ASSERT_EQ(parse(text, D).value, as_16) << text;
    std::snprintf(text, sizeof text, "&h%x&", u);
    ASSERT_EQ(parse(text, D).value, static_cast<double>(u)) << text;
    std::snprintf(text, sizeof text, "&%o", u);
    ASSERT_EQ(parse(text, D).value, as_16) << text;
    std::snprintf(text, sizeof text, "&H-%X", u);
    ASSERT_EQ(parse(text, D).value, -static_cast<double>(u)) << text;
  }
}

// The fast path for plain items against the general rules, for both item
// types, field by field. The shapes cross the 19-digit limit with and
// without leading zeros, give runs of odd and even length to the two-digit
// steps, and end on each kind of character that may follow a number.
TEST(parse_number, plain_path_matches_general_rules) {
  const char* signs[] = {"", "-", "+"};
  const char* endings[] = {"",    ",", "%",  "&", "@",   "!",   "#", "x", " ",  "\r",
                           "\t5", ".", ".5", "E", "e-3", "D+2", "d", "-", "+1", "\n"};
  std::mt19937_64 random(19);
  auto digits = [&](std::size_t count, bool nonzero_first) {
    std::string run;
    for (std::size_t i = 0; i < count; ++i) {
      run += static_cast<char>(i == 0 && nonzero_first ? '1' + random() % 9 : '0' + random() % 10);
    }
    return run;
  };
  for (const char* sign : signs) {
    for (std::size_t zeros = 0; zeros <= 3; zeros += 3) {
      for (std::size_t whole = 0; whole <= 21; ++whole) {
        for (std::size_t fraction = 0; fraction <= 21; fraction += (fraction < 3 ? 1 : 4)) {
          for (int point = 0; point < 2; ++point) {
            for (const char* ending : endings) {
              std::string text = std::string(sign) + std::string(zeros, '0') + digits(whole, true);
              if (point == 1) {
                text += '.' + std::string(zeros, '0') + digits(fraction, true);
              } else if (fraction != 0) {
                continue;
              }
              text += ending;
              const auto* line = reinterpret_cast<const unsigned char*>(text.c_str());
              for (item_type type : {S, D}) {
                parse_result fast = lira::parse_number_kernel(line, 0, type);
                parse_result general = lira::parse_number_general(line, 0, type);
                const std::string where = '"' + text + (type == S ? "\" single" : "\" double");
                ASSERT_EQ(bits(fast.value), bits(general.value)) << where;
                ASSERT_EQ(fast.terminator, general.terminator) << where;
                ASSERT_EQ(fast.next, general.next) << where;
                ASSERT_EQ(fast.error, general.error) << where;
              }
            }
          }
        }
      }
    }
  }
}

// Around the 19-digit limit of the plain-run scan: a twentieth digit, even a
// leading zero, sends the text to the general scan, which must drop it (or
// skip it) just as the short form reads.
// Runs of every length up to 40 digits (past the 19 the plain path takes and
// across word sizes), whole or split by a point, each followed by every byte
// there is, and by nothing: the line lies in a buffer of exactly its size,
// so a read past its zero byte is one the address sanitizer sees.
TEST(parse_number, every_run_length_before_every_byte) {
  for (std::size_t length = 0; length <= 40; ++length) {
    for (std::size_t point = 0; point <= length + 1; point += length + 1 > 8 ? 7 : 1) {
      std::string run;
      for (std::size_t i = 0; i < length; ++i) {
        if (i == point) run += '.';
        run += static_cast<char>('1' + (i * 7 + length) % 9);
      }
      for (unsigned after = 0; after < 256; ++after) {
        std::vector<unsigned char> line(run.begin(), run.end());
        if (after != 0) line.push_back(static_cast<unsigned char>(after));
        line.push_back(0);
        line.shrink_to_fit();
        const std::string where = '"' + run + "\" then byte " + std::to_string(after);
        for (item_type type : {S, D}) {
          parse_result fast = lira::parse_number_kernel(line.data(), 0, type);
          parse_result general = lira::parse_number_general(line.data(), 0, type);
          ASSERT_EQ(bits(fast.value), bits(general.value)) << where;
          ASSERT_EQ(fast.terminator, general.terminator) << where;
          ASSERT_EQ(fast.next, general.next) << where;
          ASSERT_EQ(fast.error, general.error) << where;
          ASSERT_LE(fast.next, line.size()) << where;
        }
      }
    }
  }
}

TEST(parse_number, nineteen_digit_limit) {
  const std::vector<std::pair<std::string, std::string>> same = {
      {"12345678901234567891", "1234567890123456789E1"},
      {"1234567890.1234567891", "1234567890.123456789"},
      {"0.1234567890123456789", ".1234567890123456789"},
      {"01234567890123456789", "1234567890123456789"},
      {"0000000000000000000000001.5", "1.5"},
      {"9999999999999999999.9", "9999999999999999999"},
      {"-.00000000000000000001", "-1E-20"},
  };
  for (const auto& [longer, shorter] : same) {
    for (item_type type : {S, D}) {
      parse_result a = parse(longer, type);
      parse_result b = parse(shorter, type);
      EXPECT_EQ(bits(a.value), bits(b.value)) << longer << " as " << type_name(type);
      EXPECT_EQ(a.error, b.error) << longer << " as " << type_name(type);
      EXPECT_EQ(a.terminator, 0) << longer << " as " << type_name(type);
    }
  }
  EXPECT_EQ(parse("9999999999999999999", D).value, 9999999999999999999.0);
  EXPECT_EQ(parse("-0.0000000000000000005", D).value, -5e-19);
}

#if defined(__x86_64__) && LDBL_MANT_DIG == 64
// An independent model of the scaling: the host's x87 unit, which runs at
// 64-bit precision rounding to nearest, with the same stored table entries.
// Each case names its significand digits (first 19 significant ones, padded)
// and the power of ten, so the scan, the scaling and both roundings are
// checked together against it.
struct model_result {
  double value;
  std::uint16_t error;
};

long double as_long_double(const lira::extended& x) {
  return std::ldexp(static_cast<long double>(x.significand), x.exponent - 16446);
}

model_result model(bool negative, std::uint64_t m19, long long e, item_type type) {
  if (m19 == 0) return {0, OK};
  e = std::clamp(e, -346LL, 314LL);
  long double y = static_cast<long double>(m19);
  const auto& table = e > 0 ? lira::pow10_table.positive : lira::pow10_table.negative;
  long long q = e < 0 ? -e : e;
  for (int group = 0; group < 3; ++group, q /= 8) {
    if (q % 8 != 0) y *= as_long_double(table[group][q % 8]);
  }
  if (y >= as_long_double(lira::OVERFLOW_BOUND_B)) return {0, OVERFLOW_};
  double d = static_cast<double>(y);
  if (negative) d = -d;
  if (type == D) return {d, OK};
  if (std::fabs(d) >= 0x1.ffffffp127) return {0, OVERFLOW_};
  return {static_cast<float>(d), OK};
}

void expect_model(const std::string& text, bool negative, std::uint64_t m19, long long e) {
  for (item_type type : {S, D}) {
    model_result want = model(negative, m19, e, type);
    parse_result got = parse(text, type);
    ASSERT_EQ(got.error, want.error) << text << " as " << type_name(type);
    ASSERT_EQ(bits(got.value), bits(want.value))
        << text << " as " << type_name(type) << ": got " << got.value << ", want " << want.value;
  }
}

TEST(parse_number, powers_of_ten_follow_the_scaling_model) {
  for (int n = -420; n <= 420; ++n) {
    // "1E<n>": significand 10^18, point position 1.
    expect_model("1E" + std::to_string(n), false, 1000000000000000000ULL, n - 18);
    // "9999999999999999999E<n>": all 19 digits significant.
    expect_model("9999999999999999999E" + std::to_string(n), false, 9999999999999999999ULL, n);
  }
}

TEST(parse_number, random_decimals_follow_the_scaling_model) {
  std::mt19937_64 random(314);
  for (int i = 0; i < 100000; ++i) {
    // Significant digits, the first nonzero.
    std::string digits(1, static_cast<char>('1' + random() % 9));
    for (auto n = random() % 24; n > 0; --n) digits += static_cast<char>('0' + random() % 10);
    auto point = static_cast<long long>(random() % 30) - 6;  // p
    bool negative = random() % 2 == 0;
    std::string text = negative ? "-" : (random() % 4 == 0 ? "+" : "");
    if (point <= 0) {
      text.append(random() % 2 == 0 ? "0." : ".").append(static_cast<std::size_t>(-point), '0');
      text.append(digits);
    } else {
      if (digits.size() < static_cast<std::size_t>(point)) digits.resize(point, '0');
      text += digits.substr(0, point);
      if (digits.size() > static_cast<std::size_t>(point)) text.append(".").append(digits, point);
    }
    long long x = 0;
    if (random() % 4 != 0) {
      x = static_cast<long long>(random() % 701) - 350;
      text.append(random() % 2 == 0 ? "E" : "d").append(std::to_string(x));
    }
    std::string first = digits.substr(0, 19);
    first.resize(19, '0');
    expect_model(text, negative, std::stoull(first), point - 19 + x);
  }
}
#endif

}  // namespace
}  // namespace lira_test
