#include "lifecycle/startup/posix/signals.hpp"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <span>

#include "console/console.hpp"
#include "console/hand_back.hpp"
#include "console/keyboard.hpp"
#include "console/redirected/stream_io.hpp"
#include "console/terminal/terminal.hpp"
#include "lifecycle/ending/reports.hpp"
#include "lifecycle/errors.hpp"
#include "lifecycle/messages.hpp"

namespace lira {
namespace {

// Every signal whose default action ends the process, besides SIGINT, SIGFPE
// and the real-time signals (SIGRTMIN..SIGRTMAX, known only at run time).
constexpr int ENDING_SIGNALS[] = {SIGTERM, SIGHUP,    SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2,
                                  SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGSYS,
                                  SIGTRAP, SIGSTKFLT, SIGPWR,  SIGIO};
constexpr int CRASH_SIGNALS[] = {SIGSEGV, SIGBUS, SIGILL, SIGABRT};

struct sigaction previous_fault;
bool fault_routed = false;

bool endings_installed = false;

template <typename Action>
void for_each_ending_signal(Action action) {
  for (int signal_number : ENDING_SIGNALS) action(signal_number);
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number)
    action(signal_number);
}

// Big enough for the hand-back functions after a stack overflow.
alignas(16) unsigned char alternate_stack[64 * 1024];

// How long the rest of a key's sequence may take to arrive after its first byte.
constexpr int KEY_REST_MS = 30;

}  // namespace

// Redirected output not yet written goes out first, then the display.
void hand_back_screen_signal_safe() {
  const std::span<const unsigned char> pending = take_collected_signal_safe();
  write_raw_signal_safe(pending.data(), pending.size());
  run_hand_back(undo_slot::display, undo_slot::display);
}

void hand_back_keyboard_signal_safe() {
  keyboard_end();
}

namespace {

void restore_terminal_signal_safe() {
  hand_back_screen_signal_safe();
  hand_back_keyboard_signal_safe();
}

// Reads and drops the bytes of standard input that arrive within timeout_ms of each other.
void drop_input_within(int timeout_ms) {
  unsigned char byte = 0;
  struct pollfd waiting = {STDIN_FILENO, POLLIN, 0};
  while (poll(&waiting, 1, timeout_ms) > 0 && (waiting.revents & POLLIN) != 0 &&
         read(STDIN_FILENO, &byte, 1) == 1) {
  }
}

void write_line_end_signal_safe() {
  write_raw_signal_safe(REPORT_LINE_END, sizeof REPORT_LINE_END);
}

// The main flow's report, straight on the descriptors.
constexpr report_path BY_SIGNAL = {write_raw_signal_safe, write_line_end_signal_safe,
                                   wait_key_signal_safe};

// The report of raise_error's top level, from inside the signal handler.
void on_fault(int signal_number, siginfo_t* info, void*) {
  if (info->si_code <= 0) {
    // Sent by a process (kill, sigqueue), not raised by an instruction: an
    // ending signal like the others, by the default action.
    restore_terminal_signal_safe();
    raise_by_default(signal_number);
    return;
  }
  bool division = info->si_code == FPE_INTDIV || info->si_code == FPE_FLTDIV;
  std::uint16_t message = message_number_of(division ? ERROR_DIVISION_BY_ZERO : ERROR_OVERFLOW);
  hand_back_screen_signal_safe();
  const int status = write_error_report(message, BY_SIGNAL);
  hand_back_keyboard_signal_safe();
  _exit(status);
}

// The handler is reset to the default action on entry (SA_RESETHAND), and the
// signal stays blocked while it runs: raised again here, it takes effect on
// return. A fault re-executes its instruction on return and meets the default too.
void on_ending(int signal_number) {
  restore_terminal_signal_safe();
  raise(signal_number);
}

// Ours, unless one is in place already (a sanitizer's): that one is put back.
void use_alternate_stack() {
  stack_t ours{};
  ours.ss_sp = alternate_stack;
  ours.ss_size = sizeof alternate_stack;
  stack_t found{};
  if (sigaltstack(&ours, &found) == 0 && (found.ss_flags & SS_DISABLE) == 0)
    sigaltstack(&found, nullptr);
}

struct sigaction ending_action(int flags) {
  struct sigaction action {};
  action.sa_handler = on_ending;
  sigfillset(&action.sa_mask);
  action.sa_flags = flags;
  return action;
}

// The set of signals that for_each_ending_signal visits.
sigset_t ending_signal_set() {
  sigset_t set;
  sigemptyset(&set);
  for_each_ending_signal([&set](int signal_number) { sigaddset(&set, signal_number); });
  return set;
}

}  // namespace

void write_raw_signal_safe(const unsigned char* bytes, std::size_t length) {
  write_all(STDOUT_FILENO, bytes, length);
}

void wait_key_signal_safe() {
  tcflush(STDIN_FILENO, TCIFLUSH);
  drop_input_within(0);
  unsigned char byte = 0;
  struct pollfd waiting = {STDIN_FILENO, POLLIN, 0};
  while (true) {
    int ready = poll(&waiting, 1, -1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return;
    ssize_t got = read(STDIN_FILENO, &byte, 1);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    break;  // a key, or nothing left to wait for
  }
  drop_input_within(KEY_REST_MS);  // the rest of a special key's sequence
}

void install_fault_routing() {
  struct sigaction action {};
  action.sa_sigaction = on_fault;
  sigfillset(&action.sa_mask);
  action.sa_flags = SA_SIGINFO;
  sigaction(SIGFPE, &action, fault_routed ? nullptr : &previous_fault);
  fault_routed = true;
}

void restore_fault_routing() {
  if (!fault_routed) return;
  sigaction(SIGFPE, &previous_fault, nullptr);
  fault_routed = false;
}

// One call a signal: the handler goes in and the action found comes back.
// A signal ignored by whoever started us (nohup, trap '') gets its SIG_IGN
// back at once; held back meanwhile, one sent in between is discarded by
// that SIG_IGN, as it would have been. The previous actions are not kept:
// the ending blocks these signals and the process ends, taking its
// handlers with it.
void install_ending_signals() {
  if (endings_installed) return;
  use_alternate_stack();
  const sigset_t endings = ending_signal_set();
  sigset_t held;
  sigprocmask(SIG_BLOCK, &endings, &held);
  const struct sigaction ending = ending_action(SA_RESETHAND);
  for_each_ending_signal([&ending](int signal_number) {
    struct sigaction found {};
    if (sigaction(signal_number, &ending, &found) == 0 && found.sa_handler == SIG_IGN)
      sigaction(signal_number, &found, nullptr);
  });
  sigprocmask(SIG_SETMASK, &held, nullptr);
  const struct sigaction crash = ending_action(SA_RESETHAND | SA_ONSTACK);
  for (int signal_number : CRASH_SIGNALS) sigaction(signal_number, &crash, nullptr);
  endings_installed = true;
}

void block_ending_signals() {
  const sigset_t endings = ending_signal_set();
  sigprocmask(SIG_BLOCK, &endings, nullptr);
}

void set_up_interrupt_signal(bool breaks) {
  if (breaks) {
    if (!ignored_at_start(SIGINT)) install_interrupt_break();
    return;
  }
  // Ignored, whatever it was: no need to ask first.
  struct sigaction action {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
}

}  // namespace lira
