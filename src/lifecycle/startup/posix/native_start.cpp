// The start-up's steps of the native host (native_host.hpp).
//
// There is no operating-system version check: every Linux kernel that can
// run this binary gives the program what it needs.
#include "lifecycle/startup/posix/native_start.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <string>

#include "console/console.hpp"
#include "console/keyboard.hpp"
#include "console/redirected/redirected_front_end.hpp"
#include "console/terminal/locale_charsets.hpp"
#include "console/terminal/terminal.hpp"
#include "console/terminal/terminal_front_end.hpp"
#include "lifecycle/ending/reports.hpp"
#include "lifecycle/errors.hpp"
#include "lifecycle/messages.hpp"
#include "lifecycle/startup/posix/signals.hpp"

namespace lira {

void open_closed_standard_streams() {
  // Standard input and output opened the wrong way round stay as closed as
  // they were: a read or a write fails with EBADF. A closed standard error
  // takes the messages unseen.
  constexpr int MODES[] = {O_WRONLY, O_RDONLY, O_WRONLY};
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

native_host& native_start_host() {
  static native_host platform;
  return platform;
}

// The terminal's front end when either standard stream is the terminal (its
// keys when standard input is it, else standard input's bytes), else plain
// redirected streams.
void native_host::attach_front_ends() {
  std::set_new_handler(on_allocation_failure);
  if (terminal_fd() < 0) {
    attach_front_end(*new redirected_bytes(), *new redirected_output(), *this);
    return;
  }
  auto* screen = new terminal_screen(is_the_terminal(STDOUT_FILENO));
  if (is_the_terminal(STDIN_FILENO)) {
    attach_front_end(*new terminal_keys(), *screen, *this);
  } else {
    attach_front_end(*new terminal_bytes(), *screen, *this);
  }
}

// The whole limit: the region is the program's static storage (the string
// space's arena among it), which the system gave with the program itself, so
// there is nothing left to ask it for. (A limit too small for that storage
// refuses the program before it starts.)
std::size_t native_host::data_region_size() {
  return DATA_REGION_LIMIT;
}

// The value's bytes are code page 857, drawn in the terminal's charset.
void native_host::draw_no87(std::span<const unsigned char> value) {
  std::string shown;
  append_glyphs(glyph_table_for_environment_locale(), value, shown);
  shown.append(reinterpret_cast<const char*>(REPORT_LINE_END), sizeof REPORT_LINE_END);
  terminal_write(shown.data(), shown.size());
}

// Ctrl-C is a key when the terminal is the keyboard. When the screen is on
// the terminal but the keys come from elsewhere, it keeps its signal: the break.
void native_host::set_up_interrupt() {
  set_up_interrupt_signal(!input_is_console() && output_is_console());
}

void native_host::route_faults_and_endings() {
  install_fault_routing();
  install_ending_signals();
}

}  // namespace lira
