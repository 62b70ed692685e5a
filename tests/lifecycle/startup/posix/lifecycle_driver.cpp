// Test driver for the lifecycle room, run as its own process:
//   report N OFFSET      run-time error N raised by statement OFFSET (both may be hex)
//   startup N            error N raised before the program runs
//   break                the break ending
//   recover              error 13 recovered by a line input's stand-in, then
//                        error 6 raised outside it
//   fault-int [startup]  an integer division by zero (SIGFPE)
//   fault-overflow       a trapped floating-point overflow (SIGFPE)
//   fault-float-div      a trapped floating-point division by zero (SIGFPE)
//   exit-order           exit_program(7) with a recording front end
// With "console" as the first word, a minimal front end over /dev/tty in raw
// mode is used (and the word is dropped); without it, standard input and
// output as bytes; then "typed=TEXT" writes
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

#include "console/console.hpp"
#include "console/front_end.hpp"
#include "console/hand_back.hpp"
#include "console/line_input.hpp"
#include "console/redirected/stream_io.hpp"
#include "lifecycle/ending/program_end.hpp"
#include "lifecycle/errors.hpp"
#include "lifecycle/floating_point_setup.hpp"
#include "lifecycle/startup/posix/signals.hpp"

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
bool recording = false;  // exit-order: the hand-back steps say when they run

void restore_keyboard() {
  if (tty >= 0) tcsetattr(tty, TCSANOW, &saved_settings);
}

void open_tty_console() {
  tty = open("/dev/tty", O_RDWR);
  if (tty < 0 || tcgetattr(tty, &saved_settings) != 0) std::exit(90);
  termios raw = saved_settings;
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | ISIG | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | BRKINT | ISTRIP);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(tty, TCSANOW, &raw);
}

// The keyboard's slot of the hand-back, whichever way the run ends.
void end_keyboard(void*) {
  if (recording) say("keyboard_end\n");
  restore_keyboard();
}

// The driver runs on the terminal or fully redirected, so a terminal is the console.
class driver_keys final : public lira::console_keys {
 public:
  bool next_key(lira::key_event& key, bool wait) override {
    if (!wait) return false;
    unsigned char byte = 0;
    while (read(tty, &byte, 1) < 0) {
    }
    key = {byte, lira::KEY_CODE_ORDINARY};
    return true;
  }
  void discard_keys() override { tcflush(tty, TCIFLUSH); }
  void wait_for_input() override {}
};

class driver_bytes final : public lira::input_bytes {
 public:
  int next_byte() override {
    unsigned char byte = 0;
    return read(STDIN_FILENO, &byte, 1) == 1 ? byte : -1;
  }
};

class driver_output final : public lira::output_sink {
 public:
  bool is_console() const override { return tty >= 0; }
  void end(lira::screen_model& screen) override {
    if (recording) say("console_end\n");
    screen.clear_changes();
  }
  void present(lira::screen_model& screen, lira::cursor_shape, bool) override {
    screen.clear_changes();
  }
  void write(const unsigned char* bytes, std::size_t length) override {
    lira::write_all(STDOUT_FILENO, bytes, length);
  }
};

void check_put_back();

class driver_host final : public lira::host {
 public:
  void ending_begins() override { lira::block_ending_signals(); }
  [[noreturn]] void exit(int status) override {
    lira::restore_fault_routing();
    lira::restore_floating_point();
    if (recording) check_put_back();
    _exit(status & 0xFF);
  }
};

driver_keys keys;
driver_bytes bytes;
driver_output output;
driver_host platform;

void divide_by_zero() {
  volatile int numerator = 7;
  volatile int zero = 0;
  volatile int quotient = numerator / zero;
  (void)quotient;
}

struct sigaction fault_before {};

// Runs after exit_program's hand-back steps, as the process ends.
void check_put_back() {
  struct sigaction fault {};
  sigaction(SIGFPE, nullptr, &fault);
  bool back = fault.sa_handler == fault_before.sa_handler;
  say(back ? "fault routing back\n" : "fault routing left\n");
  say(std::fegetround() == FE_UPWARD ? "floating point back\n" : "floating point left\n");
}

// A line input of one single item, as the YTL screen asks for it.
void recover() {
  static constexpr unsigned char ONE_SINGLE[] = {0x02, 0x00, 0x00, 0x04};
  lira::set_statement(0x0003);
  float amount = 0;
  lira::input_begin(lira::string_value{}, ONE_SINGLE);
  lira::input_single(amount);
  lira::input_end();
  lira::set_statement(0x0004);
  lira::raise_error(lira::ERROR_OVERFLOW);
}

}  // namespace

int main(int argc, char** argv) {
  rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  int at = 1;
  if (at < argc && std::strcmp(argv[at], "console") == 0) {
    open_tty_console();
    ++at;
  }
  if (tty >= 0) {
    lira::attach_front_end(keys, output, platform);
  } else {
    lira::attach_front_end(bytes, output, platform);
  }
  lira::push_undo(lira::undo_slot::keyboard, end_keyboard);
  lira::install_standard_ending();
  lira::console_start();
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
    lira::raise_error(number_argument(first));
  }
  if (mode == "startup" && first != nullptr) lira::raise_error(number_argument(first));
  if (mode == "break") {
    lira::set_program_running();
    lira::break_program();
  }
  if (mode == "recover") {
    lira::set_program_running();
    recover();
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
    recording = true;
    sigaction(SIGFPE, nullptr, &fault_before);
    lira::install_fault_routing();
    std::fesetround(FE_UPWARD);
    lira::set_up_floating_point();
    lira::exit_program(7);
  }
  if (mode == "wait") {
    // As the program routes them: faults first, then the ending signals.
    lira::install_fault_routing();
    lira::install_ending_signals();
    say("READY " + std::to_string(getpid()) + " " + ttyname(STDIN_FILENO) + "\r\n");
    unsigned char key = 0;
    while (true) {
      if (read(tty, &key, 1) < 0) continue;
    }
  }
  std::fprintf(stderr, "unknown mode\n");
  return 2;
}
