#include "lifecycle/ending/program_end.hpp"

#include <cstdlib>

#include "console/console.hpp"
#include "console/keyboard.hpp"
#include "lifecycle/ending/reports.hpp"
#include "lifecycle/errors.hpp"

namespace lira {
namespace {

// exit_program has begun.
bool ending = false;
// A stream failed and the run ends with 255, even when the failure came
// while the ending was under way.
bool stream_failed = false;

class standard_ending final : public program_ending {
 public:
  [[noreturn]] void report_error(std::uint16_t number) override { report_error_and_end(number); }
  [[noreturn]] void break_program() override { break_and_end(); }
  [[noreturn]] void exit_program(int status) override {
    host& platform = console_host();
    // A hand-back step that ends again (a write error, say) ends at once.
    if (ending) {
      platform.exit(status);
      std::abort();
    }
    ending = true;
    platform.ending_begins();
    console_end();
    keyboard_end();
    platform.exit(stream_failed ? STREAM_ERROR_STATUS : status);
    std::abort();  // the host's exit does not come back
  }
};

standard_ending the_ending;

}  // namespace

void end_after_stream_error() {
  stream_failed = true;
  if (!ending) exit_program(STREAM_ERROR_STATUS);
}

void install_standard_ending() {
  install_program_ending(the_ending);
}

}  // namespace lira
