// Redirected standard input on its Windows handle, byte by byte, by the same
// rules as on Linux: a pipe or a device is read one byte at a time, so that
// what the program does not use stays for the next reader; a disk file is
// read in blocks, and its offset (64 bits) is put back to just after the last
// byte used at every ending. ReadFile takes the bytes as they are: no text
// mode turns CR LF into LF or ends the input at 1Ah.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstddef>
#include <optional>
#include <span>

#include "console/redirected/input_reads.hpp"

namespace lira {

// The thin calls beneath a disk file's blocks: its handle. The end of a
// pipe or a file is its end, not an error.
struct handle_calls {
  using offset = LONGLONG;
  HANDLE input;
  system_read read(unsigned char* into, std::size_t capacity) const;
  void seek(offset at) const;
};

class windows_input {
 public:
  // Looks at the handle once. With `interrupt` (an event), a wait on a pipe
  // or a device ends when the event is set, and next_byte gives interrupted.
  explicit windows_input(HANDLE input, HANDLE interrupt = nullptr);

  // The next byte into `byte`, or the real end (a read error ends it too),
  // or interrupted when the interrupt came.
  input_read next_byte(unsigned char& byte);
  std::span<const unsigned char> buffered() const;
  void consume(std::size_t count);

  // The file offset back to just after the last byte used.
  void put_offset_back() const;

 private:
  // A disk file's block of INPUT_BLOCK_SIZE, inside the object and not
  // cleared.
  static constexpr std::size_t BLOCK_SIZE = INPUT_BLOCK_SIZE;
  input_read next_stream_byte(unsigned char& byte);
  input_read next_stream_byte_or_error(unsigned char& byte, DWORD& error) const;
  input_read next_byte_interruptible(unsigned char& byte);
  static DWORD WINAPI reader_main(void* self);

  HANDLE input_;
  HANDLE interrupt_;
  bool seekable_ = false;
  // The reader thread of an interruptible input and its one request.
  HANDLE reader_ = nullptr;
  HANDLE read_wanted_ = nullptr;
  HANDLE read_done_ = nullptr;
  bool read_pending_ = false;
  volatile input_read read_result_ = input_read::end;
  volatile unsigned char read_byte_ = 0;
  DWORD read_error_ = 0;
  unsigned char block_[BLOCK_SIZE];
  // A disk file's blocks, in block_.
  std::optional<block_input<handle_calls>> file_;
};

}  // namespace lira
