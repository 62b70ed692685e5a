#include "console/line_editor.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

#include "console/block_copy.hpp"
#include "console/console.hpp"
#include "console/key_table.hpp"
#include "console/keyboard.hpp"
#include "console/runtime.hpp"
#include "lifecycle/errors.hpp"
#include "numbers/little_endian.hpp"

namespace lira {
namespace {

constexpr unsigned char BLANK = ' ';
// Redirected input's line feeds are passed over (a CR LF line end is one Enter).
constexpr int LINE_FEED = 0x0A;
constexpr unsigned char CARRIAGE_RETURN = 0x0D;

// The characters a line can hold are the ordinary ones (20h and above) and
// the control characters whose row enters them as they are; none of them is
// a byte that redirected output turns into something else (9 to 13), so the
// line is always a plain piece for it.
constexpr bool lines_are_plain() {
  for (const key_row& row : KEY_TABLE) {
    if (row.action == edit_action::enter_character && row.editing_code >= 9 &&
        row.editing_code <= 13)
      return false;
  }
  return true;
}
static_assert(lines_are_plain(), "a typed line holds no byte 9 to 13");

// How many of the first `count` bytes are 20h or above before the first one
// below it. Eight at a time: a byte below 20h borrows in `word - 20h`, and is
// the only kind that sets the high bit there with its own high bit clear; a
// borrow runs only upwards, from such a byte, so the lowest marked byte is
// the first one below 20h.
std::size_t characters_before_control(const unsigned char* bytes, std::size_t count) {
  constexpr std::uint64_t ONES = 0x0101010101010101u;
  constexpr std::uint64_t HIGH = ONES * 0x80;
  std::size_t at = 0;
  for (; at + 8 <= count; at += 8) {
    const auto word = load_little_endian<std::uint64_t>(bytes + at);
    const std::uint64_t controls = (word - ONES * 0x20) & ~word & HIGH;
    if (controls != 0) return at + static_cast<std::size_t>(std::countr_zero(controls) / 8);
  }
  while (at < count && bytes[at] >= 0x20) ++at;
  return at;
}

// Whether a control character typed after a run of characters enters the
// batch before it acts: every editing code does; a line feed of redirected
// input is passed over and a character entered as it is joins the batch.
bool enters_batch_first(unsigned char control) {
  return control != LINE_FEED &&
         key_row_of({control, KEY_CODE_ORDINARY}).action != edit_action::enter_character;
}

// Word moves know only these as letters and digits, whatever the code page.
bool is_word_character(unsigned char byte) {
  return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
         (byte >= 'a' && byte <= 'z');
}

class editor {
 public:
  explicit editor(line_editor_state& state)
      : s_(state),
        input_is_console_(input_is_console()),
        quiet_(!input_is_console_ && !output_is_console()) {}

  bool take_read_ahead_line() {
    if (!quiet_) return false;
    const std::span<const unsigned char> ahead = buffered_input_bytes();
    const std::size_t run = characters_before_control(ahead.data(), ahead.size());
    if (run == ahead.size() || ahead[run] != CARRIAGE_RETURN || run > LINE_MAX_LENGTH) return false;
    // What run would do: an empty line, the run entered at once at its end
    // (enter_run_at_once), the carriage return taken with it.
    start_line();
    if (run != 0) {
      copy_in_blocks(ahead.data(), run, s_.buffer.data());
      set_length(run);
      s_.cursor = run;
      s_.redraws = static_cast<int>((run - 1) / BATCH_MAX_LENGTH + 1);
    }
    consume_input_bytes(run + 1);
    return true;
  }

  void run() {
    start_line();
    if (!quiet_ && at_deferred_wrap()) {
      put_char_screen(BLANK);
      step_back();
    }
    for (;;) {
      if (!input_is_console_ && take_buffered_characters()) {
        // The carriage return after them, taken with them.
        s_.insert_mode = false;
        finish_line();
        return;
      }
      const key_event key = next_key();
      if (key.code == KEY_CODE_ORDINARY && key.character >= 0x20) {
        type_character(key.character);
        continue;
      }
      const key_row& row = key_row_of(key);
      if (row.action == edit_action::enter_character) {
        type_character(key.character);
        continue;
      }
      enter_batch();
      if (row.ends_insert) s_.insert_mode = false;
      if (row.action == edit_action::finish) {
        finish_line();
        return;
      }
      perform(row);
    }
  }

 private:
  key_event next_key() {
    if (!input_is_console_) {
      for (;;) {
        int byte = read_input_byte();
        if (byte < 0) raise_error(ERROR_INPUT_PAST_END);
        if (byte == LINE_FEED) continue;
        return {static_cast<std::uint8_t>(byte), KEY_CODE_ORDINARY};
      }
    }
    // Keys typed ahead are collected and entered together once the
    // keyboard runs dry.
    if (!peek_key()) enter_batch();
    set_cursor_shape(s_.insert_mode ? cursor_shape::block : cursor_shape::underline);
    present();
    key_event key = take_key();
    set_cursor_shape(cursor_shape::hidden);
    return key;
  }

