// What every platform's redirected standard input shares: the size of the
// blocks it reads, what a read of the next byte gives, what a read error
// does to it, and the one policy of a stream read in blocks, over the thin
// read each platform supplies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "console/redirected/stream_io.hpp"

namespace lira {

// Blocks are as large as the collected output (64 KiB), so a long run of
// keys costs few reads, on every platform.
inline constexpr std::size_t INPUT_BLOCK_SIZE = std::size_t{1} << 16;

// A read of the next byte: a byte came, the input is at its real end (a read
// error ends it too), or a signal or the console's interrupt came first.
enum class input_read : std::uint8_t { byte, end, interrupted };

// A read error of the system's code `error`: said, and the run ends; the
// input's end while the ending is already under way.
inline input_read end_input_on_read_error(int error) {
  end_on_read_error(error);
  return input_read::end;
}

// What one system read of standard input gave: `count` bytes; none at its
// end (`error` 0) or when it failed (`error` the system's code).
struct system_read {
  std::size_t count = 0;
  int error = 0;
};

// A redirected input read in blocks (a regular file, a disk file): its bytes
// come from a block of up to INPUT_BLOCK_SIZE read at once, and its offset
// is put back to just after the last byte used at every ending, so that what
// the program does not use is left for the next reader. `System` is the
// platform's thin layer beneath:
//   using offset = ...;  // the file offset's type
//   system_read read(unsigned char* into, std::size_t capacity);
//     one read, retried where a signal interrupted it;
//   void seek(offset at);  // the offset set, async-signal-safe.
// The block is the caller's, of INPUT_BLOCK_SIZE bytes, and not cleared.
template <typename System>
class block_input {
 public:
  using offset = typename System::offset;

  // `start`: the offset the input stands at.
  block_input(System system, unsigned char* block, offset start)
      : system_(system), block_(block), used_offset_(start) {}

  // The next byte into `byte`, a new block read when this one is used up;
  // or the end (a read error, said, ends it too).
  input_read next_byte(unsigned char& byte) {
    if (at_ == length_) {
      const system_read got = system_.read(block_, INPUT_BLOCK_SIZE);
      if (got.error != 0) return end_input_on_read_error(got.error);
      if (got.count == 0) return input_read::end;
      at_ = 0;
      length_ = got.count;
    }
    used_offset_ = used_offset_ + 1;
    byte = block_[at_++];
    return input_read::byte;
  }

  // The block's bytes not yet used, and the first `count` of them taken.
  std::span<const unsigned char> buffered() const {
    if (at_ == length_) return {};
    return {block_ + at_, length_ - at_};
  }
  // The next byte when it is in the block, taken as next_byte takes it; -1
  // when a read would be needed.
  int take_buffered_byte() {
    if (at_ == length_) return -1;
    used_offset_ = used_offset_ + 1;
    return block_[at_++];
  }
  void consume(std::size_t count) {
    at_ += count;
    used_offset_ = used_offset_ + static_cast<offset>(count);
  }

  // Just after the last byte used.
  offset used_offset() const { return used_offset_; }
  // The offset put back there. Async-signal-safe, and safe to run more than
  // once.
  void put_offset_back() const { system_.seek(used_offset_); }

 private:
  System system_;
  unsigned char* block_;
  std::size_t at_ = 0;
  std::size_t length_ = 0;
  volatile offset used_offset_;
};

}  // namespace lira
