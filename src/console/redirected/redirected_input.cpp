#include "console/redirected/redirected_input.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "console/redirected/stream_io.hpp"
#include "console/redirected/stream_peek.hpp"

namespace lira {

system_read descriptor_calls::read(unsigned char* into, std::size_t capacity) const {
  ssize_t got = 0;
  do {
    got = ::read(STDIN_FILENO, into, capacity);
  } while (got < 0 && errno == EINTR);
  if (got < 0) return {0, errno};
  return {static_cast<std::size_t>(got), 0};
}

void descriptor_calls::seek(offset at) const {
  lseek(STDIN_FILENO, at, SEEK_SET);
}

redirected_input::redirected_input() {
  struct stat status {};
  if (fstat(STDIN_FILENO, &status) != 0) return;
  if (S_ISREG(status.st_mode)) {
    const off_t at = lseek(STDIN_FILENO, 0, SEEK_CUR);
    if (at >= 0) {
      seekable_ = true;
      block_ = std::make_unique_for_overwrite<unsigned char[]>(BLOCK_SIZE);
      file_.emplace(descriptor_calls{}, block_.get(), at);
    }
  } else {
    switch (stdin_peek_kind(status.st_mode)) {
      case peek_kind::pipe:
        kind_ = stream_kind::pipe;
        break;
      case peek_kind::socket:
        kind_ = stream_kind::socket;
        break;
      case peek_kind::none:
        break;
    }
  }
}

input_read redirected_input::next_byte(unsigned char& byte, bool interruptible) {
  return seekable_ ? file_->next_byte(byte) : next_stream_byte(byte, interruptible);
}

input_read redirected_input::next_stream_byte(unsigned char& byte, bool interruptible) {
  if (block_at_ < block_length_) {
    used_in_stream_ = used_in_stream_ + 1;
    byte = block_[block_at_++];
    return input_read::byte;
  }
  if (kind_ != stream_kind::byte_by_byte && !ready_to_peek()) kind_ = stream_kind::byte_by_byte;
  if (kind_ == stream_kind::byte_by_byte) return next_single_byte(byte, interruptible);
  return next_peeked_byte(byte, interruptible);
}

// The private pipe and the block, made at the first read: a run that never
// reads its keys makes neither.
bool redirected_input::ready_to_peek() {
  if (block_ != nullptr) return true;
  if (kind_ == stream_kind::pipe && !open_peek_copy(copy_read_, copy_write_)) return false;
  block_ = std::make_unique_for_overwrite<unsigned char[]>(BLOCK_SIZE);
  return true;
}

ssize_t redirected_input::peek() {
  return peek_stdin(kind_ == stream_kind::socket ? peek_kind::socket : peek_kind::pipe, copy_read_,
                    copy_write_, block_.get(), BLOCK_SIZE);
}

input_read redirected_input::next_peeked_byte(unsigned char& byte, bool interruptible) {
  take_out_used();
  block_at_ = 0;
  block_length_ = 0;
  while (true) {
    const ssize_t got = peek();
    if (got > 0) {
      block_length_ = static_cast<std::size_t>(got);
      block_at_ = 1;
      used_in_stream_ = 1;
      byte = block_[0];
      return input_read::byte;
    }
    if (got == 0) return input_read::end;
    if (errno == EINTR) continue;
    // Where nothing can be peeked (tee refuses a pipe it cannot copy, say),
    // the bytes are read one by one; so is a standard input gone wrong,
    // whose read then says the error.
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
      kind_ = stream_kind::byte_by_byte;
      return next_single_byte(byte, interruptible);
    }
    const int ready = wait_readable(STDIN_FILENO, -1);
    if (ready < 0) return end_input_on_read_error(errno);
    if (ready == 0 && interruptible) return input_read::interrupted;
  }
}

input_read redirected_input::next_single_byte(unsigned char& byte, bool interruptible) {
  while (true) {
    const int ready = wait_readable(STDIN_FILENO, -1);
    if (ready < 0) return end_input_on_read_error(errno);
    if (ready == 0) {
      if (!interruptible) continue;
      return input_read::interrupted;
    }
    const ssize_t got = read(STDIN_FILENO, &byte, 1);
    if (got == 1) return input_read::byte;
    if (got == 0) return input_read::end;
    if (errno != EINTR && errno != EAGAIN) return end_input_on_read_error(errno);
  }
}

std::span<const unsigned char> redirected_input::buffered() const {
  if (seekable_) return file_->buffered();
  if (block_at_ == block_length_) return {};
  return {block_.get() + block_at_, block_length_ - block_at_};
}

void redirected_input::consume(std::size_t count) {
  if (seekable_) {
    file_->consume(count);
  } else {
    block_at_ += count;
    used_in_stream_ = used_in_stream_ + count;
  }
}

void redirected_input::take_out_used() {
  if (used_in_stream_ == 0) return;
  hold_signals();
  take_out_used_signal_safe();
  release_signals();
}

// The used bytes are the block's first ones and still the first ones waiting
// in standard input (nothing else reads it), so a read of that many takes
// exactly them. They are read into the block over themselves: the same bytes,
// in a part of it that is no longer read, and no memory of its own for a
// signal handler to need.
void redirected_input::take_out_used_signal_safe() {
  std::size_t left = used_in_stream_;
  while (left > 0) {
    const ssize_t got = read(STDIN_FILENO, block_.get(), left);
    if (got > 0) {
      left -= static_cast<std::size_t>(got);
    } else if (got == 0 || errno != EINTR) {
      break;
    }
  }
  used_in_stream_ = 0;
}

void redirected_input::end_signal_safe() {
  if (seekable_) {
    file_->put_offset_back();
  } else {
    take_out_used_signal_safe();
  }
}

}  // namespace lira
