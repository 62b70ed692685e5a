// Redirected standard input, byte by byte. A pipe or a device is read one
// byte at a time, so that what the program does not use stays for the next
// reader; a regular file is read in blocks, and its offset is put back to
// just after the last byte used at every ending.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <span>

namespace lira {

class redirected_input {
 public:
  // Looks at fd 0 once: a regular file at a known offset is read in blocks.
  redirected_input();

  // The next byte, or -1 at the real end (a read error ends it too). When a
  // signal interrupts a wait and `interrupted` is given, it is set and -2 returned.
  int next_byte(bool* interrupted = nullptr);
  std::span<const unsigned char> buffered() const;
  void consume(std::size_t count);

  // The file offset back to just after the last byte used.
  void end_signal_safe() const;

 private:
  // A file's blocks are as large as the collected output (64 KiB), so a
  // long run of keys costs few reads. Reading a regular file never waits,
  // but the output collected so far is still written before every read of
  // one, as before a wait: the rule stays "before every read". The block is
  // only made for a file, and not cleared: a front end made with `new T()`
  // would otherwise zero it at every start.
  static constexpr std::size_t BLOCK_SIZE = 1 << 16;
  int next_file_byte();
  int next_stream_byte(bool* interrupted);

  bool seekable_ = false;
  std::unique_ptr<unsigned char[]> block_;
  std::size_t block_at_ = 0;
  std::size_t block_length_ = 0;
  volatile off_t used_offset_ = 0;
};

}  // namespace lira
