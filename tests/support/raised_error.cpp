/*
 * Forks, installs an ending that turns each way of ending the run into an exit status, runs the
 * step, and decodes that status in the parent.
 */
#include "support/raised_error.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include "lifecycle/errors.hpp"

namespace lira_test {
namespace {

class status_ending final : public lira::program_ending {
 public:
  [[noreturn]] void report_error(std::uint16_t number) override {
    // An exit status keeps eight bits: 0x100 would read as 0, "returned".
    _exit(number < 0x100 ? number : 255);
  }
  [[noreturn]] void break_program() override { _exit(254); }
  [[noreturn]] void exit_program(int) override { _exit(253); }
};

}  // namespace

int raised_error(const std::function<void()>& step) {
  const pid_t child = fork();
  if (child == 0) {
    static status_ending ending;
    lira::install_program_ending(ending);
    step();
    _exit(0);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace lira_test
