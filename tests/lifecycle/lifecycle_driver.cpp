// Test driver for the lifecycle room, run as its own process:
//   report N OFFSET      run-time error N raised by statement OFFSET (both may be hex)
//   startup N            error N raised before the program runs
//   break                the break ending
//   recover              error 13 recovered by a line input's stand-in, then
//                        error 6 raised outside it
//   fault-int [startup]  an integer division by zero (SIGFPE)
//   fault-overflow       a trapped floating-point overflow (SIGFPE)
//   fault-float-div      a trapped floating-point division by zero (SIGFPE)
//   exit-order           exit_program(7) with a recording console link
// With "console" as the first word, a minimal console over /dev/tty in raw
// mode is attached first (and the word is dropped); then "typed=TEXT" writes
// TEXT first, with "|" for CR LF:
//   console report N OFFSET / console break / console fault-int
//   console wait         shows "READY <pid> <tty>" and waits for a signal
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <cfenv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lifecycle/errors.hpp"
#include "lifecycle/floating_point_setup.hpp"
#include "lifecycle/ending/program_end.hpp"
#include "lifecycle/ending/reports.hpp"
#include "lifecycle/startup/signals.hpp"

namespace {

void say(const std::string& text) {
  lira::write_raw_signal_safe(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

std::uint16_t number_argument(const char* text) {
  return static_cast<std::uint16_t>(std::strtoul(text, nullptr, 0));
}

// The console stand-in: the terminal in raw mode, keys read straight from it.
int tty = -1;
termios saved_settings;
bool input_console = false;
bool output_console = false;

void restore_keyboard() {
  tcsetattr(tty, TCSANOW, &saved_settings);
}

void attach_tty_console() {
  tty = open("/dev/tty", O_RDWR);
  if (tty < 0 || tcgetattr(tty, &saved_settings) != 0) std::exit(90);
  termios raw = saved_settings;
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | ISIG | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | BRKINT | ISTRIP);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(tty, TCSANOW, &raw);
  // The driver runs on the terminal or fully redirected, so a terminal is the console.
  input_console = isatty(STDIN_FILENO) == 1;
  output_console = isatty(STDOUT_FILENO) == 1;
  lira::console_link link;
  link.discard_keys = [] { tcflush(tty, TCIFLUSH); };
  link.wait_key = [] {
    unsigned char key = 0;
    while (read(tty, &key, 1) < 0) {
    }
  };
  link.input_is_console = [] { return input_console; };
  link.output_is_console = [] { return output_console; };
  link.keyboard_end = restore_keyboard;
  link.restore_keyboard_signal_safe = restore_keyboard;
  lira::attach_console(link);
}

std::uint16_t pending_number = 0;

void raise_pending() {
  lira::raise_error(pending_number);
}

void recover() {
  lira::set_statement(0x0003);
  try {
    lira::recovery_guard armed;
    lira::raise_error(lira::ERROR_TYPE_MISMATCH);
  } catch (const lira::run_time_error& error) {
    say("recovered " + std::to_string(error.number()) + "\r\n");
  }
  lira::set_statement(0x0004);
  lira::raise_error(lira::ERROR_OVERFLOW);
}

void divide_by_zero() {
  volatile int numerator = 7;
  volatile int zero = 0;
  volatile int quotient = numerator / zero;
  (void)quotient;
}

void record_console_end() {
  say("console_end\n");
}
void record_keyboard_end() {
  say("keyboard_end\n");
}

struct sigaction fault_before {};

// Runs after exit_program's hand-back steps, as the process ends.
void check_put_back(int) {
  struct sigaction fault {};
  sigaction(SIGFPE, nullptr, &fault);
  bool back = fault.sa_handler == fault_before.sa_handler;
  say(back ? "fault routing back\n" : "fault routing left\n");
  say(std::fegetround() == FE_UPWARD ? "floating point back\n" : "floating point left\n");
}

}  // namespace

int main(int argc, char** argv) {
  rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  int at = 1;
  if (at < argc && std::strcmp(argv[at], "console") == 0) {
    attach_tty_console();
    ++at;
  }
  // What the main routine would have shown before ("|" stands for CR LF).
  if (at < argc && std::strncmp(argv[at], "typed=", 6) == 0) {
    std::string typed;
    for (const char* c = argv[at] + 6; *c != '\0'; ++c)
      typed += *c == '|' ? std::string("\r\n") : std::string(1, *c);
    say(typed);
    ++at;
  }
  std::string mode = at < argc ? argv[at] : "";
  const char* first = at + 1 < argc ? argv[at + 1] : nullptr;
  const char* second = at + 2 < argc ? argv[at + 2] : nullptr;

  if (mode == "report" && first != nullptr && second != nullptr) {
    lira::set_program_running();
    lira::set_statement(number_argument(second));
    pending_number = number_argument(first);
    lira::run_top_level(raise_pending);
  }
  if (mode == "startup" && first != nullptr) {
    pending_number = number_argument(first);
    lira::run_top_level(raise_pending);
  }
  if (mode == "break") {
    lira::set_program_running();
    lira::break_program();
  }
  if (mode == "recover") {
    lira::set_program_running();
    lira::run_top_level(recover);
  }
  if (mode.rfind("fault-", 0) == 0) {
    lira::install_fault_routing();
    if (first == nullptr || std::strcmp(first, "startup") != 0) lira::set_program_running();
    lira::set_statement(0x0021);
    if (mode == "fault-int") divide_by_zero();
    if (mode == "fault-overflow") {
      feenableexcept(FE_OVERFLOW);
      volatile double big = 1e308;
      big = big * 10.0;
    }
    if (mode == "fault-float-div") {
      feenableexcept(FE_DIVBYZERO);
      volatile double zero = 0.0;
      zero = 1.0 / zero;
    }
    say("no fault\n");
    return 1;
  }
  if (mode == "exit-order") {
    lira::console_link link;
    link.console_end = record_console_end;
    lira::attach_console(link);
    link = {};
    link.keyboard_end = record_keyboard_end;
    lira::attach_console(link);
    sigaction(SIGFPE, nullptr, &fault_before);
    lira::install_fault_routing();
    std::fesetround(FE_UPWARD);
    lira::set_up_floating_point();
    lira::observe_exit(check_put_back);
    lira::exit_program(7);
  }
  if (mode == "wait") {
    lira::install_ending_signals();
    say("READY " + std::to_string(getpid()) + " " + ttyname(STDIN_FILENO) + "\r\n");
    unsigned char key = 0;
    while (true) read(tty, &key, 1);
  }
  std::fprintf(stderr, "unknown mode\n");
  return 2;
}
