// The start-up, in its order: data region, variables, NO87 and the
// floating-point set-up, the module check, keyboard, fault routing and
// console, the string space, then the main routine, entered once. The steps
// that depend on the host are its start_host's.
#include "lifecycle/startup/startup.hpp"

#include <cstddef>
#include <cstring>
#include <span>

#include "console/console.hpp"
#include "console/keyboard.hpp"
#include "console/strings.hpp"
#include "lifecycle/ending/program_end.hpp"
#include "lifecycle/ending/reports.hpp"
#include "lifecycle/errors.hpp"
#include "lifecycle/floating_point_setup.hpp"
#include "lifecycle/messages.hpp"
#include "lifecycle/module_descriptor.hpp"
#include "program/main_routine.hpp"
#include "program/texts.hpp"

namespace lira {
namespace {

// The data region: at most 64 KB for the variables and texts, the
// run-time's own data, the stack and the string space, which takes the rest.
constexpr std::size_t STACK_SIZE = 3070;
constexpr std::size_t MINIMUM_STRING_SPACE = 7;
// The run-time's own data besides the message table: the line buffer (256),
// the input statement's values and the keyboard's and console's small state.
constexpr std::size_t RUN_TIME_STATE = 512;
// What the region leaves for strings, the string space can hold.
static_assert(DATA_REGION_LIMIT <= STRING_SPACE_LIMIT);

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

// NO87's value shown whole, however long, on every host: redirected, its
// bytes as they are and a line end; on the console drawn by the host. (The
// front ends are attached by then: the console knows whether output is it.)
void show_no87(start_host& platform, std::span<const unsigned char> value) {
  if (!output_is_console()) {
    write_raw(value.data(), value.size());
    write_raw(REPORT_LINE_END, sizeof REPORT_LINE_END);
    return;
  }
  platform.draw_no87(value);
}

// NO87: the first environment entry that begins with "NO87=", less leading
// blanks after the "=", is shown with a line end when anything remains.
void write_no87(start_host& platform, char** environment) {
  if (environment == nullptr) return;
  for (char** entry = environment; *entry != nullptr; ++entry) {
    if (std::strncmp(*entry, "NO87=", 5) != 0) continue;
    const char* value = *entry + 5;
    while (*value == ' ') ++value;
    const std::size_t length = std::strlen(value);
    if (length > 0) show_no87(platform, {reinterpret_cast<const unsigned char*>(value), length});
    return;
  }
}

[[noreturn]] void run(start_host& platform, char** environment) {
  std::size_t region = platform.data_region_size();
  zero_variables();
  write_no87(platform, environment);
  set_up_floating_point();
  if (!check_modules(module_list())) raise_error(MSG_RUNTIME_INIT);

  platform.set_up_interrupt();
  keyboard_start();
  platform.route_faults_and_endings();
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

void start_up(start_host& platform, char** environment) {
  platform.attach_front_ends();
  install_standard_ending();
  run(platform, environment);
}

}  // namespace lira
