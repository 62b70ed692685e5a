// The standard streams' whole writes and errors on Windows handles: WriteFile
// takes the bytes as they are (no text mode turns lira's CR LF into CR CR
// LF), and an error is said with the system's own text after lira's words
// ("lira: write error: There is not enough space on the disk.").
#include <cwchar>
#include <string>

#include "console/redirected/stream_io.hpp"
#include "lifecycle/ending/program_end.hpp"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace lira {
namespace {

// The error of the last failed write_all.
DWORD last_write_error = 0;
// Standard output failed and that was said: what follows is dropped.
bool output_lost = false;
// The console takes at most this much in one write on older Windows.
constexpr std::size_t WRITE_CHUNK = 1 << 15;

HANDLE standard_handle(int fd) {
  if (fd == 0) return GetStdHandle(STD_INPUT_HANDLE);
  return GetStdHandle(fd == 1 ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

// The system's text of an error, on one line, in the code page standard
// error is read in (the console's when it is one).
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
  DWORD mode = 0;
  const UINT code_page =
      GetConsoleMode(standard_handle(2), &mode) ? GetConsoleOutputCP() : static_cast<UINT>(CP_ACP);
  const int size = WideCharToMultiByte(code_page, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) {
    WideCharToMultiByte(code_page, 0, wide.data(), static_cast<int>(wide.size()), narrow.data(),
                        size, nullptr, nullptr);
  }
  return narrow;
}

void say_stream_error(const char* what, DWORD error) {
  std::string line = std::string("lira: ") + what + " error: " + system_text(error) + "\n";
  write_all(2, line.data(), line.size());
}

}  // namespace

bool write_all(int fd, const void* bytes, std::size_t length) {
  const HANDLE handle = standard_handle(fd);
  const auto* at = static_cast<const unsigned char*>(bytes);
  while (length > 0) {
    const DWORD chunk = static_cast<DWORD>(length < WRITE_CHUNK ? length : WRITE_CHUNK);
    DWORD written = 0;
    if (!WriteFile(handle, at, chunk, &written, nullptr)) {
      last_write_error = GetLastError();
      return false;
    }
    if (written == 0) {
      last_write_error = ERROR_WRITE_FAULT;
      return false;
    }
    at += written;
    length -= written;
  }
  return true;
}

void write_output(const void* bytes, std::size_t length) {
  if (output_lost || write_all(1, bytes, length)) return;
  output_lost = true;
  say_stream_error("write", last_write_error);
  end_after_stream_error();
}

void end_on_read_error(int error) {
  say_stream_error("read", static_cast<DWORD>(error));
  end_after_stream_error();
}

}  // namespace lira
