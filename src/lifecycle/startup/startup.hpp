// The process entry: the start-up in its order, then the main routine.
#pragma once

namespace lira {

// The front ends of this host, attached: natively the terminal's when either
// standard stream is the controlling terminal, else plain redirected
// streams; in the browser the page's terminal.
void attach_front_ends();

// Never returns: enters the main routine, or ends through exit_program.
[[noreturn]] void start_up(char** environment);

}  // namespace lira
