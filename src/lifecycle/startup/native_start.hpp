// What a native process does before the start-up, and its host.
#pragma once

#include "lifecycle/startup/native_host.hpp"

namespace lira {

// A closed descriptor 0, 1 or 2 gets /dev/null before anything is opened, so
// that no later open lands on it: a closed standard input is then an empty
// input, and a closed standard output (opened read-only) a write error.
void open_closed_standard_streams();

// The process's one host, which lives for the whole run.
native_host& native_start_host();

}  // namespace lira
