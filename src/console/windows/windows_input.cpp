#include "console/windows/windows_input.hpp"

#include "console/redirected/stream_io.hpp"

namespace lira {
namespace {

// How often a wait on a pipe looks for bytes while it also waits for the
// interrupt (a pipe handle cannot be waited on).
constexpr DWORD PIPE_POLL_MS = 5;
// At the end of a pipe, how long a Ctrl-C that ended its writer (the console
// sends it to every process of the pipeline) may take to arrive and win.
constexpr DWORD LATE_INTERRUPT_MS = 100;

bool ended(DWORD error) {
  return error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF;
}

// Said and ended; the end of input while the ending is already under way.
int read_error(DWORD error) {
  end_on_read_error(static_cast<int>(error));
  return -1;
}

}  // namespace

windows_input::windows_input(HANDLE input, HANDLE interrupt)
    : input_(input), interrupt_(interrupt) {
  if (input_ == nullptr || input_ == INVALID_HANDLE_VALUE) return;  // no input: empty
  const DWORD type = GetFileType(input_);
  pipe_ = type == FILE_TYPE_PIPE;
  LARGE_INTEGER at{};
  if (type == FILE_TYPE_DISK && SetFilePointerEx(input_, LARGE_INTEGER{}, &at, FILE_CURRENT)) {
    used_offset_ = at.QuadPart;
    seekable_ = true;
  }
}

int windows_input::next_byte() {
  if (input_ == nullptr || input_ == INVALID_HANDLE_VALUE) return -1;
  if (seekable_) return next_file_byte();
  if (pipe_ && interrupt_ != nullptr) return next_pipe_byte_interruptible();
  return next_stream_byte();
}

int windows_input::next_stream_byte() {
  unsigned char byte = 0;
  DWORD got = 0;
  if (!ReadFile(input_, &byte, 1, &got, nullptr)) {
    const DWORD error = GetLastError();
    return ended(error) ? -1 : read_error(error);
  }
  // Nothing read is the end: wine gives it so at a pipe's end too.
  return got == 1 ? byte : -1;
}

int windows_input::next_pipe_byte_interruptible() {
  while (true) {
    if (WaitForSingleObject(interrupt_, 0) == WAIT_OBJECT_0) return -2;
    DWORD waiting = 0;
    if (!PeekNamedPipe(input_, nullptr, 0, nullptr, &waiting, nullptr)) {
      const DWORD error = GetLastError();
      if (!ended(error)) return read_error(error);
      if (WaitForSingleObject(interrupt_, LATE_INTERRUPT_MS) == WAIT_OBJECT_0) return -2;
      return -1;
    }
    if (waiting > 0) return next_stream_byte();
    if (WaitForSingleObject(interrupt_, PIPE_POLL_MS) == WAIT_OBJECT_0) return -2;
  }
}

int windows_input::next_file_byte() {
  if (block_at_ == block_length_) {
    DWORD got = 0;
    if (!ReadFile(input_, block_, static_cast<DWORD>(sizeof block_), &got, nullptr)) {
      const DWORD error = GetLastError();
      return ended(error) ? -1 : read_error(error);
    }
    if (got == 0) return -1;
    block_at_ = 0;
    block_length_ = got;
  }
  ++used_offset_;
  return block_[block_at_++];
}

std::span<const unsigned char> windows_input::buffered() const {
  if (!seekable_) return {};
  return {block_ + block_at_, block_length_ - block_at_};
}

void windows_input::consume(std::size_t count) {
  if (!seekable_) return;
  block_at_ += count;
  used_offset_ += static_cast<LONGLONG>(count);
}

void windows_input::put_offset_back() const {
  if (!seekable_) return;
  LARGE_INTEGER at{};
  at.QuadPart = used_offset_;
  SetFilePointerEx(input_, at, nullptr, FILE_BEGIN);
}

}  // namespace lira
