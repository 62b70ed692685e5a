#include "console/terminal/terminal_front_end.hpp"

#include <unistd.h>

#include <algorithm>
#include <optional>

#include "console/console.hpp"
#include "console/hand_back.hpp"
#include "console/redirected/redirected_front_end.hpp"
#include "console/redirected/stream_io.hpp"
#include "console/terminal/locale_charsets.hpp"
#include "console/terminal/sequences/key_decoder.hpp"
#include "console/terminal/terminal.hpp"
#include "lifecycle/errors.hpp"

namespace lira {

namespace {

void undo_display(void*) {
  terminal_restore_screen();
}

}  // namespace

// A signal before the take-over finds the cursor shown all the same.
terminal_screen::terminal_screen(bool output_console) : console_(output_console) {
  push_undo(undo_slot::display, undo_display);
}

void terminal_screen::write_display(const char* bytes, std::size_t length) {
  terminal_write(bytes, length);
}

void terminal_screen::start(int& width, int& height, screen_position& cursor) {
  const bool sized = terminal_size(width, height) && width >= 1 && height >= 1;
  const int terminal_width = width;
  const int terminal_height = height;
  if (!sized || height < 2) {
    width = DEFAULT_SCREEN_WIDTH;
    height = DEFAULT_SCREEN_HEIGHT;
  }
  int row = 1;
  int column = 1;
  int style = -1;
  int modes = RUN_MODES;
  const bool found_cursor = query_cursor_position(row, column, &style, &modes);
  if (found_cursor) cursor = {row, column};
  // What the terminal answered is put back; 0 asks for its default shape.
  const int found_shape = style >= 0 ? style : 0;
  terminal_hand_back& view = terminal_signal_view();
  view.display.found_modes = modes;
  take_over(width, height, glyph_table_for_environment_locale(),
            found_cursor ? std::optional(cursor) : std::nullopt);
  painter().set_found_shape(found_shape);
  painter().set_found_modes(modes);
  // A terminal too small for a model shows the model's part with the cursor.
  if (sized) painter().set_terminal_size(terminal_width, terminal_height);
  push_undo(undo_slot::display, undo_display);
  view.display.found_shape = found_shape;
  view.display.modes_changed = painter().modes_changed() ? 1 : 0;
  view.display.row = cursor.row;
  view.display.column = cursor.column;
}

// A shape the drawing sets is on the terminal as soon as its bytes go out,
// and whoever sees it may send a signal at once, before `drawn`: from the
// first byte on, a signal puts back the shape found.
void terminal_screen::drawing(const renderer& painter) {
  if (painter.shape_changed()) terminal_signal_view().display.shape_changed = 1;
}

// What the signal-safe hand-back needs, copied after every drawing so that a
// signal never reads the renderer half-way.
void terminal_screen::drawn(const screen_model& screen, const renderer& painter) {
  terminal_hand_back& view = terminal_signal_view();
  screen_position at = screen.cursor();
  at.column = std::min(at.column, screen.width());
  at = painter.on_terminal(at);
  view.display.row = at.row;
  view.display.column = at.column;
  view.display.key_row = screen.key_row_on() ? painter.terminal_row_of(screen.height()) : 0;
  view.display.move_cursor = painter.raw_output_placed_cursor() ? 0 : 1;
  view.display.shape_changed = painter.shape_changed() ? 1 : 0;
  view.display.modes_changed = painter.modes_changed() ? 1 : 0;
}

bool terminal_screen::display_size(int& width, int& height) {
  return terminal_size(width, height);
}

void terminal_screen::raw_written() {
  if (!taken_over()) return;
  painting_sink::raw_written();
  terminal_signal_view().display.move_cursor = 0;
}

void terminal_screen::write(const unsigned char* bytes, std::size_t length) {
  // On the terminal these are a report's raw bytes, which a redraw repeats.
  if (console_ && taken_over()) painter().record_raw(bytes, length);
  write_output(bytes, length);
}

void terminal_screen::end(screen_model& screen) {
  terminal_hand_back& view = terminal_signal_view();
  // The renderer's last frame puts the display back, with what only the
  // main flow knows (the shadow of the terminal, the pending wrap): nothing
  // is left for the display step.
  settle_undo(undo_slot::display);
  // The style as last answered: an answer that came late counts.
  if (taken_over()) painter().set_found_shape(view.display.found_shape);
  // A stream error's message on the terminal stays readable: no last frame
  // is drawn over it, and the cursor is left below it.
  if (taken_over() && stream_error_said() && is_the_terminal(STDERR_FILENO)) {
    screen.clear_changes();
    painter().forget_cursor();
  }
  painting_sink::end(screen);
}

void terminal_input::start(bool keyboard) {
  push_input_undo(bytes);
  terminal_enter_raw_mode(keyboard);
  install_terminal_signals();
}

void terminal_input::handle_signals() {
  if (terminal_interrupted()) break_program();
  if (take_terminal_signals()) redraw_console();
}

void terminal_keys::start() {
  terminal_.start(true);
  // Read after the start above, which saves the settings this character is taken from.
  erase_character_ = terminal_erase_character();
  typed_charset_ = input_charset_for_environment_locale();
}

bool terminal_keys::escape_timed_out() const {
  return sequence_since_ >= 0 && monotonic_ms() - sequence_since_ >= ESCAPE_TIMEOUT_MS;
}

int terminal_keys::wait_limit(int timeout_ms) const {
  if (sequence_since_ < 0) return timeout_ms;
  long long left = sequence_since_ + ESCAPE_TIMEOUT_MS - monotonic_ms();
  // At least 1, since 0 would only look and a negative limit would wait forever.
  if (left < 1) left = 1;
  if (timeout_ms >= 0 && timeout_ms < left) return timeout_ms;
  return static_cast<int>(left);
}

bool terminal_keys::decode_waiting(key_event& key) {
  terminal_.handle_signals();
  while (true) {
    const std::span<const unsigned char> pending = terminal_pending_input();
    if (pending.empty()) {
      if (!terminal_wait_input(0)) return false;
      continue;
    }
    const awaited_answers awaited = terminal_awaited_answers();
    const bool escape_alone =
        escape_came_alone_ && pending.size() > 1 && !joins_a_lone_escape(pending[1], awaited);
    const decoded_key decoded =
        escape_alone
            ? decode_key(pending.first(1), erase_character_, true, typed_charset_)
            : decode_key(pending, erase_character_, escape_timed_out(), typed_charset_, awaited);
    if (decoded.status == decode_status::incomplete) {
      if (pending.size() == 1 && pending[0] == 0x1B) escape_came_alone_ = true;
      if (terminal_wait_input(0)) continue;
      if (sequence_since_ < 0) sequence_since_ = monotonic_ms();
      return false;
    }
    terminal_consume_input(decoded.length);
    sequence_since_ = -1;
    escape_came_alone_ = false;
    if (decoded.status == decode_status::answer) terminal_took_answer(decoded.answer);
    if (decoded.status == decode_status::key) {
      key = decoded.event;
      return true;
    }
  }
}

bool terminal_keys::next_key(key_event& key, bool wait) {
  if (decode_waiting(key)) return true;
  if (!wait) return false;
  do {
    // The result is not needed: after a timeout or a signal too, decoding again ends a lone Esc or
    // answers the signal.
    terminal_wait_input(wait_limit(-1));
  } while (!decode_waiting(key));
  return true;
}

void terminal_keys::wait_for_input() {
  terminal_wait_input(wait_limit(-1));
}

void terminal_keys::discard_keys() {
  terminal_discard_input();
  // Both describe the head of the queue, which is now gone.
  sequence_since_ = -1;
  escape_came_alone_ = false;
}

int terminal_bytes::next_byte() {
  while (true) {
    unsigned char byte = 0;
    const input_read outcome = terminal_.bytes.next_byte(byte, true);
    if (outcome == input_read::byte) return byte;
    // A Ctrl-C wins over the input's end that came with it (it ended the
    // writer of a pipe too, say).
    if (outcome == input_read::end && !terminal_interrupted()) return -1;
    terminal_.handle_signals();
  }
}

}  // namespace lira
