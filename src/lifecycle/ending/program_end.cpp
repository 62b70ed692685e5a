#include "lifecycle/ending/program_end.hpp"

#include <cstdlib>

#include "console/console.hpp"
#include "console/keyboard.hpp"
#include "console/runtime.hpp"
#include "lifecycle/ending/reports.hpp"
#include "lifecycle/errors.hpp"

namespace lira {
namespace {

class standard_ending final : public program_ending {
 public:
  [[noreturn]] void report_error(std::uint16_t number) override { report_error_and_end(number); }
  [[noreturn]] void break_program() override { break_and_end(); }
  [[noreturn]] void exit_program(int status) override {
    host& platform = *core().platform;
    // A hand-back step that ends again (a write error, say) ends at once.
    error_point& errors = core().errors;
    if (errors.ending) {
      platform.exit(status);
      std::abort();
    }
    errors.ending = true;
    platform.ending_begins();
    console_end();
    keyboard_end();
    platform.exit(errors.stream_failed ? STREAM_ERROR_STATUS : status);
    std::abort();  // the host's exit does not come back
  }
};

standard_ending the_ending;

}  // namespace

void end_after_stream_error() {
  error_point& errors = core().errors;
  errors.stream_failed = true;
  if (!errors.ending) exit_program(STREAM_ERROR_STATUS);
}

void install_standard_ending() {
  install_program_ending(the_ending);
}

}  // namespace lira
