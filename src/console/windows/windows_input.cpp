#include "console/windows/windows_input.hpp"

#include "console/redirected/stream_io.hpp"

namespace lira {
namespace {

// At the end of a pipe, how long a Ctrl-C that ended its writer (the console
// sends it to every process of the pipeline) may take to arrive and win.
constexpr DWORD LATE_INTERRUPT_MS = 100;

bool ended(DWORD error) {
  return error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF;
}

input_read read_error(DWORD error) {
  return end_input_on_read_error(static_cast<int>(error));
}

}  // namespace

system_read handle_calls::read(unsigned char* into, std::size_t capacity) const {
  DWORD got = 0;
  if (!ReadFile(input, into, static_cast<DWORD>(capacity), &got, nullptr)) {
    const DWORD error = GetLastError();
    return {0, ended(error) ? 0 : static_cast<int>(error)};
  }
  return {got, 0};
}

void handle_calls::seek(offset at) const {
  LARGE_INTEGER to{};
  to.QuadPart = at;
  SetFilePointerEx(input, to, nullptr, FILE_BEGIN);
}

windows_input::windows_input(HANDLE input, HANDLE interrupt)
    : input_(input), interrupt_(interrupt) {
  if (input_ == nullptr || input_ == INVALID_HANDLE_VALUE) return;  // no input: empty
  const DWORD type = GetFileType(input_);
  LARGE_INTEGER at{};
  if (type == FILE_TYPE_DISK && SetFilePointerEx(input_, LARGE_INTEGER{}, &at, FILE_CURRENT)) {
    seekable_ = true;
    file_.emplace(handle_calls{input_}, block_, at.QuadPart);
  }
}

input_read windows_input::next_byte(unsigned char& byte) {
  if (input_ == nullptr || input_ == INVALID_HANDLE_VALUE) return input_read::end;
  if (seekable_) return file_->next_byte(byte);
  if (interrupt_ != nullptr) return next_byte_interruptible(byte);
  return next_stream_byte(byte);
}

input_read windows_input::next_stream_byte(unsigned char& byte) {
  DWORD error = 0;
  const input_read outcome = next_stream_byte_or_error(byte, error);
  return error != 0 ? read_error(error) : outcome;
}

input_read windows_input::next_stream_byte_or_error(unsigned char& byte, DWORD& error) const {
  DWORD got = 0;
  error = 0;
  if (!ReadFile(input_, &byte, 1, &got, nullptr)) {
    if (!ended(GetLastError())) error = GetLastError();
    return input_read::end;
  }
  // Nothing read is the end: wine gives it so at a pipe's end too.
  return got == 1 ? input_read::byte : input_read::end;
}

// The byte is read by a reader thread, one byte when asked, while this
// thread waits for it or for the interrupt: a read on a pipe cannot be
// waited on with the event, and wine's pipes have no PeekNamedPipe.
DWORD WINAPI windows_input::reader_main(void* self) {
  auto& input = *static_cast<windows_input*>(self);
  while (WaitForSingleObject(input.read_wanted_, INFINITE) == WAIT_OBJECT_0) {
    unsigned char byte = 0;
    input.read_result_ = input.next_stream_byte_or_error(byte, input.read_error_);
    input.read_byte_ = byte;
    SetEvent(input.read_done_);
  }
  return 0;
}

input_read windows_input::next_byte_interruptible(unsigned char& byte) {
  if (reader_ == nullptr) {
    read_wanted_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    read_done_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    reader_ = CreateThread(nullptr, 0, reader_main, this, 0, nullptr);
    if (reader_ == nullptr) return next_stream_byte(byte);
  }
  if (!read_pending_) {
    read_pending_ = true;
    SetEvent(read_wanted_);
  }
  const HANDLE waits[] = {read_done_, interrupt_};
  if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0) {
    return input_read::interrupted;
  }
  read_pending_ = false;
  const input_read outcome = read_result_;
  if (outcome == input_read::end && read_error_ != 0) return read_error(read_error_);
  if (outcome == input_read::end &&
      WaitForSingleObject(interrupt_, LATE_INTERRUPT_MS) == WAIT_OBJECT_0) {
    return input_read::interrupted;
  }
  byte = read_byte_;
  return outcome;
}

std::span<const unsigned char> windows_input::buffered() const {
  if (!seekable_) return {};
  return file_->buffered();
}

void windows_input::consume(std::size_t count) {
  if (seekable_) file_->consume(count);
}

void windows_input::put_offset_back() const {
  if (seekable_) file_->put_offset_back();
}

}  // namespace lira
