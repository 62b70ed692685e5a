#include "support/target_quirks.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cfenv>
#include <csignal>
#include <string_view>

namespace lira_test {
namespace {

// Whether a child's integer division by zero, then its unmasked division by
// zero in floating point, each end it by SIGFPE.
bool traps(bool floating_point) {
  const pid_t child = fork();
  if (child == 0) {
    // The default action, whatever handler a sanitizer's run-time installed.
    std::signal(SIGFPE, SIG_DFL);
    if (floating_point) {
      if (feenableexcept(FE_DIVBYZERO) == -1) _exit(0);
      volatile double zero = 0.0;
      volatile double quotient = 1.0 / zero;
      (void)quotient;
    } else {
      // Both volatile: 1 / x is compiled without a division.
      volatile int numerator = 7;
      volatile int zero = 0;
      volatile int quotient = numerator / zero;
      (void)quotient;
    }
    _exit(0);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return false;
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGFPE;
}

}  // namespace

const std::string& without_arithmetic_traps() {
  static const std::string reason =
      !traps(false)  ? "this processor does not trap an integer division by zero"
      : !traps(true) ? "this processor has no trapping floating-point exceptions"
                     : "";
  return reason;
}

std::string under_qemu_user(qemu_quirk quirk) {
  // The emulator CMake runs the target's programs with (empty natively).
  if (std::string_view(LIRA_TEST_EMULATOR).find("qemu-") == std::string_view::npos) return "";
  switch (quirk) {
    case qemu_quirk::tcgetsid:
      return "qemu-user's tcgetsid returns garbage, so with the keys from a pipe the screen "
             "is taken for redirected output";
    case qemu_quirk::real_time_signals:
      return "qemu-user shifts the real-time signals: the status names another signal";
    case qemu_quirk::address_space_limit:
      return "qemu-user needs more address space (its 128 MiB code buffer) than the limit";
  }
  return "";
}

}  // namespace lira_test
