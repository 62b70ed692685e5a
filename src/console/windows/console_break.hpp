// Ctrl-C and Ctrl-Break for the run. Windows has no signals: the console
// calls a control handler on a thread of its own. With the keys on the
// console both become keys again (the console gives Ctrl-C as a key record
// when processed input is off, but wine calls the handler instead, so the
// handler writes the key record back into the input); with the keys from
// elsewhere and the screen on the console they break the run ("*Break*",
// status 130); otherwise they are ignored.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace lira {

enum class break_mode { keys, breaks, ignored };

void install_console_break(break_mode mode, HANDLE console_input);
// The handler taken out again (at the end, once the console is back).
void remove_console_break();
// Ctrl-C and Ctrl-Break ignored from now on (the ending is under way).
void hold_console_break();

// Whether a Ctrl-C or Ctrl-Break broke the run, and the event it sets, on
// which a wait for redirected input also waits.
bool console_interrupted();
HANDLE console_interrupt_event();

}  // namespace lira
