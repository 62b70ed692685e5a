// Peeking at standard input: copying out the bytes that wait in it without
// taking them, the thin calls beneath redirected_input. Natively a pipe is
// copied with tee(2) into a private pipe and a stream socket peeked with
// recv(MSG_PEEK); where the platform has neither, nothing is peekable and
// the input is read byte by byte.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

namespace lira {

enum class peek_kind : std::uint8_t { none, pipe, socket };

// What standard input, of the file type `mode` (fstat's st_mode), can be
// peeked as.
peek_kind stdin_peek_kind(mode_t mode);

// The private pipe a pipe's bytes are copied into: false when none can be made.
bool open_peek_copy(int& read_end, int& write_end);

// Copies up to `capacity` bytes waiting in standard input into `into`,
// leaving them there, without waiting: their count, 0 at the input's end, -1
// with errno (EAGAIN: nothing waits; anything else: no peeking here).
ssize_t peek_stdin(peek_kind kind, int copy_read, int copy_write, unsigned char* into,
                   std::size_t capacity);

// Every signal held back, and let through again as before.
void hold_signals();
void release_signals();

}  // namespace lira
