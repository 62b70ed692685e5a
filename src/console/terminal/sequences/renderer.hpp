// The renderer: mirrors the screen model's changes on the terminal with
// escape sequences, building one step's output in one buffer (the console
// writes it with a single write). It keeps a shadow of what the terminal
// shows, so that only the cells that differ are written.
//
// Every sequence it emits (xterm, tmux and the Linux console all know them):
//   ESC [ row ; col H   CUP, cursor to a cell (1-based). Sent before each run
//                       of cells unless the cursor already stands there.
//   ESC [ K             EL 0, erase from the cursor to the end of the row;
//                       replaces a run of blanks that reaches column W.
//   ESC [ 0 m           SGR 0, the terminal's normal colours: attribute 07h.
//                       Sent once before the first drawing (and after a
//                       redraw), since a previous program may have left
//                       colours set.
//   ESC [ 1 ; H-1 r     DECSTBM, scroll region rows 1 to H-1, so that row H
//                       is never scrolled; then CUP to row H-1 and one LF
//                       (0Ah) per scrolled row; then
//   ESC [ r             DECSTBM reset to the whole screen. Both DECSTBM forms
//                       home the cursor, so its position is forgotten after.
//                       When the terminal is smaller than the model (resized)
//                       or the viewport is one row, scrolling is done by
//                       rewriting the viewport's rows instead. The viewport
//                       then follows the cursor: the model's rows that end
//                       at the cursor's row, the columns that end at its
//                       column; all of it is drawn anew when it moves.
//   ESC [ ? 25 l        DECTCEM hide the cursor: before drawing and whenever
//                       the line editor is not waiting for a key. Hidden, it
//                       is still put at the print position after a step.
//   ESC [ ? 25 h        DECTCEM show the cursor (the line editor waits; the end).
//   ESC [ 4 SP q        DECSCUSR steady underline: overwrite mode.
//   ESC [ 2 SP q        DECSCUSR steady block: insert mode.
//   ESC [ N SP q        DECSCUSR the shape found at start (DECRQSS), at the
//                       end if a shape was ever set; N is 0, the terminal's
//                       default shape, when the terminal did not answer.
//   ESC 7 / ESC 8       DECSC / DECRC, around the last drawing at the end
//                       when a report's raw bytes placed the cursor, and
//                       around the key row's erasing in a signal's hand-back
//                       then.
//   ESC ( B, SI, ESC [ r, ESC [ 4 l, ESC [ ? 6 l, ESC [ ? 7 h, ESC [ ? 69 l
//                       the run's charset, scroll region and modes (listed
//                       in terminal_modes.hpp): sent once at the take-over
//                       when the cursor's place is known (then a CUP puts
//                       it back), else before the first drawing, and again
//                       before a redraw's; at the end (and on
//                       a stop) each mode the terminal said was otherwise
//                       goes back with its SM or RM, ESC [ 4 h, ESC [ ? 6 h,
//                       ESC [ ? 7 l or ESC [ ? 69 h.
//   BEL (07h)           the beep.
// Cells are written as their glyphs (code page 857 in the terminal's charset);
// no control byte ever reaches the terminal as part of a cell.
//
// The deferred wrap: writing a row's last cell leaves xterm, tmux and the
// Linux console in their own pending-wrap state with the cursor on column W,
// which is exactly the model's column W+1. The renderer never writes a cell
// in that state without a CUP first; to leave the real cursor at W+1 (for
// raw output and at the end) it rewrites the cell at column W.
#pragma once

#include <csignal>
#include <cstddef>
#include <string>
#include <vector>

#include "console/front_end.hpp"
#include "console/screen.hpp"
#include "console/terminal/sequences/charsets.hpp"
#include "console/terminal/sequences/terminal_modes.hpp"

namespace lira {

// What a signal handler reads to hand the display back: where the screen's
// cursor stands and what drawing changed. The main flow updates it after
// every drawing.
struct display_hand_back {
  volatile std::sig_atomic_t row = 1;
  volatile std::sig_atomic_t column = 1;  // 1 .. W
  volatile std::sig_atomic_t move_cursor = 1;
  volatile std::sig_atomic_t key_row = 0;  // H when the key row shows, else 0
  volatile std::sig_atomic_t shape_changed = 0;
  volatile std::sig_atomic_t found_shape = 0;  // the DECSCUSR parameter put back
  volatile std::sig_atomic_t modes_changed = 0;
  volatile std::sig_atomic_t found_modes = RUN_MODES;  // a set of TERMINAL_MODES, put back
};

// The bytes that hand the terminal back from a signal handler, built without
// allocating: the key row erased if it shows, the modes found put back if
// the run changed them, the cursor put at the print position if drawing
// moved it, the shape found if one was set, shown.
inline constexpr std::size_t HAND_BACK_CAPACITY = 96;
std::size_t compose_hand_back(const display_hand_back& view, char (&out)[HAND_BACK_CAPACITY]);
// On a stop: the modes found (as at the end), the shape found and the
// cursor shown.
std::size_t compose_stop_hand_back(const display_hand_back& view, char (&out)[HAND_BACK_CAPACITY]);

class renderer {
 public:
  // For a terminal of the model's size, with its cursor at `terminal_cursor`
  // (or unknown), visible and in its default shape, its contents unknown.
  renderer(int width, int height, const glyph_table& glyphs);

