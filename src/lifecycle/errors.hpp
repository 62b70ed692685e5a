// Run-time errors: their numbers, and the three ways a run ends early, which
// the ending layer above the console carries out. Raising never returns: an
// error that the line input does not take back as a value is reported and
// ends the program from where it is raised.
#pragma once

#include <csignal>
#include <cstdint>

namespace lira {

// Run-time error numbers that this program raises.
inline constexpr std::uint16_t ERROR_OUT_OF_MEMORY = 7;
inline constexpr std::uint16_t ERROR_OVERFLOW = 6;
inline constexpr std::uint16_t ERROR_DIVISION_BY_ZERO = 11;
inline constexpr std::uint16_t ERROR_TYPE_MISMATCH = 13;
inline constexpr std::uint16_t ERROR_OUT_OF_STRING_SPACE = 14;
inline constexpr std::uint16_t ERROR_STRING_TOO_LONG = 15;
inline constexpr std::uint16_t ERROR_STRING_FORMULA_TOO_COMPLEX = 16;
inline constexpr std::uint16_t ERROR_INPUT_PAST_END = 62;

// The segment printed in reports: fixed for the run.
inline constexpr std::uint16_t CODE_SEGMENT = 0x1F4B;

// An error number's message: 1000h plus the number for numbers below 100h;
// message numbers stay as they are.
constexpr std::uint16_t message_number_of(std::uint16_t number) {
  return number < 0x100 ? static_cast<std::uint16_t>(0x1000 + number) : number;
}

// The error point: the statement running, for the report's address, and
// whether the start-up has entered the main routine. Read by the fault
// handler too.
namespace error_detail {
struct error_point {
  volatile std::sig_atomic_t statement = 0;
  volatile std::sig_atomic_t running = 0;
};
extern error_point point;
}  // namespace error_detail

// The main routine names each statement before running it, so that a report
// tells which statement failed.
inline void set_statement(std::uint16_t offset) {
  error_detail::point.statement = offset;
}
inline std::uint16_t current_statement() {
  return static_cast<std::uint16_t>(error_detail::point.statement);
}
inline void set_program_running() {
  error_detail::point.running = 1;
}
inline bool program_running() {
  return error_detail::point.running != 0;
}

// What the ending layer does for the steps below it. Installed once, by the
// start-up (or a test's driver), before any step can end the run.
class program_ending {
 public:
  // number: an error number 1..255 or a message number of 9000h or above.
  [[noreturn]] virtual void report_error(std::uint16_t number) = 0;
  // Ctrl-C or Ctrl-Break in the line editor: "*Break*".
  [[noreturn]] virtual void break_program() = 0;
  // Every ending passes here: the console and keyboard handed back, then the host ends.
  [[noreturn]] virtual void exit_program(int status) = 0;

 protected:
  ~program_ending() = default;
};

void install_program_ending(program_ending& ending);

// The steps: each forwards to the installed ending and never returns.
[[noreturn]] void raise_error(std::uint16_t number);
[[noreturn]] void break_program();
[[noreturn]] void exit_program(int status);
// exit_program(0), after the farewell.
[[noreturn]] void end_program();

}  // namespace lira
