// The start-up's steps for a process on Windows: the console's or the
// redirected streams' front end, the data region from VirtualAlloc, NO87
// drawn at the console's cursor or written to standard output, Ctrl-C and
// Ctrl-Break from the console's control handler, and the processor's faults
// from the unhandled-exception filter. The host's ending puts the console
// and the floating-point environment back and ends with the status; Windows
// has no signals, so a Ctrl-C that broke the run ends it with status 130.
//
// There is no operating-system version check: every Windows that runs this
// binary gives the program what it needs.
#include "lifecycle/startup/windows/windows_start.hpp"

#include <fcntl.h>
#include <io.h>

#include <span>
#include <string>
#include <vector>

#include "console/cp857.hpp"
#include "console/hand_back.hpp"
#include "console/windows/console_break.hpp"
#include "console/windows/windows_front_end.hpp"
#include "console/windows/windows_stream_io.hpp"
#include "lifecycle/errors.hpp"
#include "lifecycle/floating_point_setup.hpp"

namespace lira {
namespace {

// A Ctrl-C that broke the run ends it as a shell's interrupted command does.
constexpr int INTERRUPTED_STATUS = 130;

LPTOP_LEVEL_EXCEPTION_FILTER found_filter = nullptr;
bool filter_installed = false;

// The divide fault and the floating-point exceptions become the run-time
// error reports (error 11 for a division by zero, 6 for the rest), as
// SIGFPE does on Linux; any other fault hands the console back and lets
// Windows end the process with the fault's code.
LONG WINAPI on_fault(EXCEPTION_POINTERS* fault) {
  switch (fault->ExceptionRecord->ExceptionCode) {
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
      raise_error(ERROR_DIVISION_BY_ZERO);
    case EXCEPTION_INT_OVERFLOW:
    case EXCEPTION_FLT_OVERFLOW:
    case EXCEPTION_FLT_INVALID_OPERATION:
    case EXCEPTION_FLT_UNDERFLOW:
    case EXCEPTION_FLT_INEXACT_RESULT:
    case EXCEPTION_FLT_DENORMAL_OPERAND:
    case EXCEPTION_FLT_STACK_CHECK:
      raise_error(ERROR_OVERFLOW);
    default:
      break;
  }
  run_hand_back();
  return EXCEPTION_CONTINUE_SEARCH;
}

class windows_host final : public start_host {
 public:
  void attach_front_ends() override;
  std::size_t data_region_size() override;
  void draw_no87(std::span<const unsigned char> value) override;
  void set_up_interrupt() override;
  void route_faults_and_endings() override;

  void ending_begins() override { hold_console_break(); }
  [[noreturn]] void exit(int status) override;

