// The core's whole state, in one object: the screen and the print position,
// redirected output waiting to be written, the keyboard's look-ahead, the
// string space, the line being edited and the input statement, the failing
// point for reports, and the program's variables. The front ends it speaks
// to are attached once, before the start-up's first step.
#pragma once

#include <csignal>
#include <cstddef>
#include <cstdint>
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
  screen_model screen{DEFAULT_SCREEN_WIDTH, DEFAULT_SCREEN_HEIGHT};
  cursor_shape wanted = cursor_shape::hidden;
  int column_counter = 1;  // the output column counter of redirected output
  bool started = false;
  bool ended = false;
  // The sink's is_console(), taken when it is attached and at console_start:
  // every character asks it.
  bool output_console = false;
  // Whether the screen was written out for the raw bytes that follow it.
  bool flushed_for_raw = false;
  output_buffer redirected;
};

struct keyboard_state {
  // The key source's is_console(), taken when it is attached and at
  // keyboard_start: every key asks it.
  bool input_console = false;
  bool has_lookahead = false;
  key_event lookahead;
};

// The error mechanism's condition: the statement running, for the report's
// address, and whether the start-up has entered the main routine. Read by
// the fault handler too.
struct error_point {
  volatile std::sig_atomic_t statement = 0;
  volatile std::sig_atomic_t running = 0;
  bool ending = false;  // exit_program has begun
  // A stream failed and the run ends with 255, even when the failure came
  // while the ending was under way.
  bool stream_failed = false;
};

// The program's variables, alive for the whole run.
struct program_variables {
  string_variable menu_key;
  float ytl_amount = 0;
  double tl_amount = 0;
};

struct runtime {
  key_source* keys = nullptr;
  output_sink* output = nullptr;
  host* platform = nullptr;

  console_state console;
  keyboard_state keyboard;
  string_space strings;
  line_editor_state editor;
  input_statement input;
  error_point errors;
  program_variables variables;
};

// The one runtime of the process. Its storage is never given back, so that
// an ending may still reach it while the process's objects are torn down.
alignas(runtime) extern unsigned char runtime_storage[];
inline runtime& core() {
  return *std::launder(reinterpret_cast<runtime*>(runtime_storage));
}

// Attaches the front ends; they must outlive the run.
void attach_front_end(key_source& keys, output_sink& output, host& platform);

// The main routine names each statement before running it, so that a report
// tells which statement failed.
inline void set_statement(std::uint16_t offset) {
  core().errors.statement = offset;
}
inline std::uint16_t current_statement() {
  return static_cast<std::uint16_t>(core().errors.statement);
}
inline void set_program_running() {
  core().errors.running = 1;
}
inline bool program_running() {
  return core().errors.running != 0;
}

}  // namespace lira
