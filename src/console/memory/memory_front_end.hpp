// The in-memory front end that the tests drive the core through: a screen
// of any size that nothing draws, standard output collected in a string,
// and keys or input bytes from a script.
#pragma once

#include <span>
#include <string>
#include <type_traits>

#include "console/console.hpp"
#include "console/front_end.hpp"
#include "console/key_event.hpp"
#include "console/screen.hpp"

namespace lira {

struct in_memory_console {
  int width = 80;
  int height = 25;
  bool output_is_console = true;
};

// Attaches the memory front end and takes its screen over, with the print
// position at (1,1); the console's state starts anew. console_screen()
// (console.hpp) shows its screen model.
void console_start_in_memory(const in_memory_console& setup);
// Standard output's bytes since the last take (redirected output, reports).
std::string take_redirected_output();

// Console input from a script of key events, or redirected input from a
// byte string (then -1 at its end); the keyboard's state starts anew.
void keyboard_start_scripted(std::span<const key_event> keys);
void keyboard_start_redirected_bytes(const std::string& bytes);
// Keys typed only once the core waits for a key with none typed ahead (after
// keyboard_start_scripted): discarding before the wait leaves them.
void keyboard_script_typed_at_the_wait(std::span<const key_event> keys);

// What a display would have been given: the text cursor as last presented,
// whether that present put the real cursor at the print position (as before
// a report's raw bytes), how many presents, raw writes and writes came, and whether
// the screen was handed back. Starts anew with console_start_in_memory.
struct memory_display {
  cursor_shape shape = cursor_shape::hidden;
  bool cursor_placed = false;
  int presents = 0;
  int raw_writes = 0;
  // Standard output's writes, and how many bytes it had got after the last.
  int writes = 0;
  std::size_t written_at_last_write = 0;
  bool ended = false;
};
const memory_display& memory_display_record();

// Runs `step` until it returns (true) or until the core waits for a key, or
// for input at all, after the script has run out (false): that run then ends
// through the memory front end as a process ends, and the state stays as the
// last key left it. The ending goes straight back here (longjmp), leaving
// the step's frames without unwinding them: the step must hold nothing with
// a destructor of its own. A run costs no memory that stays, so a fuzzer may
// make millions. A wait outside such a run aborts.
template <typename Step>
bool run_until_keys_run_out(Step&& step);

// The exit of a run through the memory front end ends the process with the
// status; `observer`, when given, sees it first (after the hand-back).
void observe_memory_exit(void (*observer)(int status));

namespace memory_detail {
bool run_until_keys_run_out(void (*step)(void*), void* context);
}  // namespace memory_detail

template <typename Step>
bool run_until_keys_run_out(Step&& step) {
  return memory_detail::run_until_keys_run_out(
      [](void* context) { (*static_cast<std::remove_reference_t<Step>*>(context))(); },
      static_cast<void*>(&step));
}

}  // namespace lira
