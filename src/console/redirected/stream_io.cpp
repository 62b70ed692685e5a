#include "console/redirected/stream_io.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "lifecycle/ending/program_end.hpp"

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

std::string last_stream_error_text() {
  return std::strerror(errno);
}

namespace {

// Standard output failed and that was said: what follows is dropped.
bool output_lost = false;
bool error_said = false;

// "lira: write error: No space left on device" and the like. Standard error
// may be gone too; the status still tells.
void say_stream_error(const char* what, int error) {
  std::string line = std::string("lira: ") + what + " error: " + std::strerror(error) + "\n";
  write_all(STDERR_FILENO, line.data(), line.size());
  error_said = true;
}

}  // namespace

void write_output(const void* bytes, std::size_t length) {
  if (output_lost || write_all(STDOUT_FILENO, bytes, length)) return;
  const int error = errno;
  output_lost = true;
  say_stream_error("write", error);
  end_after_stream_error();
}

void end_on_read_error(int error) {
  say_stream_error("read", error);
  end_after_stream_error();
}

bool stream_error_said() {
  return error_said;
}

int wait_readable(int fd, int timeout_ms) {
  pollfd ready = {fd, POLLIN, 0};
  const int result = poll(&ready, 1, timeout_ms);
  if (result > 0) return 1;
  if (result == 0 || errno == EINTR) return 0;
  return -1;
}

}  // namespace lira
