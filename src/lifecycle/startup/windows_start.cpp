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
#include "lifecycle/startup/windows_start.hpp"

#include <fcntl.h>
#include <io.h>

#include <string>
#include <vector>

#include "console/cp857.hpp"
#include "console/runtime.hpp"
#include "console/windows/console_break.hpp"
#include "console/windows/windows_front_end.hpp"
#include "lifecycle/ending/reports.hpp"
#include "lifecycle/errors.hpp"
#include "lifecycle/floating_point_setup.hpp"
#include "lifecycle/startup/start_steps.hpp"
#include "lifecycle/startup/startup.hpp"

namespace lira {
namespace {

// A Ctrl-C that broke the run ends it as a shell's interrupted command does.
constexpr int INTERRUPTED_STATUS = 130;

LPTOP_LEVEL_EXCEPTION_FILTER found_filter = nullptr;
bool filter_installed = false;

class windows_host final : public host {
 public:
  void ending_begins() override { hold_console_break(); }

  [[noreturn]] void exit(int status) override {
    if (filter_installed) SetUnhandledExceptionFilter(found_filter);
    restore_floating_point();
    remove_console_break();
    if (console_interrupted()) status = INTERRUPTED_STATUS;
    ExitProcess(static_cast<UINT>(status & 0xFF));
  }
};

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
  const runtime& state = core();
  if (state.output != nullptr) state.output->end_signal_safe();
  if (state.keys != nullptr) state.keys->end_signal_safe();
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void set_binary_streams() {
  for (int fd = 0; fd <= 2; ++fd) _setmode(fd, _O_BINARY);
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

void attach_front_ends() {
  static windows_host platform;
  const console_handles handles = find_console_handles();
  const bool breaks = !handles.input_console && handles.output_console;
  auto* screen = new windows_screen(handles);
  auto* keys = new windows_keys(handles, breaks ? console_interrupt_event() : nullptr);
  attach_front_end(*keys, *screen, platform);
}

// The smaller of the limit and what the system can give: the region is
// committed once to learn that it can be had, then given back.
std::size_t data_region_size() {
  void* region = VirtualAlloc(nullptr, DATA_REGION_LIMIT, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (region == nullptr) return 0;
  VirtualFree(region, 0, MEM_RELEASE);
  return DATA_REGION_LIMIT;
}

// On the console the value is drawn as code page 857 glyphs at the console's
// cursor, control bytes included; only the line end acts. Redirected, its
// bytes go out as they are.
void show_no87(const unsigned char* value, std::size_t length) {
  if (!core().output->is_console()) {
    write_raw(value, length);
    write_raw(REPORT_LINE_END, sizeof REPORT_LINE_END);
    return;
  }
  std::wstring shown;
  for (std::size_t i = 0; i < length; ++i)
    shown += static_cast<wchar_t>(cp857_to_unicode(value[i]));
  shown += L"\r\n";
  DWORD written = 0;
  WriteConsoleW(GetStdHandle(STD_OUTPUT_HANDLE), shown.data(), static_cast<DWORD>(shown.size()),
                &written, nullptr);
}

// Ctrl-C and Ctrl-Break are keys when the console is the keyboard; when the
// screen is on the console but the keys come from elsewhere, they break the
// run; with neither stream on the console they are ignored.
void set_up_interrupt() {
  const runtime& state = core();
  const break_mode mode = state.keys->is_console()     ? break_mode::keys
                          : state.output->is_console() ? break_mode::breaks
                                                       : break_mode::ignored;
  install_console_break(mode, GetStdHandle(STD_INPUT_HANDLE));
}

void route_faults_and_endings() {
  found_filter = SetUnhandledExceptionFilter(on_fault);
  filter_installed = true;
}

}  // namespace lira
