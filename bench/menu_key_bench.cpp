// The menus' key poll on redirected input, as the screens make it once a
// conversion: the key's bytes through a temporary into the menu's variable
// (assign_string of poll_key), against the same bytes straight into the
// variable (poll_key_into). Each pass polls a block of keys read ahead.
#include <benchmark/benchmark.h>

#include <string>

#include "console/keyboard.hpp"
#include "console/memory/memory_front_end.hpp"
#include "console/strings.hpp"

namespace {

constexpr int KEYS = 4096;

template <bool DIRECT>
void menu_keys(benchmark::State& state) {
  lira::console_start_in_memory({80, 25, false});
  const std::string keys(KEYS, '2');
  lira::string_variable menu_key;
  for (auto _ : state) {
    state.PauseTiming();
    lira::keyboard_start_redirected_bytes(keys);
    state.ResumeTiming();
    for (int i = 0; i < KEYS; ++i) {
      if constexpr (DIRECT) {
        lira::poll_key_into(menu_key);
      } else {
        assign_string(menu_key, lira::poll_key());
      }
      benchmark::DoNotOptimize(menu_key.value().bytes().data());
    }
  }
  state.SetItemsProcessed(state.iterations() * KEYS);
}

void through_a_temporary(benchmark::State& state) {
  menu_keys<false>(state);
}
BENCHMARK(through_a_temporary);

void into_the_variable(benchmark::State& state) {
  menu_keys<true>(state);
}
BENCHMARK(into_the_variable);

}  // namespace

BENCHMARK_MAIN();
