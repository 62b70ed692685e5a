// Whole writes and single-byte reads on a descriptor, with the retries that
// interrupted, short and would-block transfers need. Async-signal-safe.
#pragma once

#include <cstddef>

namespace lira {

// Writes all bytes, waiting for the descriptor to take more when it would
// block. False on a real error (errno tells which).
bool write_all(int fd, const void* bytes, std::size_t length);

// Waits until the descriptor has input (or its end) and returns 1; 0 when a
// signal interrupted the wait; -1 on an error.
int wait_readable(int fd, int timeout_ms);

}  // namespace lira
