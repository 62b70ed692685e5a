// The process entry: the start-up in its order, then the main routine.
#pragma once

namespace lira {

// A closed descriptor 0, 1 or 2 gets /dev/null before anything is opened, so
// that no later open lands on it: a closed standard input is then an empty
// input, and a closed standard output (opened read-only) a write error.
void open_closed_standard_streams();

// The process's front ends, attached: the terminal's when either standard
// stream is the controlling terminal, else plain redirected streams.
void attach_front_ends();

// Never returns: enters the main routine, or ends through exit_program.
[[noreturn]] void start_up(char** environment);

}  // namespace lira
