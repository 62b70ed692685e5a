// raised_error on Windows, which cannot fork: the step runs on a thread of
// its own, whose ending ends only that thread, with the error number as the
// thread's exit code. Nothing unwinds, as in the forked child.
#include <windows.h>

#include "lifecycle/errors.hpp"
#include "support/raised_error.hpp"

namespace lira_test {
namespace {

class thread_ending final : public lira::program_ending {
 public:
  [[noreturn]] void report_error(std::uint16_t number) override {
    ExitThread(number < 0x100 ? number : 255);
  }
  [[noreturn]] void break_program() override { ExitThread(254); }
  [[noreturn]] void exit_program(int) override { ExitThread(253); }
};

DWORD WINAPI run_step(void* step) {
  static thread_ending ending;
  lira::install_program_ending(ending);
  (*static_cast<const std::function<void()>*>(step))();
  return 0;
}

}  // namespace

int raised_error(const std::function<void()>& step) {
  HANDLE thread =
      CreateThread(nullptr, 0, run_step, const_cast<std::function<void()>*>(&step), 0, nullptr);
  if (thread == nullptr) return -1;
  DWORD code = 0;
  const bool ended = WaitForSingleObject(thread, INFINITE) == WAIT_OBJECT_0 &&
                     GetExitCodeThread(thread, &code) != 0;
  CloseHandle(thread);
  return ended ? static_cast<int>(code) : -1;
}

}  // namespace lira_test
