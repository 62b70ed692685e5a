// The screen model: W x H cells of a code page 857 byte and an attribute, the
// print position with the deferred wrap, the text viewport (rows 1 to H-1) and
// the function-key row H. It is the single source of truth for what the
// terminal shows; the renderer only mirrors its changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lira {

inline constexpr std::uint8_t NORMAL_ATTRIBUTE = 0x07;
// The screen when its size cannot be learnt.
inline constexpr int DEFAULT_SCREEN_WIDTH = 80;
inline constexpr int DEFAULT_SCREEN_HEIGHT = 25;
// Tab stops: every eighth column.
inline constexpr int TAB_WIDTH = 8;
// A cell the program has not written since it took the screen over: the
// terminal still shows whatever it showed there, and the renderer leaves it.
inline constexpr std::uint8_t FOUND_ATTRIBUTE = 0x00;

struct cell {
  std::uint8_t byte = ' ';
  std::uint8_t attribute = NORMAL_ATTRIBUTE;
  friend constexpr bool operator==(const cell&, const cell&) = default;
};

struct screen_position {
  int row = 1;     // 1 .. H-1
  int column = 1;  // 1 .. W+1 (W+1: the deferred wrap)
  friend constexpr bool operator==(const screen_position&, const screen_position&) = default;
};

// The tag of a screen not taken over yet (screen_model's second constructor).
struct not_taken_over {};

class screen_model {
 public:
  explicit screen_model(int width = DEFAULT_SCREEN_WIDTH, int height = DEFAULT_SCREEN_HEIGHT);
  // The screen before the console takes it over: no cells, no rows, nothing
  // allocated, and nothing may be written to it or read from it but its size
  // until a sized model replaces it. The process's runtime holds one from its
  // static construction on, before an allocation could fail safely.
  explicit constexpr screen_model(not_taken_over) noexcept : width_(0), height_(0) {}

  int width() const { return width_; }
  int height() const { return height_; }
  // Rows and columns from 1.
  const cell& at(int row, int column) const;
  // The row's bytes (W of them), for tests.
  std::string row_text(int row) const;

  screen_position cursor() const { return cursor_; }
  void set_cursor(screen_position position);
  bool key_row_on() const { return key_row_on_; }

  // Screen output of one byte: the control bytes 7, 9-13 and 28-31 act on the
  // cursor, every other byte is printable (deferred wrap at column W+1).
  void put(std::uint8_t byte);
  // put of each byte in turn: a run of printable bytes is written into the
  // row at once, up to its end.
  void put_run(const std::uint8_t* bytes, std::size_t length);
  // clear_screen: blank the viewport, redraw row H, cursor to (1,1).
  void clear();
  void toggle_key_row();

  // Sounds the beep (byte 7): counted for the renderer, no cell changes.
  void beep() { ++beeps_; }

  // Change tracking for the renderer: beeps sounded and viewport scrolls
  // since the last take, and the rows written since the last clear_changes.
  // The dirty rows are those that differ from the rows before, once those are
  // scrolled up as many times as take_scrolls() tells.
  int take_beeps();
  int take_scrolls();
  void mark_all_dirty();
  bool row_dirty(int row) const { return dirty_[static_cast<std::size_t>(row - 1)] != 0; }
  // Whether cells changed or the viewport scrolled (beeps aside).
  bool any_change() const { return changed_; }
  // Forgets every change at once.
  void clear_changes();

 private:
  // Row H as the display state says (blank, or the key numbers).
  void redraw_key_row();
  void line_end();
  void scroll_viewport();
  void write_cell(int row, int column, std::uint8_t byte);
  void blank_row(int row);
  void mark_dirty(int row) {
    dirty_[static_cast<std::size_t>(row - 1)] = 1;
    changed_ = true;
  }

  int width_;
  int height_;
  std::vector<cell> cells_;
  screen_position cursor_;
  bool key_row_on_ = false;
  std::vector<std::uint8_t> dirty_;
  // Rows known to hold only blanks. False at start: the terminal shows what
  // was there before, so the first clear must draw every row.
  std::vector<std::uint8_t> blank_;
  // Every row of blank_ is set: a clear has nothing to blank or draw.
  bool all_blank_ = false;
  bool changed_ = false;
  int beeps_ = 0;
  int scrolls_ = 0;
};

}  // namespace lira
