// number_text against the standard library's conversions on the same 4096
// finite values of mixed magnitudes, doubles at 15 digits and singles at 7.
// Every function writes its text into the same buffer, kept alive with
// DoNotOptimize; compare the times of one run only. number_text_general is
// number display by the general rounding alone, its digits laid out by the
// same layout.
#include <benchmark/benchmark.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "numbers/number_text.hpp"

namespace {

// Size of each value set, built once from fixed seeds and then walked in full by every pass of the
// timed loop. As a multiple of 4 it gives the four kinds in the mixed set exactly 1024 values
// each.
constexpr int VALUE_COUNT = 4096;

// A quarter each: arbitrary bit patterns, magnitudes spread evenly over
// 10^-20 … 10^20, whole amounts, and amounts with cents.
std::vector<double> mixed_doubles() {
  std::mt19937_64 random(4096);
  // The algorithms of the standard distributions are left to the library, so this set can differ
  // between standard libraries even with the same seed; the raw draws in money_doubles cannot.
  std::uniform_real_distribution<double> decades(-20.0, 20.0);
  std::uniform_int_distribution<std::uint64_t> amounts(1, 1000000000000000ULL);
  std::vector<double> values;
  while (values.size() < VALUE_COUNT) {
    double d = 0;
    // The kind follows from how many values are already stored, so a rejected value leaves the
    // count alone and its kind is drawn again.
    switch (values.size() % 4) {
      case 0:
        d = std::bit_cast<double>(random());
        break;
      case 1:
        d = std::pow(10.0, decades(random));
        break;
      case 2:
        // The shift by 0 to 39 bits spreads the amounts over many lengths: 10^15 >> 39 is 1818,
        // and any draw below 2^39 can shift down to 0. All stay below 2^53, so the double is
        // exact.
        d = static_cast<double>(amounts(random) >> (random() % 40));
        break;
      default:
        // The integer counts cents here: 12345 becomes 123.45.
        d = static_cast<double>(amounts(random) >> (random() % 40)) / 100;
        break;
    }
    // Only the arbitrary bit patterns can fail this, when their exponent bits are all ones
    // (infinity or NaN).
    if (std::isfinite(d)) values.push_back(d);
  }
  return values;
}

// The same values as singles; those out of a single's range are replaced by
// arbitrary finite single bit patterns.
std::vector<float> mixed_singles() {
  std::mt19937 random(7);
  std::vector<float> values;
  for (double d : mixed_doubles()) {
    // A magnitude beyond a single's range, such as 10^200, turns into an infinity and is redrawn
    // below; one too small becomes zero or a subnormal and is kept, being finite.
    float f = static_cast<float>(d);
    while (!std::isfinite(f)) f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    values.push_back(f);
  }
  return values;
}

// The screens' TL amounts: three quarters integers up to 10^12, one quarter
// with two decimals.
std::vector<double> money_doubles() {
  std::mt19937_64 random(4096);
  std::vector<double> values;
  for (int i = 0; i < VALUE_COUNT; ++i) {
    auto amount = static_cast<double>(1 + random() % 1000000000000ULL);
    // Draw order matters for repeatable values: amount, then the one-in-four choice, then cents
    // only if chosen. The cents can be 0, which leaves a whole amount.
    values.push_back(random() % 4 == 0 ? amount + static_cast<double>(random() % 100) / 100
                                       : amount);
  }
  return values;
}

const std::vector<double>& amounts() {
  // Built on the first call, which happens while the arguments of run are evaluated, so generating
  // the values stays outside the timed loop.
  static const std::vector<double> values = money_doubles();
  return values;
}
const std::vector<double>& doubles() {
  static const std::vector<double> values = mixed_doubles();
  return values;
}
const std::vector<float>& singles() {
  static const std::vector<float> values = mixed_singles();
  return values;
}

// Convert is a template parameter, so each lambda can be inlined and no call through a pointer is
// timed. It must write at most 64 bytes to the buffer and return the text's length.
template <typename T, typename Convert>
void run(benchmark::State& state, const std::vector<T>& values, Convert convert) {
  char buffer[64];
  for (auto _ : state) {
    for (T value : values) {
      int length = convert(value, buffer);
      benchmark::DoNotOptimize(length);
      // Without this the compiler could drop the stores of the digits and keep only the length.
      benchmark::DoNotOptimize(buffer);
    }
  }
  // One iteration is a pass over the whole set, so the reported time covers 4096 conversions; the
  // items rate is per value.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

void double_number_text(benchmark::State& state) {
  run(state, doubles(), [](double v, char* out) {
    lira::number_text_buffer text = lira::number_text(v, lira::number_kind::double_precision);
    // Copies the whole array, not just the text's length, so the size is a compile-time constant;
    // it must fit run's 64-byte buffer.
    std::memcpy(out, text.bytes, sizeof text.bytes);  // the text where to_chars puts its own
    return static_cast<int>(text.length);
  });
}
void double_number_text_general(benchmark::State& state) {
  run(state, doubles(), [](double v, char* out) {
    lira::number_text_buffer text =
        lira::number_text_general(v, lira::number_kind::double_precision);
    std::memcpy(out, text.bytes, sizeof text.bytes);
    return static_cast<int>(text.length);
  });
}
void amount_number_text(benchmark::State& state) {
  run(state, amounts(), [](double v, char* out) {
    lira::number_text_buffer text = lira::number_text(v, lira::number_kind::double_precision);
    std::memcpy(out, text.bytes, sizeof text.bytes);
    return static_cast<int>(text.length);
  });
}
void amount_number_text_general(benchmark::State& state) {
  run(state, amounts(), [](double v, char* out) {
    lira::number_text_buffer text =
        lira::number_text_general(v, lira::number_kind::double_precision);
    std::memcpy(out, text.bytes, sizeof text.bytes);
    return static_cast<int>(text.length);
  });
}
void amount_to_chars_general_15(benchmark::State& state) {
  run(state, amounts(), [](double v, char* out) {
    // to_chars writes no terminator; its end pointer minus the start is the length.
    return static_cast<int>(std::to_chars(out, out + 64, v, std::chars_format::general, 15).ptr -
                            out);
  });
}
void double_to_chars_general_15(benchmark::State& state) {
  run(state, doubles(), [](double v, char* out) {
    return static_cast<int>(std::to_chars(out, out + 64, v, std::chars_format::general, 15).ptr -
                            out);
  });
}
void double_to_chars_shortest(benchmark::State& state) {
  run(state, doubles(), [](double v, char* out) {
    // With no precision given, it yields the fewest digits that read back as the same double, up
    // to 17, so its work differs from the 15-digit conversions.
    return static_cast<int>(std::to_chars(out, out + 64, v).ptr - out);
  });
}
void double_snprintf_15G(benchmark::State& state) {
  // The returned length leaves out the terminating null that snprintf also writes, and the format
  // string is interpreted on every call.
  run(state, doubles(), [](double v, char* out) { return std::snprintf(out, 64, "%.15G", v); });
}

void single_number_text(benchmark::State& state) {
  run(state, singles(), [](float v, char* out) {
    lira::number_text_buffer text =
        lira::number_text(lira::widen_single(v), lira::number_kind::single_precision);
    std::memcpy(out, text.bytes, sizeof text.bytes);  // the text where to_chars puts its own
    return static_cast<int>(text.length);
  });
}
void single_number_text_general(benchmark::State& state) {
  run(state, singles(), [](float v, char* out) {
    lira::number_text_buffer text =
        lira::number_text_general(lira::widen_single(v), lira::number_kind::single_precision);
    std::memcpy(out, text.bytes, sizeof text.bytes);
    return static_cast<int>(text.length);
  });
}
void single_to_chars_general_7(benchmark::State& state) {
  run(state, singles(), [](float v, char* out) {
    return static_cast<int>(std::to_chars(out, out + 64, v, std::chars_format::general, 7).ptr -
                            out);
  });
}
void single_to_chars_shortest(benchmark::State& state) {
  run(state, singles(), [](float v, char* out) {
    return static_cast<int>(std::to_chars(out, out + 64, v).ptr - out);
  });
}
void single_snprintf_7G(benchmark::State& state) {
  run(state, singles(),
      [](float v, char* out) { return std::snprintf(out, 64, "%.7G", static_cast<double>(v)); });
}

}  // namespace

BENCHMARK(double_number_text);
BENCHMARK(double_number_text_general);
BENCHMARK(double_to_chars_general_15);
BENCHMARK(double_to_chars_shortest);
BENCHMARK(double_snprintf_15G);
BENCHMARK(amount_number_text);
BENCHMARK(amount_number_text_general);
BENCHMARK(amount_to_chars_general_15);
BENCHMARK(single_number_text);
BENCHMARK(single_number_text_general);
BENCHMARK(single_to_chars_general_7);
BENCHMARK(single_to_chars_shortest);
BENCHMARK(single_snprintf_7G);

BENCHMARK_MAIN();
