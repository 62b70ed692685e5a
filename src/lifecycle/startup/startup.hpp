// The process entry: the start-up in its order, then the main routine.
#pragma once

namespace lira {

// Never returns: enters the main routine, or ends through exit_program.
[[noreturn]] void start_up(char** environment);

}  // namespace lira