  // Redirected input: the run of printable bytes already read ahead goes to
  // the batch at once, as byte-by-byte typing would put it there. Gives true
  // when it took the carriage return that ends the line as well.
  bool take_buffered_characters() {
    const std::span<const unsigned char> ahead = buffered_input_bytes();
    const std::size_t run = characters_before_control(ahead.data(), ahead.size());
    if (run < ahead.size() && enter_run_at_once(ahead.data(), run, ahead[run])) {
      const bool ends_line = ahead[run] == CARRIAGE_RETURN;
      consume_input_bytes(ends_line ? run + 1 : run);
      return ends_line;
    }
    for (std::size_t taken = 0; taken < run;) {
      if (s_.batch_length == BATCH_MAX_LENGTH) enter_batch();
      const std::size_t count = std::min(run - taken, BATCH_MAX_LENGTH - s_.batch_length);
      std::memcpy(s_.batch.data() + s_.batch_length, ahead.data() + taken, count);
      s_.batch_length += count;
      taken += count;
    }
    consume_input_bytes(run);
    return false;
  }

  // A run of characters that the control character after it enters anyway,
  // on a line that has room for all of them, with nothing drawn: the batches
  // of 16 would each fit and be entered in turn, which leaves the line as
  // entering the whole run at once does. So it is entered at once, the
  // redraws counted as the batches would count them. Gives false, having
  // done nothing, when the run does not qualify.
  bool enter_run_at_once(const unsigned char* characters, std::size_t count,
                         unsigned char control) {
    if (!quiet_ || s_.batch_length != 0 || !enters_batch_first(control)) return false;
    if (count == 0) return true;
    const std::size_t new_length =
        s_.insert_mode ? s_.length + count : std::max(s_.length, s_.cursor + count);
    if (new_length > LINE_MAX_LENGTH) return false;
    if (s_.insert_mode || s_.cursor != s_.length) {
      s_.redraws += static_cast<int>((count - 1) / BATCH_MAX_LENGTH);
      enter_characters(characters, count);
      return true;
    }
    // Typed at the end of the line (the usual amount): appended.
    copy_in_blocks(characters, count, s_.buffer.data() + s_.length);
    set_length(new_length);
    s_.cursor = new_length;
    s_.redraws += static_cast<int>((count - 1) / BATCH_MAX_LENGTH + 1);
    return true;
  }

  // An empty line in overwrite mode. Only the zero byte after the text is
  // ever read of the buffer, so the rest is left as it was.
  void start_line() {
    s_.buffer[0] = 0;
    s_.length = 0;
    s_.cursor = 0;
    s_.insert_mode = false;
    s_.batch_length = 0;
    s_.redraws = 0;
    s_.beeps = 0;
  }

  void type_character(unsigned char character) {
    if (s_.batch_length == BATCH_MAX_LENGTH) enter_batch();
    s_.batch[s_.batch_length++] = character;
  }

  void enter_batch() {
    if (s_.batch_length == 0) return;
    std::size_t count = s_.batch_length;
    s_.batch_length = 0;
    enter_characters(s_.batch.data(), count);
  }

  // Enters the characters at the cursor by the insert or overwrite rule; a
  // run that would take the line past its limit is refused whole.
  void enter_characters(const unsigned char* characters, std::size_t count) {
    std::size_t old_cursor = s_.cursor;
    std::size_t old_length = s_.length;
    std::size_t new_length =
        s_.insert_mode ? s_.length + count : std::max(s_.length, s_.cursor + count);
    if (new_length > LINE_MAX_LENGTH) {
      refuse();
      return;
    }
    unsigned char* at = s_.buffer.data() + s_.cursor;
    if (s_.insert_mode) std::memmove(at + count, at, s_.length - s_.cursor);
    std::memcpy(at, characters, count);
    set_length(new_length);
    s_.cursor += count;
    redraw(old_cursor, old_cursor, old_length);
  }

  void perform(const key_row& row) {
    if (row.beeps) refuse();
    switch (row.action) {
      case edit_action::word_left:
        move_to(word_left_position());
        return;
      case edit_action::break_run:
        move_to(s_.length);
        present();
        break_program();
      case edit_action::erase_to_end:
        erase(s_.cursor, s_.length);
        return;
      case edit_action::word_right:
        move_to(word_right_position());
        return;
      case edit_action::home:
        move_to(0);
        return;
      case edit_action::end:
        move_to(s_.length);
        return;
      case edit_action::erase_line:
        erase(0, s_.length);
        return;
      case edit_action::right:
        if (s_.cursor == s_.length) {
          type_character(BLANK);
        } else {
          move_to(s_.cursor + 1);
        }
        return;
      case edit_action::left:
        if (s_.cursor > 0) move_to(s_.cursor - 1);
        return;
      case edit_action::backspace:
        if (s_.cursor > 0) {
          erase(s_.cursor - 1, s_.cursor);
        } else if (s_.length > 0) {
          erase(0, 1);
        }
        return;
      case edit_action::tab: {
        std::array<unsigned char, TAB_WIDTH> blanks;
        blanks.fill(BLANK);
        enter_characters(blanks.data(), blanks.size() - s_.cursor % blanks.size());
        return;
      }
      case edit_action::toggle_insert:
        s_.insert_mode = !s_.insert_mode;
        return;
      case edit_action::toggle_key_row:
        if (!quiet_) toggle_key_row();
        return;
      case edit_action::delete_under:
        if (s_.cursor < s_.length) erase(s_.cursor, s_.cursor + 1);
        return;
      case edit_action::enter_character:
      case edit_action::finish:
      case edit_action::nothing:
        return;
    }
  }