  void set_terminal_cursor(screen_position position);
  // The run's modes at once, where the terminal's cursor is known: it is
  // put back after them (they move it home), so that a report written
  // before any drawing already meets them. Otherwise the first drawing
  // sends them.
  void begin_run();
  // The cursor's style as the terminal answered it (a DECSCUSR parameter),
  // put back at the end; 0, the terminal's default, when it did not answer.
  void set_found_shape(int code);
  // The modes as the terminal answered them (a set of TERMINAL_MODES), put
  // back at the end; RUN_MODES, their defaults, when it did not answer.
  void set_found_modes(int found);
  // The terminal's size changed: draw only what fits.
  void set_terminal_size(int width, int height);
  // Raw bytes moved the terminal's cursor.
  void forget_cursor();
  // Raw bytes (a report, the pause line), written from where the cursor was
  // last placed: kept (the first RAW_KEPT), so that a redraw writes them
  // again after the model's rows.
  void record_raw(const unsigned char* bytes, std::size_t length);
  // After a redraw's render: the raw bytes kept, again from where they began.
  void replay_raw();

  // The viewport: when the terminal is smaller than the model, it shows the
  // model's rows that end at the cursor's row and the columns that end at its
  // column (from the top left corner when the cursor is within the terminal).
  // A model position on the terminal, clamped to it.
  screen_position on_terminal(screen_position at) const;
  // The terminal row that shows a model row, 0 when none does.
  int terminal_row_of(int row) const;
  // The terminal may show anything (after a stop or a resize): forget the
  // shadow, the cursor, its visibility and shape, the colours and the modes.
  void invalidate();

  // Appends the bytes that bring the terminal to the model's state, with the
  // text cursor as wanted (shown at the print position or hidden), and
  // forgets the model's changes.
  void render(screen_model& model, cursor_shape wanted);
  // Puts the real cursor at the print position, W+1 as the pending wrap.
  void place_cursor(const screen_model& model);
  // The end: the last changes drawn, the modes found put back, the cursor at
  // the print position (or where raw output left it), shown, with the shape
  // found.
  void finish(screen_model& model);

  const std::string& output() const { return out_; }
  void clear_output() { out_.clear(); }

  // For the signal-safe hand-back.
  bool shape_changed() const { return shape_changed_; }
  bool modes_changed() const { return modes_changed_; }
  bool raw_output_placed_cursor() const { return raw_cursor_; }

 private:
  enum class known { no, yes_visible, yes_hidden };
  static constexpr std::uint8_t UNKNOWN_ATTRIBUTE = 0;

  cell& shadow(int row, int column);
  void draw_row(const screen_model& model, int row);
  // Scrolls the viewport; true when its rows must be rewritten instead.
  bool scroll(int count);
  void move_to(int row, int column);
  void append_number(int value);
  void set_run_modes();
  void hide_cursor();
  void show_cursor();
  // DECSCUSR with that parameter.
  void set_shape(int code);
  void move_to_print_position(const screen_model& model);
  // Moves the viewport to hold the model's cursor; true when it moved (the
  // shadow is then unknown).
  bool follow_cursor(const screen_model& model);

  const glyph_table& glyphs_;
  int width_;
  int height_;
  int terminal_width_;
  int terminal_height_;
  std::vector<cell> shadow_;
  bool cursor_known_ = false;
  screen_position cursor_;            // column W+1: the pending wrap after column W
  screen_position placed_for_{0, 0};  // the print position the cursor was last put at
  known visibility_ = known::yes_visible;
  bool shape_known_ = true;
  int shape_code_ = 0;  // the DECSCUSR parameter in effect: 0, 2 or 4
  int found_shape_ = 0;
  bool shape_changed_ = false;
  bool colours_set_ = false;
  bool modes_set_ = false;      // the run's modes are in effect
  bool modes_changed_ = false;  // they were ever sent
  int found_modes_ = RUN_MODES;
  bool raw_cursor_ = false;
  // The model's row and column on the terminal's first row and column.
  int top_ = 1;
  int left_ = 1;
  // The raw bytes since the cursor was last placed, and where they began.
  static constexpr std::size_t RAW_KEPT = 1024;
  std::string raw_;
  screen_position raw_from_{1, 1};
  std::string out_;
};

}  // namespace lira
