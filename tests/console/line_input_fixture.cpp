// A test driver that asks for one single amount again and again, the way the
// YTL screen does, and prints each accepted value on the row below.
#include "console/console.hpp"
#include "console/keyboard.hpp"
#include "console/line_input.hpp"
#include "lifecycle/ending/program_end.hpp"
#include "lifecycle/errors.hpp"
#include "lifecycle/startup/posix/native_start.hpp"

namespace {

// "YTL DEĞERİNİ GİRİNİZ :" in code page 857.
constexpr char PROMPT[] =
    "YTL DE\xA6"
    "ER\x98N\x98 G\x98R\x98N\x98Z :";
constexpr unsigned char ONE_SINGLE[] = {0x02, 0x00, 0x00, 0x04};

}  // namespace

// An error that the line input does not take back ends the driver with its report.
int main() {
  lira::native_start_host().attach_front_ends();
  lira::install_standard_ending();
  lira::keyboard_start();
  lira::console_start();
  lira::set_program_running();
  lira::clear_screen();
  for (;;) {
    float amount = 0;
    lira::input_begin(lira::string_value::constant(PROMPT), ONE_SINGLE);
    lira::input_single(amount);
    lira::input_end();
    lira::print_single(amount);
    lira::print_string_line(lira::string_value{});
  }
}
