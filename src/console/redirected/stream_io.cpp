// The standard streams' system layer on descriptors, natively and in the
// browser: the whole writes, the waits, and errno's text for a failure.
#include "console/redirected/stream_io.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace lira {

bool write_all(int fd, const void* bytes, std::size_t length) {
  const auto* at = static_cast<const unsigned char*>(bytes);
  while (length > 0) {
    const ssize_t written = write(fd, at, length);
    if (written > 0) {
      at += written;
      length -= static_cast<std::size_t>(written);
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd ready = {fd, POLLOUT, 0};
      poll(&ready, 1, -1);
    } else {
      return false;
    }
  }
  return true;
}

int last_stream_error() {
  return errno;
}

std::string stream_error_text(int error) {
  return std::strerror(error);
}

int wait_readable(int fd, int timeout_ms) {
  pollfd ready = {fd, POLLIN, 0};
  const int result = poll(&ready, 1, timeout_ms);
  if (result > 0) return 1;
  if (result == 0 || errno == EINTR) return 0;
  return -1;
}

}  // namespace lira
