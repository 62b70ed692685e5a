/*
 * Serves standard input byte by byte along one of two paths, which the constructor picks once:
 * blocks for a regular file whose offset can be read, single-byte reads for the rest. On the block
 * path block_at_ and used_offset_ advance together, so end_signal_safe can seek back over bytes
 * read ahead but not used. On the other path nothing is held, so buffered is empty and consume
 * does nothing.
 */
#include "console/redirected/redirected_input.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "console/redirected/stream_io.hpp"

namespace lira {
namespace {

// Said and ended; the end of input while the ending is already under way.
int read_error(int error) {
  end_on_read_error(error);
  return -1;
}

}  // namespace

redirected_input::redirected_input() {
  struct stat status {};
  if (fstat(STDIN_FILENO, &status) == 0 && S_ISREG(status.st_mode)) {
    const off_t at = lseek(STDIN_FILENO, 0, SEEK_CUR);
    if (at >= 0) {
      used_offset_ = at;
      seekable_ = true;
      block_ = std::make_unique_for_overwrite<unsigned char[]>(BLOCK_SIZE);
    }
  }
}

int redirected_input::next_byte(bool* interrupted) {
  return seekable_ ? next_file_byte() : next_stream_byte(interrupted);
}

int redirected_input::next_stream_byte(bool* interrupted) {
  unsigned char byte = 0;
  while (true) {
    const int ready = wait_readable(STDIN_FILENO, -1);
    if (ready < 0) return read_error(errno);
    if (ready == 0) {
      // Without a flag to set, a signal just restarts the wait.
      if (interrupted == nullptr) continue;
      *interrupted = true;
      return -2;
    }
    const ssize_t got = read(STDIN_FILENO, &byte, 1);
    if (got == 1) return byte;
    if (got == 0) return -1;
    if (errno != EINTR && errno != EAGAIN) return read_error(errno);
  }
}

int redirected_input::next_file_byte() {
  if (block_at_ == block_length_) {
    ssize_t got = 0;
    do {
      got = read(STDIN_FILENO, block_.get(), BLOCK_SIZE);
    } while (got < 0 && errno == EINTR);
    if (got < 0) return read_error(errno);
    // The indexes stay equal at the end, so a later call reads again.
    if (got == 0) return -1;
    block_at_ = 0;
    block_length_ = static_cast<std::size_t>(got);
  }
  used_offset_ = used_offset_ + 1;
  return block_[block_at_++];
}

std::span<const unsigned char> redirected_input::buffered() const {
  if (!seekable_) return {};
  return {block_.get() + block_at_, block_length_ - block_at_};
}

void redirected_input::consume(std::size_t count) {
  if (!seekable_) return;
  // The count must not exceed buffered().size(): past block_length_, the refill test in
  // next_file_byte would no longer match.
  block_at_ += count;
  used_offset_ = used_offset_ + static_cast<off_t>(count);
}

void redirected_input::end_signal_safe() const {
  if (seekable_) lseek(STDIN_FILENO, used_offset_, SEEK_SET);
}

}  // namespace lira
