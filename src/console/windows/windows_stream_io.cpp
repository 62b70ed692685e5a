// The standard streams' system layer on Windows handles: WriteFile takes the
// bytes as they are (no text mode turns lira's CR LF into CR CR LF), and a
// failure's text is the system's own, in the messages' code page ("There is
// not enough space on the disk."), which stream_error.cpp says after lira's
// words.
#include "console/windows/windows_stream_io.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "console/redirected/stream_io.hpp"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace lira {
namespace {

// The system's error code of a failed write_all is kept where the C run-time
// keeps that of its own failed reads and writes (_doserrno), which the command
// line's filter reads through: one record of the last failure.
void keep_error(DWORD error) {
  _doserrno = error;
}

// The console takes at most this much in one write on older Windows.
constexpr std::size_t WRITE_CHUNK = 1 << 15;

HANDLE standard_handle(int fd) {
  if (fd == 0) return GetStdHandle(STD_INPUT_HANDLE);
  return GetStdHandle(fd == 1 ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

// The system's text of an error, on one line, in the messages' code page.
std::string system_text(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                      FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK;
  const DWORD length =
      FormatMessageW(flags, nullptr, error, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  if (length == 0 || text == nullptr) return "error " + std::to_string(error);
  std::wstring wide(text, length);
  LocalFree(text);
  while (!wide.empty() && (wide.back() == L' ' || wide.back() == L'\r' || wide.back() == L'\n')) {
    wide.pop_back();
  }
  const UINT code_page = message_code_page();
  const int size = WideCharToMultiByte(code_page, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) {
    WideCharToMultiByte(code_page, 0, wide.data(), static_cast<int>(wide.size()), narrow.data(),
                        size, nullptr, nullptr);
  }
  return narrow;
}

}  // namespace

unsigned message_code_page() {
  DWORD mode = 0;
  return GetConsoleMode(standard_handle(2), &mode) ? GetConsoleOutputCP() : GetACP();
}

// A failure the run-time found without asking the system (a descriptor
// that is not open) has no system code: errno's, negated, tells it.
int last_stream_error() {
  const DWORD error = _doserrno;
  return error != 0 ? static_cast<int>(error) : -errno;
}

std::string stream_error_text(int error) {
  return error <= 0 ? std::strerror(-error) : system_text(static_cast<DWORD>(error));
}

bool write_all(int fd, const void* bytes, std::size_t length) {
  const HANDLE handle = standard_handle(fd);
  const auto* at = static_cast<const unsigned char*>(bytes);
  while (length > 0) {
    const DWORD chunk = static_cast<DWORD>(length < WRITE_CHUNK ? length : WRITE_CHUNK);
    DWORD written = 0;
    if (!WriteFile(handle, at, chunk, &written, nullptr)) {
      keep_error(GetLastError());
      return false;
    }
    if (written == 0) {
      keep_error(ERROR_WRITE_FAULT);
      return false;
    }
    at += written;
    length -= written;
  }
  return true;
}

}  // namespace lira
