#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "console/redirected/stream_peek.hpp"

namespace lira {
namespace {

sigset_t found_signals;

}  // namespace

peek_kind stdin_peek_kind(mode_t mode) {
  if (S_ISFIFO(mode)) return peek_kind::pipe;
  if (!S_ISSOCK(mode)) return peek_kind::none;
  // A datagram would lose its rest when only its first bytes are taken.
  int type = 0;
  socklen_t length = sizeof type;
  if (getsockopt(STDIN_FILENO, SOL_SOCKET, SO_TYPE, &type, &length) == 0 && type == SOCK_STREAM)
    return peek_kind::socket;
  return peek_kind::none;
}

bool open_peek_copy(int& read_end, int& write_end) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return false;
  read_end = ends[0];
  write_end = ends[1];
  return true;
}

ssize_t peek_stdin(peek_kind kind, int copy_read, int copy_write, unsigned char* into,
                   std::size_t capacity) {
  if (kind == peek_kind::socket) return recv(STDIN_FILENO, into, capacity, MSG_PEEK | MSG_DONTWAIT);
  // tee(2) copies the waiting bytes into the private pipe and leaves them
  // in standard input; it refuses (EINVAL) what is not a pipe.
  const ssize_t copied = tee(STDIN_FILENO, copy_write, capacity, SPLICE_F_NONBLOCK);
  if (copied <= 0) return copied;
  // The private pipe holds exactly the copy: nothing else reads or writes it.
  const auto count = static_cast<std::size_t>(copied);
  std::size_t got = 0;
  while (got < count) {
    const ssize_t part = read(copy_read, into + got, count - got);
    if (part > 0) {
      got += static_cast<std::size_t>(part);
    } else if (part == 0) {
      errno = EIO;  // cannot be: then no peeking here
      return -1;
    } else if (errno != EINTR) {
      return -1;
    }
  }
  return copied;
}

void hold_signals() {
  sigset_t all;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &found_signals);
}

void release_signals() {
  sigprocmask(SIG_SETMASK, &found_signals, nullptr);
}

}  // namespace lira
