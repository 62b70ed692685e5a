// Number entry against the C++ and C library conversions on the same texts:
// 4096 decimal strings of 1 to 19 significant digits, 4096 money-like
// amounts (three quarters integers up to 10^12, one quarter with two
// decimals), and a few typical amounts one by one. The general rules alone
// (parse_number_general) are the number entry before its short ways.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "numbers/parse_number.hpp"

namespace {

// Zero-terminated texts laid out one after another, as a line buffer holds them.
struct text_set {
  // Texts are found by offset and not by pointer, because this string may move its bytes as it
  // grows.
  std::string bytes;
  std::vector<std::size_t> starts;
  // Without the terminating zero. Only the from_chars run reads these, as it needs an end; the
  // others get just a start.
  std::vector<std::size_t> lengths;
};

// The start is taken before the bytes are appended. Adding "19.99" and then "7" to an empty set
// gives starts 0 and 6 and lengths 5 and 1.
void add_text(text_set& s, const std::string& text) {
  s.starts.push_back(s.bytes.size());
  s.lengths.push_back(text.size());
  s.bytes += text;
  s.bytes += '\0';
}

const text_set& money_amounts() {
  static const text_set set = [] {
    text_set s;
    std::mt19937_64 random(4096);
    for (int i = 0; i < 4096; ++i) {
      std::string text = std::to_string(1 + random() % 1000000000000ULL);
      // Drawing 10 to 99 always gives two decimals without padding; a plain 5 would come out as
      // ".5".
      if (random() % 4 == 0) text += "." + std::to_string(10 + random() % 90);
      add_text(s, text);
    }
    return s;
  }();
  return set;
}

const text_set& decimal_strings() {
  static const text_set set = [] {
    text_set s;
    std::mt19937_64 random(4096);
    for (int i = 0; i < 4096; ++i) {
      auto digits = static_cast<int>(1 + random() % 19);
      // With 3 digits, point 0 gives a text like "0.407", 1 gives "4.07", and 3 gives "407", since
      // d never reaches it and no point is written.
      auto point = static_cast<int>(random() % (digits + 1));  // digits before the point
      std::string text;
      if (point == 0) text += "0";
      for (int d = 0; d < digits; ++d) {
        if (d == point) text += '.';
        // The first digit is never 0, so the text has exactly as many significant digits as were
        // drawn.
        text += static_cast<char>((d == 0 ? '1' + random() % 9 : '0' + random() % 10));
      }
      add_text(s, text);
    }
    return s;
  }();
  return set;
}

// The parser is a template argument, so each instance calls a function known at compile time and
// not through a pointer read at run time.
template <lira::parse_result (*PARSE)(const unsigned char*, std::size_t, lira::item_type)>
void bm_lira(benchmark::State& state, const text_set& set) {
  const auto* line = reinterpret_cast<const unsigned char*>(set.bytes.data());
  for (auto _ : state) {
    for (std::size_t start : set.starts) {
      lira::parse_result r = PARSE(line, start, lira::item_type::double_item);
      benchmark::DoNotOptimize(r);
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * set.starts.size()));
}

// The plain function name is what BENCHMARK_CAPTURE turns into the reported name, here
// bm_parse_number_item/money for the money set.
void bm_parse_number_item(benchmark::State& state, const text_set& set) {
  bm_lira<lira::parse_number_item>(state, set);
}
void bm_parse_number_general(benchmark::State& state, const text_set& set) {
  bm_lira<lira::parse_number_general>(state, set);
}

void bm_from_chars(benchmark::State& state, const text_set& set) {
  for (auto _ : state) {
    for (std::size_t i = 0; i < set.starts.size(); ++i) {
      const char* first = set.bytes.data() + set.starts[i];
      double value = 0;
      auto r = std::from_chars(first, first + set.lengths[i], value);
      benchmark::DoNotOptimize(r);
      benchmark::DoNotOptimize(value);
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * set.starts.size()));
}

void bm_strtod(benchmark::State& state, const text_set& set) {
  for (auto _ : state) {
    for (std::size_t start : set.starts) {
      char* end = nullptr;
      // strtod takes no end, so the zero after each text is what keeps it from running on into the
      // next one's digits.
      double value = std::strtod(set.bytes.data() + start, &end);
      benchmark::DoNotOptimize(value);
      benchmark::DoNotOptimize(end);
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * set.starts.size()));
}

// The kernel called out of line, as the program calls it (the link-time
// optimizer would otherwise inline it into the loop, and the figure would
// depend on what it then keeps in registers across iterations).
using kernel_call = lira::parse_result (*)(const unsigned char*, std::size_t, lira::item_type);

void bm_amount_kernel(benchmark::State& state, const char* text) {
  const auto* line = reinterpret_cast<const unsigned char*>(text);
  kernel_call kernel = lira::parse_number_kernel;
  benchmark::DoNotOptimize(kernel);
  for (auto _ : state) {
    benchmark::DoNotOptimize(line);
    lira::parse_result r = kernel(line, 0, lira::item_type::double_item);
    benchmark::DoNotOptimize(r);
  }
}

void bm_amount_strtod(benchmark::State& state, const char* text) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(text);
    char* end = nullptr;
    double value = std::strtod(text, &end);
    benchmark::DoNotOptimize(value);
    benchmark::DoNotOptimize(end);
  }
}

}  // namespace

// The set argument is a function's name and the macro adds the call, so both sets come from their
// shared static. The last line has no semicolon because the use supplies it.
#define LIRA_SET(name, set)                                \
  BENCHMARK_CAPTURE(bm_parse_number_item, name, set());    \
  BENCHMARK_CAPTURE(bm_parse_number_general, name, set()); \
  BENCHMARK_CAPTURE(bm_from_chars, name, set());           \
  BENCHMARK_CAPTURE(bm_strtod, name, set())

LIRA_SET(decimals, decimal_strings);
LIRA_SET(money, money_amounts);

#define LIRA_AMOUNT(name, text)                    \
  BENCHMARK_CAPTURE(bm_amount_kernel, name, text); \
  BENCHMARK_CAPTURE(bm_amount_strtod, name, text)

LIRA_AMOUNT(integer_5000000, "5000000");
LIRA_AMOUNT(price_19_99, "19.99");
LIRA_AMOUNT(amount_123456_7, "123456.7");
LIRA_AMOUNT(screen_123456789_25, "123456789.25");
LIRA_AMOUNT(screen_12345678901234, "12345678901234");
LIRA_AMOUNT(exponent_1_5D3, "1.5D3");
LIRA_AMOUNT(digits_20, "12345678901234567890");
LIRA_AMOUNT(digits_20_point, "1234567890.1234567891");
LIRA_AMOUNT(exponent_large, "3.40282356E+38");
LIRA_AMOUNT(exponent_small, "2.4703282292062328D-324");

BENCHMARK_MAIN();
