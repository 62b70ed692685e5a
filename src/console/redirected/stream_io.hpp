// Whole writes and waits for input on a descriptor, with the retries that
// interrupted, short and would-block transfers need (async-signal-safe), and
// what a write or read error on the standard streams does.
#pragma once

#include <cstddef>
#include <string>

namespace lira {

// Writes all bytes, waiting for the descriptor to take more when it would
// block. False on a real error (last_stream_error_text says which).
bool write_all(int fd, const void* bytes, std::size_t length);

// The system's text for why the last write_all, or a read of standard input
// just before, failed, as write_output and end_on_read_error say it: errno's
// ("No space left on device"); on Windows the system's own message for its
// error code ("There is not enough space on the disk."). Taken right after
// the failure.
std::string last_stream_error_text();

// Standard output's bytes, all of them. On a write error it says so on
// standard error once ("lira: write error: No space left on device") and the
// run ends with status 255; bytes after that are dropped.
void write_output(const void* bytes, std::size_t length);
// A read error on standard input: "lira: read error: ..." on standard error,
// then the run ends with status 255. It returns only when the ending is
// already under way; the caller then takes the error as the input's end.
void end_on_read_error(int error);
// Whether a write or read error was said on standard error.
bool stream_error_said();

// Waits until the descriptor has input (or its end) and returns 1; 0 when a
// signal interrupted the wait; -1 on an error.
int wait_readable(int fd, int timeout_ms);

}  // namespace lira
