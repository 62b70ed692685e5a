// The start-up's steps for a process on Linux: the terminal's or the
// redirected streams' front ends, the data region from mmap, NO87 on the
// terminal or standard output, the signal routing.
//
// There is no operating-system version check: every Linux kernel that can
// run this binary gives the program what it needs.
#include "lifecycle/startup/native_start.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <string>

#include "console/redirected/redirected_front_end.hpp"
#include "console/runtime.hpp"
#include "console/terminal/locale_charsets.hpp"
#include "console/terminal/terminal.hpp"
#include "console/terminal/terminal_front_end.hpp"
#include "lifecycle/ending/reports.hpp"
#include "lifecycle/errors.hpp"
#include "lifecycle/messages.hpp"
#include "lifecycle/startup/native_host.hpp"
#include "lifecycle/startup/signals.hpp"
#include "lifecycle/startup/start_steps.hpp"
#include "lifecycle/startup/startup.hpp"

namespace lira {

void open_closed_standard_streams() {
  constexpr int MODES[] = {O_RDONLY, O_RDONLY, O_WRONLY};
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) < 0 && errno == EBADF) open("/dev/null", MODES[fd]);
  }
}

namespace {

// An allocation that fails is the run-time error "Out of memory": its report
// (the start-up form before the program runs), the end pause on the console,
// status 255. Should the report need memory that is not there either, the
// message alone is written and the terminal handed back as on a signal.
void on_allocation_failure() {
  static bool failed = false;
  if (!failed && program_ending_installed()) {
    failed = true;
    raise_error(ERROR_OUT_OF_MEMORY);
  }
  hand_back_screen_signal_safe();
  const auto text = message_text(message_number_of(ERROR_OUT_OF_MEMORY));
  write_raw_signal_safe(text.data(), text.size());
  hand_back_keyboard_signal_safe();
  _exit(255);
}

}  // namespace

void attach_front_ends() {
  static native_host platform;
  std::set_new_handler(on_allocation_failure);
  if (terminal_fd() >= 0) {
    auto* screen = new terminal_screen(is_the_terminal(STDOUT_FILENO));
    auto* keys = new terminal_keys(*screen, is_the_terminal(STDIN_FILENO));
    attach_front_end(*keys, *screen, platform);
  } else {
    attach_front_end(*new redirected_keys(), *new redirected_output(), platform);
  }
}

// The smaller of the limit and what the system can give: the region is
// reserved once to learn that it can be had, then given back.
std::size_t data_region_size() {
  void* region =
      mmap(nullptr, DATA_REGION_LIMIT, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (region == MAP_FAILED) return 0;
  munmap(region, DATA_REGION_LIMIT);
  return DATA_REGION_LIMIT;
}

// On the terminal the value is drawn as code page 857 glyphs at the
// terminal's cursor, control bytes included: nothing of it ever reaches the
// terminal as a control. Redirected, its bytes go out as they are. (The
// front ends are attached by then: the screen's sink knows which it is.)
void show_no87(const unsigned char* value, std::size_t length) {
  if (!core().output->is_console()) {
    write_raw(value, length);
    write_raw(REPORT_LINE_END, sizeof REPORT_LINE_END);
    return;
  }
  std::string shown;
  append_glyphs(glyph_table_for_environment_locale(), {value, length}, shown);
  shown.append(reinterpret_cast<const char*>(REPORT_LINE_END), sizeof REPORT_LINE_END);
  terminal_write(shown.data(), shown.size());
}

// Ctrl-C is a key when the terminal is the keyboard. When the screen is on
// the terminal but the keys come from elsewhere, it keeps its signal: the break.
void set_up_interrupt() {
  const runtime& state = core();
  set_up_interrupt_signal(!state.keys->is_console() && state.output->is_console());
}

void route_faults_and_endings() {
  install_fault_routing();
  install_ending_signals();
}

}  // namespace lira
