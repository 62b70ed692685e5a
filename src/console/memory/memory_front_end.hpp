// The in-memory front end that the tests drive the core through: a screen
// of any size that nothing draws, standard output collected in a string,
// and keys or input bytes from a script.
#pragma once

#include <csetjmp>
#include <span>
#include <string>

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
// position at (1,1); the console's state starts anew.
void console_start_in_memory(const in_memory_console& setup);
const screen_model& console_screen();
// The cursor shape of the last present, as a display receives it.
cursor_shape presented_cursor_shape();
// Standard output's bytes since the last take (redirected output, reports).
std::string take_redirected_output();

// Console input from a script of key events, or redirected input from a
// byte string (then -1 at its end); the keyboard's state starts anew.
void keyboard_start_scripted(std::span<const key_event> keys);
void keyboard_start_redirected_bytes(const std::string& bytes);
// Keys typed only once the core waits for a key with none typed ahead (after
// keyboard_start_scripted): discarding before the wait leaves them.
void keyboard_script_typed_at_the_wait(std::span<const key_event> keys);

// Runs `step` until it returns (true) or until the core waits for a key
// after the script has run out (false): the wait jumps back here, and the
// state stays as the last key left it. A wait outside such a run aborts.
template <typename Step>
bool run_until_keys_run_out(Step&& step);

// The exit of a run through the memory front end ends the process with the
// status; `observer`, when given, sees it first (after the hand-back).
void observe_memory_exit(void (*observer)(int status));

namespace memory_detail {
std::jmp_buf*& out_of_keys_jump();
}  // namespace memory_detail

template <typename Step>
bool run_until_keys_run_out(Step&& step) {
  std::jmp_buf here;
  std::jmp_buf* outer = memory_detail::out_of_keys_jump();
  memory_detail::out_of_keys_jump() = &here;
  if (setjmp(here) == 0) {
    step();
    memory_detail::out_of_keys_jump() = outer;
    return true;
  }
  memory_detail::out_of_keys_jump() = outer;
  return false;
}

}  // namespace lira
