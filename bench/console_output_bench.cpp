// The console's output paths: one conversion's worth of print items through
// redirected output, through the screen model alone, and the renderer's step
// for a redrawn menu screen.
#include <benchmark/benchmark.h>

#include "console/console.hpp"
#include "console/memory/memory_front_end.hpp"
#include "console/terminal/sequences/renderer.hpp"

namespace {

constexpr char TITLE[] = "BU PROGRAM ESK\x98-YEN\x98 L\x98RA HESAPLAMASINI YAPAR";
constexpr char MENU_LINE[] = "YTL-TL        (1)";
constexpr char SEPARATOR[] = " TL = ";
constexpr char RESULT_END[] = " YTL YE E\x9E\x98TT\x98R";
constexpr char AFTER_MENU[] =
    "ANA MENU ICIN (1) YENI HESAP \x98\x80\x98N (2) \x80IKI\x9E \x98\x80\x98N (3) e BASINIZ";

std::size_t one_conversion() {
  lira::clear_screen();
  for (char byte :
       "TL DE\xA6"
       "ER\x98N\x98 G\x98R\x98N\x98Z :? 5000000")
    if (byte != '\0') lira::put_char(static_cast<std::uint8_t>(byte));
  lira::new_line();
  lira::print_double(5000000.0);
  lira::print_string(lira::string_value::constant(SEPARATOR));
  lira::print_single(5.0f);
  lira::print_string_line(lira::string_value::constant(RESULT_END));
  lira::print_string_line(lira::string_value::constant(AFTER_MENU));
  return 128;
}

void BM_RedirectedConversion(benchmark::State& state) {
  lira::console_start_in_memory({80, 25, false});
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes += one_conversion();
    if (bytes > (1u << 20)) benchmark::DoNotOptimize(lira::take_redirected_output());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RedirectedConversion);

void BM_ScreenModelConversion(benchmark::State& state) {
  lira::console_start_in_memory({80, 25, true});
  for (auto _ : state) {
    one_conversion();
    lira::present();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScreenModelConversion);

void BM_RenderMenuScreen(benchmark::State& state) {
  // The menu and the after-result line take turns on row 1, so every step
  // rewrites that row and erases the rest of the screen's changes.
  lira::glyph_table glyphs;
  lira::screen_model model;
  lira::renderer painter(80, 25, glyphs);
  std::size_t bytes = 0;
  bool menu = true;
  for (auto _ : state) {
    model.clear();
    const char* first = menu ? TITLE : AFTER_MENU;
    for (const char* line : {first, MENU_LINE, MENU_LINE, MENU_LINE}) {
      for (const char* c = line; *c != '\0'; ++c) model.put(static_cast<std::uint8_t>(*c));
      model.put(13);
    }
    menu = !menu;
    painter.render(model, lira::cursor_shape::hidden);
    bytes += painter.output().size();
    painter.clear_output();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_RenderMenuScreen);

}  // namespace

BENCHMARK_MAIN();
