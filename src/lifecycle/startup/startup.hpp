// The process entry: the start-up in its order, then the main routine.
#pragma once

#include "lifecycle/startup/start_host.hpp"

namespace lira {

// Never returns: attaches the host's front ends, enters the main routine, or
// ends through exit_program.
[[noreturn]] void start_up(start_host& platform, char** environment);

}  // namespace lira
