// The browser edition's streams: nothing can be peeked.
#include <cerrno>

#include "console/redirected/stream_peek.hpp"

namespace lira {

peek_kind stdin_peek_kind(mode_t) {
  return peek_kind::none;
}

bool open_peek_copy(int&, int&) {
  return false;
}

ssize_t peek_stdin(peek_kind, int, int, unsigned char*, std::size_t) {
  errno = ENOTSUP;
  return -1;
}

void hold_signals() {}
void release_signals() {}

}  // namespace lira
