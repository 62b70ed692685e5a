// The core's whole state, in one object: the screen and the print position,
// redirected output waiting to be written, the keyboard's look-ahead, the
// string space, the line being edited and the input statement. Only the
// console core's own files (console/'s top level) include this; every other
// room calls the core's functions. The front ends it speaks to are attached
// once, before the start-up's first step.
#pragma once

#include <csignal>
#include <cstddef>
#include <new>

#include "console/front_end.hpp"
#include "console/key_event.hpp"
#include "console/line_editor.hpp"
#include "console/line_input.hpp"
#include "console/screen.hpp"
#include "console/strings.hpp"

namespace lira {

// Redirected standard output: bytes are collected here and written when the
// buffer fills, before any wait for input, before a report's raw bytes and at
// every ending. The length is read by the signal-safe hand-back.
struct output_buffer {
  static constexpr std::size_t CAPACITY = 1 << 16;
  static constexpr std::size_t SLACK = 16;  // room for a whole block past the end
  unsigned char bytes[CAPACITY + SLACK];
  volatile std::sig_atomic_t length = 0;
};

struct console_state {
  // Sized by console_start, from what the output sink found.
  screen_model screen{not_taken_over{}};
  cursor_shape wanted = cursor_shape::hidden;
  int column_counter = 1;  // the output column counter of redirected output
  bool started = false;
  bool ended = false;
  // Whether the screen was written out for the raw bytes that follow it.
  bool flushed_for_raw = false;
  output_buffer redirected;
};

struct keyboard_state {
  bool has_lookahead = false;
  key_event lookahead;
};

// The front ends attached, and whether each stream is the console: decided
// once, when they are attached, and read by every character and key (and by
// the signal handlers).
struct front_ends {
  key_source* input = nullptr;   // one of the two below, either way
  console_keys* keys = nullptr;  // standard input is the console
  input_bytes* bytes = nullptr;  // standard input is redirected
  output_sink* output = nullptr;
  host* platform = nullptr;
  bool output_console = false;  // output->is_console()
};

struct runtime {
  front_ends attached;

  console_state console;
  keyboard_state keyboard;
  string_space strings;
  line_editor_state editor;
  input_statement input;
};

// The one runtime of the process. Its storage is never given back, so that
// an ending may still reach it while the process's objects are torn down.
alignas(runtime) extern unsigned char runtime_storage[];
inline runtime& core() {
  return *std::launder(reinterpret_cast<runtime*>(runtime_storage));
}

}  // namespace lira
