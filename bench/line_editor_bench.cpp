// The line editor on the in-memory console: a paste entered 16 characters at
// a time, against the same characters each entered alone (a silent function
// key after every character forces one entry and one redraw per character);
// and the screens' amounts read from redirected input with standard output
// redirected too, as `lira < KEYS > FILE` reads them, each line and its echo;
// and the same lines as the TL screen's input statement asks for them: its
// prompt, the line, its line end and the amount converted.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "console/key_event.hpp"
#include "console/keyboard.hpp"
#include "console/line_editor.hpp"
#include "console/line_input.hpp"
#include "console/memory/memory_front_end.hpp"

namespace {

void edit_script(const std::vector<lira::key_event>& script) {
  lira::console_start_in_memory({80, 25, true});
  lira::keyboard_start_scripted(script);
  lira::edit_line();  // every script ends with Enter
}

void paste(benchmark::State& state) {
  std::vector<lira::key_event> script(static_cast<std::size_t>(state.range(0)), {'7', 0});
  script.push_back({0x0D, 0});
  for (auto _ : state) edit_script(script);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["redraws"] = lira::line_editor().redraws;
}
BENCHMARK(paste)->Arg(255)->Arg(100000);

void one_at_a_time(benchmark::State& state) {
  std::vector<lira::key_event> script;
  for (int i = 0; i < state.range(0); ++i) {
    script.push_back({'7', 0});
    script.push_back(lira::special_key(lira::scan::F1));
  }
  script.push_back({0x0D, 0});
  for (auto _ : state) edit_script(script);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["redraws"] = lira::line_editor().redraws;
}
BENCHMARK(one_at_a_time)->Arg(255);

// Lines of amounts like the whole-program benchmark's (11 digits, one with
// two decimals), each ended by a carriage return.
void redirected_amounts(benchmark::State& state) {
  constexpr int LINES = 4096;
  std::string bytes;
  for (int i = 0; i < LINES; ++i) bytes += i % 2 == 0 ? "21517415482\r" : "823590580.24\r";
  lira::console_start_in_memory({80, 25, false});
  for (auto _ : state) {
    state.PauseTiming();
    lira::keyboard_start_redirected_bytes(bytes);
    static_cast<void>(lira::take_redirected_output());
    state.ResumeTiming();
    for (int i = 0; i < LINES; ++i) lira::edit_line();
    benchmark::DoNotOptimize(lira::line_editor().length);
  }
  state.SetItemsProcessed(state.iterations() * LINES);
}
BENCHMARK(redirected_amounts);

// The TL screen's prompt (21 bytes) and its item list: one double.
constexpr std::string_view TL_PROMPT =
    "TL DE\xA6"
    "ER\x98N\x98 G\x98R\x98N\x98Z :";
constexpr unsigned char ONE_DOUBLE[] = {0x02, 0x00, 0x00, 0x08};

void redirected_input_statements(benchmark::State& state) {
  constexpr int LINES = 4096;
  std::string bytes;
  for (int i = 0; i < LINES; ++i) bytes += i % 2 == 0 ? "21517415482\r" : "823590580.24\r";
  lira::console_start_in_memory({80, 25, false});
  double amount = 0;
  for (auto _ : state) {
    state.PauseTiming();
    lira::keyboard_start_redirected_bytes(bytes);
    static_cast<void>(lira::take_redirected_output());
    state.ResumeTiming();
    for (int i = 0; i < LINES; ++i) {
      lira::input_begin(lira::text_item<TL_PROMPT>(), ONE_DOUBLE);
      lira::input_double(amount);
      lira::input_end();
    }
    benchmark::DoNotOptimize(amount);
  }
  state.SetItemsProcessed(state.iterations() * LINES);
}
BENCHMARK(redirected_input_statements);

}  // namespace

BENCHMARK_MAIN();
