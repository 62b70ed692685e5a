// The start-up's steps for the module in the browser: the page's front end,
// a data region of the whole limit (the module's memory grows as needed),
// NO87 from the page's address drawn on its terminal, and no signals.
#include "lifecycle/startup/web/web_start.hpp"

#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "console/terminal/sequences/charsets.hpp"
#include "console/terminal/sequences/key_decoder.hpp"
#include "console/web/web_front_end.hpp"
#include "lifecycle/ending/reports.hpp"

namespace lira {

namespace {

class web_host final : public start_host {
 public:
  void attach_front_ends() override { attach_web_front_end(*this); }

  std::size_t data_region_size() override { return DATA_REGION_LIMIT; }

  // The page hands the value over as it stands in its address, in UTF-8; like
  // typed text it becomes code page 857 (never more bytes than it had), and
  // like NO87 on the terminal it is drawn as glyphs, so nothing of it reaches
  // the terminal as a control.
  void draw_no87(std::span<const unsigned char> value) override {
    std::vector<unsigned char> cp857(value.size());
    const std::size_t count = typed_text_to_cp857(value, cp857.data(), cp857.size());
    if (count == 0) return;
    std::string shown;  // UTF-8, which the page's terminal reads
    append_glyphs(glyph_table(), {cp857.data(), count}, shown);
    shown.append(reinterpret_cast<const char*>(REPORT_LINE_END), sizeof REPORT_LINE_END);
    write_raw(reinterpret_cast<const unsigned char*>(shown.data()), shown.size());
  }

  // The page has no interrupt request, no faults that reach the module as
  // signals, and no signals that end it: a trap stops the module and the
  // page says so. So set_up_interrupt and route_faults_and_endings do nothing.

  // WASI's proc_exit: the page shows the status under the screen.
  [[noreturn]] void exit(int status) override { std::_Exit(status & 0xFF); }
};

}  // namespace

start_host& web_start_host() {
  static web_host page;
  return page;
}

}  // namespace lira
