// The standard streams' thin system layer and the one policy over it for
// their errors. Each platform supplies the calls beneath (stream_io.cpp on
// descriptors, natively and in the browser; windows_stream_io.cpp on Windows
// handles): whole writes and waits for input, with the retries that
// interrupted, short and would-block transfers need (async-signal-safe), the
// code of the last failure and the system's own text for it. Above them,
// written once for every platform and for both the command line and the
// screens (stream_error.cpp): how a write or read error is said, and what it
// does to the run.
#pragma once

#include <cstddef>
#include <string>

namespace lira {

// --- The system layer, one file per platform.

// Writes all bytes, waiting for the descriptor to take more when it would
// block. False on a real error (last_stream_error says which).
bool write_all(int fd, const void* bytes, std::size_t length);

// The system's code for why the last write_all, or a read of standard input
// just before, failed, taken right after the failure: errno's value; on
// Windows the system's error code, or, for a failure the C run-time found
// without asking the system (a descriptor that is not open), errno's value
// negated.
int last_stream_error();

// The system's own text for such a code, on one line, as a stream error is
// said with it: errno's ("No space left on device"); on Windows the
// system's message in the messages' code page ("There is not enough space on
// the disk."). The one place of each platform that composes it.
std::string stream_error_text(int error);

// Waits until the descriptor has input (or its end) and returns 1; 0 when a
// signal interrupted the wait; -1 on an error.
int wait_readable(int fd, int timeout_ms);

// --- The one policy over it, the same on every platform.

// "lira: write error: No space left on device" on standard error, `what`
// being "write" or "read" and the text the system's for `error`. Every
// stream error is said by it; standard error may be gone too, and the
// status still tells.
void say_stream_error(const char* what, int error);

// Standard output's bytes, all of them. On a write error it says so on
// standard error once and the run ends with status 255; bytes after that are
// dropped.
void write_output(const void* bytes, std::size_t length);
// A read error on standard input, of the system's code `error`: said on
// standard error, then the run ends with status 255. It returns only when
// the ending is already under way; the caller then takes the error as the
// input's end.
void end_on_read_error(int error);
// Whether a write or read error was said on standard error.
bool stream_error_said();

}  // namespace lira
