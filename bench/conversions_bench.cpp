// TL to YTL on 4096 money-like amounts (three quarters integers up to
// 10^12, one quarter with two decimals): the kernel, the program's call
// (tl_to_ytl, raising on overflow), the kernel without its 64-bit short way
// (tl_to_ytl_general, the conversion before it), and the hardware's division
// and single rounding as the reference.
#include <benchmark/benchmark.h>

#include <optional>
#include <random>
#include <vector>

#include "numbers/conversions.hpp"

namespace {

const std::vector<double>& amounts() {
  static const std::vector<double> values = [] {
    std::vector<double> v;
    std::mt19937_64 random(4096);
    for (int i = 0; i < 4096; ++i) {
      auto amount = static_cast<double>(1 + random() % 1000000000000ULL);
      v.push_back(random() % 4 == 0 ? amount + static_cast<double>(random() % 100) / 100 : amount);
    }
    return v;
  }();
  return values;
}

template <typename Convert>
void run(benchmark::State& state, Convert convert) {
  for (auto _ : state) {
    for (double tl : amounts()) {
      auto ytl = convert(tl);
      benchmark::DoNotOptimize(ytl);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(amounts().size()));
}

void tl_to_ytl_kernel(benchmark::State& state) {
  run(state, lira::tl_to_ytl_kernel);
}
// The program's own call, the single itself (no amount here overflows): the
// kernel's optional goes through memory on return, which this one does not.
void tl_to_ytl_raising(benchmark::State& state) {
  run(state, [](double tl) { return lira::tl_to_ytl(tl); });
}
void tl_to_ytl_general(benchmark::State& state) {
  run(state, lira::tl_to_ytl_general);
}
void hardware_division(benchmark::State& state) {
  run(state, [](double tl) { return static_cast<float>(tl / 1000000); });
}

}  // namespace

BENCHMARK(tl_to_ytl_kernel);
BENCHMARK(tl_to_ytl_raising);
BENCHMARK(tl_to_ytl_general);
BENCHMARK(hardware_division);

BENCHMARK_MAIN();