  // Enter: the screen cursor goes to the end of the line. A redirected
  // standard output receives the line now, since the echo went to the screen
  // only; the print position is then put back where the line ended.
  void finish_line() {
    if (!quiet_) move_to(s_.length);
    screen_position ended = cursor_position();
    if (!output_is_console()) {
      if (input_is_console_) {
        for (std::size_t i = 0; i < s_.length; ++i) {
          put_char(s_.buffer[i]);
          put_char_screen(s_.buffer[i]);
        }
      } else {
        const print_piece line{s_.buffer.data(), s_.length, true};
        put_pieces({&line, 1});
      }
    }
    if (!quiet_) set_cursor_position(ended);
  }

  std::size_t word_left_position() const {
    std::size_t position = s_.cursor;
    while (position > 0 && !is_word_character(s_.buffer[position - 1])) --position;
    while (position > 0 && is_word_character(s_.buffer[position - 1])) --position;
    return position;
  }

  std::size_t word_right_position() const {
    std::size_t position = s_.cursor;
    while (position < s_.length && is_word_character(s_.buffer[position])) ++position;
    while (position < s_.length && !is_word_character(s_.buffer[position])) ++position;
    return position;
  }

  // Removes the bytes from..to; the cursor goes to `from`.
  void erase(std::size_t from, std::size_t to) {
    std::size_t old_cursor = s_.cursor;
    std::size_t old_length = s_.length;
    unsigned char* at = s_.buffer.data();
    std::memmove(at + from, at + to, s_.length - to);
    set_length(s_.length - (to - from));
    s_.cursor = from;
    redraw(from, old_cursor, old_length);
  }

  // A move by one cell steps the screen cursor; a longer one redraws.
  void move_to(std::size_t position) {
    std::size_t old_cursor = s_.cursor;
    if (position == old_cursor) return;
    s_.cursor = position;
    if (quiet_) return;
    if (position + 1 == old_cursor) {
      step_back();
    } else if (position == old_cursor + 1 && old_cursor < s_.length) {
      // (the second test always holds; it lets GCC -O3 see the index in range)
      put_char_screen(s_.buffer[old_cursor]);
      show_past_deferred_wrap();
    } else {
      redraw(std::min(position, old_cursor), old_cursor, s_.length);
    }
  }

  // Writes the line from its first changed position p on, blanks out what
  // the old line had beyond the new end, and leaves the screen cursor on the
  // buffer cursor. Only relative moves are used, so a line that scrolled the
  // viewport while it grew is still drawn over itself.
  void redraw(std::size_t p, std::size_t old_cursor, std::size_t old_length) {
    ++s_.redraws;
    if (quiet_) return;
    for (std::size_t i = old_cursor; i > p; --i) step_back();
    for (std::size_t i = p; i < s_.length; ++i) put_char_screen(s_.buffer[i]);
    std::size_t blanks = old_length > s_.length ? old_length - s_.length : 0;
    for (std::size_t i = 0; i < blanks; ++i) put_char_screen(BLANK);
    for (std::size_t i = 0; i < blanks; ++i) step_back();
    std::size_t back = s_.length - s_.cursor;
    for (std::size_t i = 0; i < back; ++i) step_back();
    if (back == 0) show_past_deferred_wrap();
  }

  // A cursor in the deferred wrap would show on the last column; writing the
  // cell under it and stepping back shows it where the next byte will go.
  void show_past_deferred_wrap() {
    if (!at_deferred_wrap()) return;
    put_char_screen(s_.cursor < s_.length ? s_.buffer[s_.cursor] : BLANK);
    step_back();
  }

  bool at_deferred_wrap() const { return cursor_position().column > screen_width(); }

  // The editor's own step back: from column 1 to the last column of the row
  // above (never above the first row).
  static void step_back() {
    screen_position position = cursor_position();
    if (position.column > 1) {
      --position.column;
    } else if (position.row > 1) {
      --position.row;
      position.column = screen_width();
    }
    set_cursor_position(position);
  }

  void refuse() {
    ++s_.beeps;
    if (!quiet_) beep();
  }

  void set_length(std::size_t length) {
    s_.length = length;
    s_.buffer[length] = 0;
  }

  line_editor_state& s_;
  bool input_is_console_;
  bool quiet_;  // both standard streams redirected: the editor draws nothing
};

}  // namespace

void edit_line() {
  editor(core().editor).run();
}

bool take_read_ahead_line() {
  return editor(core().editor).take_read_ahead_line();
}

const line_editor_state& line_editor() {
  return core().editor;
}

}  // namespace lira
