// The controlling terminal: which standard streams are it, its size, its
// cursor position report, and the bytes read from it that are not yet keys.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lira {

// Whether fd is the controlling terminal itself (same device as /dev/tty).
bool is_controlling_terminal(int fd);

// The terminal's descriptor for drawing and keys (-1 when neither standard
// stream is the controlling terminal: then nothing touches the terminal).
int terminal_fd();

// Writes all bytes to the terminal (retrying on EINTR and short writes).
void terminal_write(const char* bytes, std::size_t length);

// TIOCGWINSZ; false when unknown.
bool terminal_size(int& width, int& height);

// Asks for a cursor position report (ESC [ 6 n) and waits a short time for
// the answer; bytes that arrive meanwhile stay queued as typed keys. Row and
// column from 1; false when no answer came.
bool query_cursor_position(int& row, int& column);

}  // namespace lira
