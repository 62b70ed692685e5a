// Redirected standard input, byte by byte, with what the program does not use
// left for the next reader. A regular file is read in blocks, and its offset
// is put back to just after the last byte used at every ending. A pipe is
// peeked at: what waits in it is copied out without being taken (tee(2) into
// a private pipe), the keys come from that copy, and exactly the bytes used
// are taken out of standard input, before the next peek (so before any wait
// for more) and at every ending. A stream socket is peeked at the same way
// (recv with MSG_PEEK). Any other stream, where nothing can be peeked, is
// read one byte at a time.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "console/redirected/input_reads.hpp"

namespace lira {

// The thin calls beneath a redirected file's blocks: standard input's
// descriptor.
struct descriptor_calls {
  using offset = off_t;
  system_read read(unsigned char* into, std::size_t capacity) const;
  void seek(offset at) const;
};

class redirected_input {
 public:
  // Looks at fd 0 once: a regular file at a known offset is read in blocks,
  // a pipe or a stream socket peeked at, anything else read byte by byte.
  redirected_input();

  // The next byte into `byte`, or the real end (a read error ends it too).
  // When a signal interrupts a wait: interrupted if `interruptible`, else
  // the wait goes on.
  input_read next_byte(unsigned char& byte, bool interruptible = false);
  std::span<const unsigned char> buffered() const;
  void consume(std::size_t count);
  // The next byte when it is read ahead, taken as next_byte takes it; -1
  // when a read would be needed.
  int take_buffered_byte() {
    if (seekable_) return file_->take_buffered_byte();
    if (block_at_ == block_length_) return -1;
    used_in_stream_ = used_in_stream_ + 1;
    return block_[block_at_++];
  }

  // Standard input left just after the last byte used: a file's offset put
  // back, a peeked stream's used bytes taken out of it. Async-signal-safe,
  // and safe to run more than once.
  void end_signal_safe();

 private:
  // Blocks of INPUT_BLOCK_SIZE. Reading a regular file never waits, but the
  // output collected so far is still written before every read of one, as
  // before a wait: the rule stays "before every read" (and before every
  // peek). The block is only made when a file or a peeked stream needs it,
  // and not cleared: a front end made with `new T()` would otherwise zero it
  // at every start.
  static constexpr std::size_t BLOCK_SIZE = INPUT_BLOCK_SIZE;

  // How a stream other than a file is read.
  enum class stream_kind : std::uint8_t { byte_by_byte, pipe, socket };

  input_read next_stream_byte(unsigned char& byte, bool interruptible);
  input_read next_peeked_byte(unsigned char& byte, bool interruptible);
  input_read next_single_byte(unsigned char& byte, bool interruptible);
  bool ready_to_peek();
  // Copies what waits in standard input into the block without taking it:
  // its length, 0 at the end, -1 with errno (EAGAIN: nothing waits).
  ssize_t peek();
  // Takes the used bytes out of standard input, with every signal held back
  // so that a signal's ending cannot take them a second time.
  void take_out_used();
  void take_out_used_signal_safe();

  bool seekable_ = false;
  // A regular file's blocks, in block_.
  std::optional<block_input<descriptor_calls>> file_;
  stream_kind kind_ = stream_kind::byte_by_byte;
  int copy_read_ = -1;  // the private pipe a pipe's bytes are peeked into
  int copy_write_ = -1;
  std::unique_ptr<unsigned char[]> block_;
  std::size_t block_at_ = 0;
  std::size_t block_length_ = 0;
  // The block's bytes used and not yet taken out of a peeked stream: always
  // its first ones.
  volatile std::size_t used_in_stream_ = 0;
};

}  // namespace lira
