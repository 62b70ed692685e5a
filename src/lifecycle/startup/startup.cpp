// The start-up, in its order: data region, variables, NO87 and the
// floating-point set-up, the module check, keyboard, fault routing and
// console, the string space, then the main routine, entered once.
//
// There is no operating-system version check: every Linux kernel that can
// run this binary gives the program what it needs.
#include "lifecycle/startup/startup.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "console/console.hpp"
#include "console/keyboard.hpp"
#include "console/redirected/redirected_front_end.hpp"
#include "console/runtime.hpp"
#include "console/strings.hpp"
#include "console/terminal/charsets.hpp"
#include "console/terminal/terminal.hpp"
#include "console/terminal/terminal_front_end.hpp"
#include "lifecycle/ending/program_end.hpp"
#include "lifecycle/ending/reports.hpp"
#include "lifecycle/errors.hpp"
#include "lifecycle/floating_point_setup.hpp"
#include "lifecycle/messages.hpp"
#include "lifecycle/module_descriptor.hpp"
#include "lifecycle/startup/native_host.hpp"
#include "lifecycle/startup/signals.hpp"
#include "program/main_routine.hpp"
#include "program/texts.hpp"

namespace lira {
namespace {

// The data region: at most 64 KB for the variables and texts, the
// run-time's own data, the stack and the string space, which takes the rest.
constexpr std::size_t DATA_REGION_LIMIT = 0x10000;
constexpr std::size_t STACK_SIZE = 3070;
constexpr std::size_t MINIMUM_STRING_SPACE = 7;
// The run-time's own data besides the message table: the line buffer (256),
// the input statement's values and the keyboard's and console's small state.
constexpr std::size_t RUN_TIME_STATE = 512;

std::size_t program_texts_size() {
  using namespace texts;
  return TITLE.size() + MENU_LINE_ONE.size() + MENU_LINE_TWO.size() + MENU_LINE_THREE.size() +
         KEY_ONE.size() + KEY_TWO.size() + KEY_THREE.size() + FAREWELL.size() + YTL_PROMPT.size() +
         YTL_SEPARATOR.size() + YTL_TAIL.size() + TL_PROMPT.size() + TL_SEPARATOR.size() +
         TL_TAIL.size() + AFTER_RESULT_MENU.size() + sizeof SINGLE_ITEM_LIST +
         sizeof DOUBLE_ITEM_LIST;
}

// The part of the data region that is not the stack or the string space.
std::size_t fixed_data_size() {
  return variable_area_size() + program_texts_size() + message_table().size() + RUN_TIME_STATE;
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
// terminal as a control.
void draw_no87(const char* value, std::size_t length) {
  const glyph_table glyphs = glyph_table::for_environment_locale();
  for (std::size_t i = 0; i < length; ++i) {
    const std::string_view shown = glyphs[static_cast<unsigned char>(value[i])].view();
    terminal_write(shown.data(), shown.size());
  }
  terminal_write(reinterpret_cast<const char*>(REPORT_LINE_END), sizeof REPORT_LINE_END);
}

// NO87: the first environment entry that begins with "NO87=", less leading
// blanks after the "=", is written with a line end when anything remains.
void write_no87(char** environment) {
  if (environment == nullptr) return;
  for (char** entry = environment; *entry != nullptr; ++entry) {
    if (std::strncmp(*entry, "NO87=", 5) != 0) continue;
    const char* value = *entry + 5;
    while (*value == ' ') ++value;
    std::size_t length = std::strlen(value);
    if (length > 0 && is_the_terminal(STDOUT_FILENO)) {
      draw_no87(value, length);
    } else if (length > 0) {
      write_raw(reinterpret_cast<const unsigned char*>(value), length);
      write_raw(REPORT_LINE_END, sizeof REPORT_LINE_END);
    }
    return;
  }
}

}  // namespace

void open_closed_standard_streams() {
  constexpr int MODES[] = {O_RDONLY, O_RDONLY, O_WRONLY};
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) < 0 && errno == EBADF) open("/dev/null", MODES[fd]);
  }
}

void attach_front_ends() {
  static native_host platform;
  if (terminal_fd() >= 0) {
    auto* screen = new terminal_screen(is_the_terminal(STDOUT_FILENO));
    auto* keys = new terminal_keys(*screen, is_the_terminal(STDIN_FILENO));
    attach_front_end(*keys, *screen, platform);
  } else {
    attach_front_end(*new redirected_keys(), *new redirected_output(), platform);
  }
}

namespace {

[[noreturn]] void run(char** environment) {
  std::size_t region = data_region_size();
  zero_variables();
  write_no87(environment);
  set_up_floating_point();
  if (!check_modules(module_list())) raise_error(MSG_RUNTIME_INIT);

  // Ctrl-C is a key when the terminal is the keyboard. When the screen is on
  // the terminal but the keys come from elsewhere, it keeps its signal: the break.
  const runtime& state = core();
  set_up_interrupt_signal(!state.keys->is_console() && state.output->is_console());
  keyboard_start();
  install_fault_routing();
  install_ending_signals();
  console_start();
  const std::size_t taken = fixed_data_size() + STACK_SIZE;
  if (region < taken) raise_error(MSG_STARTUP_OUT_OF_MEMORY);
  std::size_t string_space = region - taken;
  if (string_space < MINIMUM_STRING_SPACE) raise_error(ERROR_OUT_OF_MEMORY);
  string_space_init(string_space);
  set_up_floating_point();

  set_program_running();
  main_routine();
}

}  // namespace

void start_up(char** environment) {
  attach_front_ends();
  install_standard_ending();
  run(environment);
}

}  // namespace lira
