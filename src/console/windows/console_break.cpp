/*
 * Turns Ctrl-C and Ctrl-Break, which arrive on a thread of the console's own, into key records in
 * the input or into a flag and an event for the main flow to poll or wait on. The handler takes no
 * lock, so installing stores all it reads before registering it.
 */
#include "console/windows/console_break.hpp"

#include "console/windows/key_records.hpp"

namespace lira {
namespace {

// Written once before the handler is installed, read by its thread.
struct break_state {
  break_mode mode = break_mode::ignored;
  HANDLE input = nullptr;
  HANDLE event = nullptr;
  volatile LONG interrupted = 0;
  volatile LONG held = 0;
  bool installed = false;
};
break_state state;

BOOL WINAPI on_control(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;  // closing: the default
  // TRUE ends the handling here; FALSE would pass the event on to the default handler, which ends
  // the process.
  if (state.held != 0 || state.mode == break_mode::ignored) return TRUE;
  if (state.mode == break_mode::keys) {
    INPUT_RECORD record{};
    record.EventType = KEY_EVENT;
    record.Event.KeyEvent = event == CTRL_C_EVENT ? ctrl_c_record() : ctrl_break_record();
    DWORD written = 0;
    WriteConsoleInputW(state.input, &record, 1, &written);
    return TRUE;
  }
  // The flag goes first, so that a wait woken by the event already finds console_interrupted()
  // true.
  InterlockedExchange(&state.interrupted, 1);
  SetEvent(state.event);
  return TRUE;
}

}  // namespace

void install_console_break(break_mode mode, HANDLE console_input) {
  state.mode = mode;
  state.input = console_input;
  // Called for its side effect: the event exists before the handler can set it.
  console_interrupt_event();
  state.installed = SetConsoleCtrlHandler(on_control, TRUE) != 0;
}

void remove_console_break() {
  if (state.installed) SetConsoleCtrlHandler(on_control, FALSE);
  state.installed = false;
}

void hold_console_break() {
  InterlockedExchange(&state.held, 1);
}

bool console_interrupted() {
  return state.interrupted != 0;
}

HANDLE console_interrupt_event() {
  // Manual reset and unset at first: once a break sets it, it stays set, and later waits on it
  // return at once.
  if (state.event == nullptr) state.event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  return state.event;
}

}  // namespace lira
