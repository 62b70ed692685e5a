// The front end of a run in the Windows console. Each standard stream is the
// console when GetConsoleMode works on its handle (a NUL device or a file is
// not, whatever _isatty says). The screen is drawn cell by cell with the
// console's cell API, each byte as its code page 857 glyph (the same table
// as the terminal's), and never with escape sequences; keys are the console's
// key records. A stream that is not the console is bytes on its handle.
//
// The console's input mode, its cursor and both its code pages (857 for the
// run) are put back exactly as found, whichever way the run ends: each start
// pushes its undo into the hand-back (console/hand_back.hpp).
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <vector>

#include "console/front_end.hpp"
#include "console/windows/windows_input.hpp"

namespace lira {

// The standard handles and which of them are the console.
struct console_handles {
  HANDLE input = nullptr;
  HANDLE output = nullptr;
  bool input_console = false;
  bool output_console = false;
};
console_handles find_console_handles();

class windows_screen final : public output_sink {
 public:
  explicit windows_screen(const console_handles& handles) : handles_(handles) {}

  bool is_console() const override { return handles_.output_console; }
  void start(int& width, int& height, screen_position& cursor) override;
  void end(screen_model& screen) override;
  void present(screen_model& screen, cursor_shape wanted, bool place_cursor) override;
  void raw_written() override;
  void write(const unsigned char* bytes, std::size_t length) override;

 private:
  void draw_row(const screen_model& screen, int row);
  void scroll_viewport(const screen_model& screen, int rows);
  void show_cursor(cursor_shape wanted);
  // The hand-back's display step: the cursor, the mode and the code page found.
  static void put_back(void* self);

  console_handles handles_;
  bool started_ = false;
  bool raw_placed_ = false;  // a report's raw bytes left the cursor where they ended
  COORD origin_{};           // the window's top left cell in the screen buffer
  UINT found_code_page_ = 0;
  DWORD found_mode_ = 0;
  bool mode_changed_ = false;
  CONSOLE_CURSOR_INFO found_cursor_{};
  CONSOLE_CURSOR_INFO shown_cursor_{};
  std::vector<CHAR_INFO> row_cells_;  // one run of a row's cells, reused
};

// Where the keys' records come from: in the run, the console's input
// (console_key_records); windows_keys reads them through this alone.
class key_record_source {
 public:
  virtual ~key_record_source() = default;

  // The input's modes and code page for the run, their undo pushed into
  // the hand-back's keyboard slot.
  virtual void start() = 0;
  // The next record; without `wait` only one already waiting. False when
  // there is none (or the read failed).
  virtual bool next_record(INPUT_RECORD& record, bool wait) = 0;
  // Every record waiting dropped.
  virtual void discard_records() = 0;
};

// The console's input handle: no line editing, echo or Ctrl-C processing,
// code page 857. Waiting is a blocking read of the next record: wine's
// console does not signal its input handle to WaitForSingleObject.
class console_key_records final : public key_record_source {
 public:
  explicit console_key_records(const console_handles& handles) : input_(handles.input) {}

  void start() override;
  bool next_record(INPUT_RECORD& record, bool wait) override;
  void discard_records() override;

 private:
  // The hand-back's keyboard step: the mode and the code page found.
  static void put_back(void* self);

  HANDLE input_;
  bool mode_changed_ = false;
  DWORD found_mode_ = 0;
  UINT found_code_page_ = 0;
};

// Standard input is the console: its key records as keys, a record with a
// repeat count N as N keys.
class windows_keys final : public console_keys {
 public:
  explicit windows_keys(key_record_source& records) : records_(records) {}

  void start() override { records_.start(); }
  bool next_key(key_event& key, bool wait) override;
  void discard_keys() override;
  void wait_for_input() override;

 private:
  bool next_record(INPUT_RECORD& record, bool wait);

  key_record_source& records_;
  // The record a wait read: the next one to take.
  INPUT_RECORD pending_{};
  bool has_pending_ = false;
  // A record's repeat count: the same key again.
  key_event repeated_;
  unsigned repeats_left_ = 0;
};

// Standard input is redirected: its bytes on the handle.
class windows_bytes final : public input_bytes {
 public:
  // interrupt: the event a Ctrl-C sets when it breaks the run (the screen is
  // then the console), else null.
  windows_bytes(const console_handles& handles, HANDLE interrupt)
      : input_(handles.input, interrupt) {}

  // The offset's undo into the hand-back's input slot.
  void start() override;
  int next_byte() override;
  std::span<const unsigned char> buffered_bytes() override { return input_.buffered(); }
  void consume_bytes(std::size_t count) override { input_.consume(count); }

 private:
  windows_input input_;
};

}  // namespace lira
