// The single end step, and the link through which the console lets the
// lifecycle hand the terminal back and write its reports.
#pragma once

#include <cstddef>

namespace lira {

// What the console registers at console_start / keyboard_start. Every pointer
// may be null (nothing registered yet: nothing to put back).
//
// Calls into the link during an ending:
// - a report (write_raw): flush once, before its first raw byte; after each
//   raw write raw_written; after each 0Dh 0Ah report_line_end. From the first
//   raw byte on nothing draws through the screen model again: the report's
//   bytes follow the terminal's own cursor, as console output does.
// - the end pause: discard_keys, wait_key, discard_keys. wait_key must not
//   draw (no echo, no cursor movement).
// - exit_program: console_end, then keyboard_end.
// - a fault (SIGFPE): restore_screen_signal_safe before the report; then,
//   when input_is_console and output_is_console both hold, the pause reads one
//   key straight from fd 0 (the terminal, still in raw mode: poll, then read);
//   then restore_keyboard_signal_safe and _exit(255).
// - an ending signal (SIGTERM, SIGHUP, SIGQUIT, SIGPIPE) or a crash signal:
//   restore_screen_signal_safe, restore_keyboard_signal_safe, then the signal's
//   default action.
// So input_is_console and output_is_console must be async-signal-safe (answer
// a value decided at start), like the two *_signal_safe functions.
struct console_link {
  // Write out collected output; on the terminal, place the real cursor at the print position.
  void (*flush)() = nullptr;
  // A report wrote 0Dh 0Ah: move the print position as a report line end moves it.
  void (*report_line_end)() = nullptr;
  // Raw bytes moved the terminal's cursor: the renderer must place it anew before drawing.
  void (*raw_written)() = nullptr;
  // Discard the keys waiting in the keyboard buffer (and the look-ahead).
  void (*discard_keys)() = nullptr;
  // Wait for one key and read it without echo (any key, Ctrl-C included).
  void (*wait_key)() = nullptr;
  // Whether standard input / standard output is the console.
  bool (*input_is_console)() = nullptr;
  bool (*output_is_console)() = nullptr;
  // console_end and keyboard_end of the normal ending.
  void (*console_end)() = nullptr;
  void (*keyboard_end)() = nullptr;
  // Async-signal-safe hand-backs for endings by signal: the screen's (write
  // out collected output, show the cursor at the print position) and the
  // keyboard's (terminal settings back as found). Each may run more than once.
  void (*restore_screen_signal_safe)() = nullptr;
  void (*restore_keyboard_signal_safe)() = nullptr;
};

// Merges the link's non-null fields into the attached one: the screen and the
// keyboard each register their own part.
void attach_console(const console_link& link);
const console_link& attached_console();

// Puts back what the run changed, in order (console, keyboard, fault routing,
// floating point), then ends the process with the status.
[[noreturn]] void exit_program(int status);
// Test seam: called by exit_program after everything is put back, just
// before the process ends.
void observe_exit(void (*observer)(int status));
// exit_program(0), after the farewell.
[[noreturn]] void end_program();

}  // namespace lira
