// Job control and window size while the terminal is ours. The handlers only
// hand the terminal back and set flags; the main flow takes the terminal
// over again and redraws, from the keyboard's waits.
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "console/redirected/stream_io.hpp"
#include "console/terminal/sequences/renderer.hpp"
#include "console/terminal/terminal.hpp"

namespace lira {
namespace {

volatile std::sig_atomic_t continued = 0;
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t interrupted = 0;

// In the foreground, the terminal is ours again, in raw mode; in the
// background it stays the shell's until a continue finds us in the foreground.
bool take_terminal_back() {
  if (!terminal_in_foreground()) return false;
  terminal_signal_view().handed_back = 0;
  terminal_reapply_raw_mode();
  return true;
}

void on_stop(int) {
  const int saved_errno = errno;
  terminal_hand_back& view = terminal_signal_view();
  if (view.handed_back == 0 && terminal_in_foreground()) {
    terminal_restore_mode();
    // The modes and shape found, cursor visible: the shell gets the terminal
    // as it gave it.
    char out[HAND_BACK_CAPACITY];
    const std::size_t length = compose_stop_hand_back(view.display, out);
    if (view.fd >= 0) write_all(view.fd, out, length);  // a terminal that is gone takes nothing
  }
  view.handed_back = 1;
  raise_by_default(SIGTSTP);  // stopped here until SIGCONT
  // Continued in the foreground: raw mode at once, before the main flow gets
  // to it, so that no key typed right after the continue meets the
  // terminal's own line editing.
  take_terminal_back();
  continued = 1;
  errno = saved_errno;
}

void on_continue(int) {
  continued = 1;
}

void on_resize(int) {
  resized = 1;
}

void on_interrupt(int) {
  interrupted = 1;
}

void install(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal_number, &action, nullptr);
}

}  // namespace

void install_terminal_signals() {
  // A stop signal ignored by whoever started us (no job control) stays ignored.
  if (!ignored_at_start(SIGTSTP)) install(SIGTSTP, on_stop);
  install(SIGCONT, on_continue);
  install(SIGWINCH, on_resize);
}

bool ignored_at_start(int signal_number) {
  struct sigaction found {};
  return sigaction(signal_number, nullptr, &found) == 0 && found.sa_handler == SIG_IGN;
}

void raise_by_default(int signal_number) {
  struct sigaction default_action {};
  struct sigaction found {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(signal_number, &default_action, &found);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal_number);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal_number);
  sigaction(signal_number, &found, nullptr);
}

bool terminal_signal_pending() {
  return continued != 0 || resized != 0;
}

bool take_terminal_signals() {
  bool redraw = false;
  if (continued != 0) {
    continued = 0;
    redraw = take_terminal_back();
  }
  if (resized != 0) {
    resized = 0;
    redraw = true;
  }
  return redraw && terminal_signal_view().handed_back == 0;
}

void install_interrupt_break() {
  install(SIGINT, on_interrupt);
}

bool terminal_interrupted() {
  return interrupted != 0;
}

void terminal_restore_screen() {
  terminal_hand_back& view = terminal_signal_view();
  if (view.handed_back != 0 || view.fd < 0) return;
  char out[HAND_BACK_CAPACITY];
  const std::size_t length = compose_hand_back(view.display, out);
  write_all(view.fd, out, length);  // a terminal that is gone takes nothing
}

}  // namespace lira