 private:
  console_handles handles_;
};

void windows_host::attach_front_ends() {
  handles_ = find_console_handles();
  auto* screen = new windows_screen(handles_);
  if (handles_.input_console) {
    auto* keys = new windows_keys(*new console_key_records(handles_));
    attach_front_end(*keys, *screen, *this);
  } else {
    // With the screen on the console, a Ctrl-C may break the wait for a byte.
    const bool breaks = handles_.output_console;
    auto* bytes = new windows_bytes(handles_, breaks ? console_interrupt_event() : nullptr);
    attach_front_end(*bytes, *screen, *this);
  }
}

// The smaller of the limit and what the system can give: the region is
// committed once to learn that it can be had, then given back.
std::size_t windows_host::data_region_size() {
  void* region = VirtualAlloc(nullptr, DATA_REGION_LIMIT, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (region == nullptr) return 0;
  VirtualFree(region, 0, MEM_RELEASE);
  return DATA_REGION_LIMIT;
}

// The value's bytes are code page 857 (environment_in_cp857), drawn with the
// console's wide characters; only the line end acts.
void windows_host::draw_no87(std::span<const unsigned char> value) {
  std::wstring shown;
  for (const unsigned char byte : value) shown += static_cast<wchar_t>(cp857_to_unicode(byte));
  shown += L"\r\n";
  DWORD written = 0;
  WriteConsoleW(handles_.output, shown.data(), static_cast<DWORD>(shown.size()), &written, nullptr);
}

// Ctrl-C and Ctrl-Break are keys when the console is the keyboard; when the
// screen is on the console but the keys come from elsewhere, they break the
// run; with neither stream on the console they are ignored.
void windows_host::set_up_interrupt() {
  const break_mode mode = handles_.input_console    ? break_mode::keys
                          : handles_.output_console ? break_mode::breaks
                                                    : break_mode::ignored;
  install_console_break(mode, handles_.input);
}

void windows_host::route_faults_and_endings() {
  found_filter = SetUnhandledExceptionFilter(on_fault);
  filter_installed = true;
}

void windows_host::exit(int status) {
  if (filter_installed) SetUnhandledExceptionFilter(found_filter);
  restore_floating_point();
  remove_console_break();
  if (console_interrupted()) status = INTERRUPTED_STATUS;
  ExitProcess(static_cast<UINT>(status & 0xFF));
}

// One character that is not ASCII (one UTF-16 unit, or a surrogate pair),
// added as its bytes in the code page. A character only best fit could give
// (∞ as 8) is the default character, and a code page that would give it
// ASCII bytes gives '?' instead, so that the argument stays refused.
void add_character(std::string& narrow, const wchar_t* character, int units, UINT code_page) {
  char bytes[8];
  BOOL defaulted = FALSE;
  // UTF-8 takes no flags and has every character.
  const bool utf8 = code_page == CP_UTF8;
  const int length =
      WideCharToMultiByte(code_page, utf8 ? 0 : WC_NO_BEST_FIT_CHARS, character, units, bytes,
                          static_cast<int>(sizeof bytes), nullptr, utf8 ? nullptr : &defaulted);
  bool beyond_ascii = false;
  for (int i = 0; i < length; ++i) {
    if (static_cast<unsigned char>(bytes[i]) >= 0x80) beyond_ascii = true;
  }
  if (length <= 0 || defaulted || !beyond_ascii) {
    narrow += '?';
    return;
  }
  narrow.append(bytes, static_cast<std::size_t>(length));
}

bool is_high_surrogate(wchar_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool is_low_surrogate(wchar_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

void set_binary_streams() {
  for (int fd = 0; fd <= 2; ++fd) _setmode(fd, _O_BINARY);
}

char** arguments_in_message_code_page(int argc, wchar_t** argv) {
  static std::string bytes;
  static std::vector<char*> pointers;
  const UINT code_page = message_code_page();
  std::vector<std::size_t> starts;
  for (int i = 0; i < argc; ++i) {
    starts.push_back(bytes.size());
    for (const wchar_t* at = argv[i]; *at != L'\0';) {
      if (*at < 0x80) {
        bytes += static_cast<char>(*at++);
        continue;
      }
      const int units = is_high_surrogate(at[0]) && is_low_surrogate(at[1]) ? 2 : 1;
      add_character(bytes, at, units, code_page);
      at += units;
    }
    bytes += '\0';
  }
  for (std::size_t start : starts) pointers.push_back(bytes.data() + start);
  pointers.push_back(nullptr);
  return pointers.data();
}

char** environment_in_cp857() {
  static std::vector<std::string> entries;
  static std::vector<char*> pointers;
  wchar_t* block = GetEnvironmentStringsW();
  for (const wchar_t* entry = block; entry != nullptr && *entry != L'\0';) {
    std::string converted;
    const wchar_t* at = entry;
    for (; *at != L'\0'; ++at) {
      const int byte = *at < 0x80 ? static_cast<int>(*at) : unicode_to_cp857(*at);
      if (byte >= 0) converted += static_cast<char>(byte);
    }
    if (converted.size() >= 5 && _strnicmp(converted.c_str(), "NO87=", 5) == 0) {
      converted.replace(0, 4, "NO87");
    }
    entries.push_back(std::move(converted));
    entry = at + 1;
  }
  if (block != nullptr) FreeEnvironmentStringsW(block);
  for (std::string& entry : entries) pointers.push_back(entry.data());
  pointers.push_back(nullptr);
  return pointers.data();
}

start_host& windows_start_host() {
  static windows_host platform;
  return platform;
}

}  // namespace lira
