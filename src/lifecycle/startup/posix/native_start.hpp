// What a native process does before the start-up, and its host.
#pragma once

#include "lifecycle/startup/posix/native_host.hpp"

namespace lira {

// A closed descriptor 0, 1 or 2 gets /dev/null before anything is opened, so
// that no later open lands on it. A closed standard input (opened write-only)
// is then a read error, a closed standard output (opened read-only) a write
// error, both "Bad file descriptor" as the closed descriptor would give.
void open_closed_standard_streams();

// The process's one host, which lives for the whole run.
native_host& native_start_host();

}  // namespace lira
