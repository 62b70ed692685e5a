// The host's signals for the run: the divide fault and floating-point
// exceptions (SIGFPE) become run-time error reports, the ending and crash
// signals hand the terminal back first, and SIGINT is ignored.
#pragma once

#include <cstddef>

namespace lira {

// Writes all bytes to standard output, retrying interrupted and short writes,
// without the console: async-signal-safe.
void write_raw_signal_safe(const unsigned char* bytes, std::size_t length);
// The hand-back of an ending by signal, in two halves around a report:
// redirected output not yet written and the record's display slot, then its
// keyboard and input slots. Each may run more than once.
void hand_back_screen_signal_safe();
void hand_back_keyboard_signal_safe();
// The end pause's key wait straight on fd 0 (the terminal in raw mode):
// discard, wait for one byte, discard what follows it. Async-signal-safe.
void wait_key_signal_safe();

// SIGFPE from an instruction: error 11 ("Division by zero") for an integer or floating-point
// division by zero (the divide fault, which also covers a quotient too large),
// error 6 ("Overflow") for every other kind; one sent by a process ends the
// program as the ending signals do. The handler uses async-signal-
// safe calls only: screen hand-back, the report (the start-up form before the
// program runs), the end pause on the console, keyboard hand-back, _exit. It
// cannot reach the line input's recovery; the program's own arithmetic
// raises its errors itself, so this is the last line of defence. Marks the
// routing as changed.
void install_fault_routing();
// Puts the previous SIGFPE handling back, if install_fault_routing changed it.
void restore_fault_routing();

// Every signal whose default action ends the process (SIGTERM, SIGHUP,
// SIGQUIT, SIGPIPE, SIGUSR1, SIGALRM, the real-time signals and the rest, but
// not SIGINT or SIGFPE): terminal back, then the process ends by that signal. SIGSEGV, SIGBUS,
// SIGILL, SIGABRT: terminal back, then the default action (on an alternate stack, so a stack
// overflow is caught too). A signal ignored at start stays ignored. Never
// undone: the ending holds these signals back and the process ends.
void install_ending_signals();
// Holds the ending signals back for the rest of the process: the normal
// ending is handing the terminal back already.
void block_ending_signals();

// SIGINT for the whole run, never undone: the terminal's break when
// `breaks`, else ignored. Ignored at start, it stays ignored either way.
void set_up_interrupt_signal(bool breaks);

}  // namespace lira
