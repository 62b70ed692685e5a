#include "console/line_editor.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>

#include "console/console.hpp"
#include "console/keyboard.hpp"
#include "console/runtime.hpp"
#include "lifecycle/errors.hpp"

namespace lira {
namespace {

// Editing codes: key codes of special keys, and control characters typed.
namespace code {
inline constexpr std::uint8_t WORD_LEFT = 0x02;
inline constexpr std::uint8_t BREAK = KEY_CODE_BREAK;  // also Ctrl-C typed
inline constexpr std::uint8_t ERASE_TO_END = 0x05;
inline constexpr std::uint8_t WORD_RIGHT = 0x06;
inline constexpr std::uint8_t BACKSPACE = 0x08;
inline constexpr std::uint8_t TAB = 0x09;
inline constexpr std::uint8_t LINE_FEED = 0x0A;
inline constexpr std::uint8_t HOME = 0x0B;
inline constexpr std::uint8_t ENTER = 0x0D;
inline constexpr std::uint8_t END = 0x0E;
inline constexpr std::uint8_t NUL_TYPED = 0x10;
inline constexpr std::uint8_t TOGGLE_INSERT = 0x12;
inline constexpr std::uint8_t TOGGLE_KEY_ROW = 0x14;
inline constexpr std::uint8_t ERASE_LINE = 0x15;
inline constexpr std::uint8_t ESCAPE = 0x1B;
inline constexpr std::uint8_t RIGHT = 0x1C;
inline constexpr std::uint8_t LEFT = 0x1D;
inline constexpr std::uint8_t DELETE = 0x7F;
inline constexpr std::uint8_t FIRST_FUNCTION_KEY = 0x20;  // F1
inline constexpr std::uint8_t LAST_FUNCTION_KEY = 0x2B;   // F12
}  // namespace code

constexpr unsigned char BLANK = ' ';

struct classified_key {
  bool ordinary = false;
  std::uint8_t value = 0;  // the character, or the editing code
};

// Control characters that are entered into the line as they are.
bool is_ordinary_control(std::uint8_t character) {
  switch (character) {
    case 0x01:
    case 0x04:
    case 0x0F:
    case 0x10:
    case 0x11:
    case 0x13:
    case 0x16:
    case 0x17:
    case 0x18:
    case 0x19:
    case 0x1A:
      return true;
    default:
      return false;
  }
}

classified_key classify(key_event key) {
  if (key.code != KEY_CODE_ORDINARY) return {false, key.code};
  std::uint8_t character = key.character;
  if (character >= 0x20) return {true, character};
  if (character == 0x00) return {false, code::NUL_TYPED};
  if (character == code::ESCAPE) return {false, code::ERASE_LINE};
  if (is_ordinary_control(character)) return {true, character};
  return {false, character};
}

// The editing codes after which the line continues in overwrite mode.
bool switches_insert_off(std::uint8_t editing_code) {
  switch (editing_code) {
    case code::WORD_LEFT:
    case code::BREAK:
    case code::ERASE_TO_END:
    case code::WORD_RIGHT:
    case code::LINE_FEED:
    case code::HOME:
    case code::ENTER:
    case code::END:
    case code::ERASE_LINE:
    case code::RIGHT:
    case code::LEFT:
      return true;
    default:
      return false;
  }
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

  void run() {
    start_line();
    if (!quiet_ && at_deferred_wrap()) {
      put_char_screen(BLANK);
      step_back();
    }
    for (;;) {
      if (!input_is_console_) take_buffered_characters();
      classified_key key = classify(next_key());
      if (key.ordinary) {
        type_character(key.value);
        continue;
      }
      enter_batch();
      if (switches_insert_off(key.value)) s_.insert_mode = false;
      if (key.value == code::ENTER) {
        finish_line();
        return;
      }
      perform(key.value);
    }
  }

 private:
  key_event next_key() {
    if (!input_is_console_) {
      for (;;) {
        int byte = read_input_byte();
        if (byte < 0) raise_error(ERROR_INPUT_PAST_END);
        if (byte == code::LINE_FEED) continue;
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
  // the batch at once, as byte-by-byte typing would put it there.
  void take_buffered_characters() {
    const std::span<const unsigned char> ahead = buffered_input_bytes();
    std::size_t run = 0;
    while (run < ahead.size() && ahead[run] >= 0x20) ++run;
    for (std::size_t taken = 0; taken < run;) {
      if (s_.batch_length == BATCH_MAX_LENGTH) enter_batch();
      const std::size_t count = std::min(run - taken, BATCH_MAX_LENGTH - s_.batch_length);
      std::memcpy(s_.batch.data() + s_.batch_length, ahead.data() + taken, count);
      s_.batch_length += count;
      taken += count;
    }
    consume_input_bytes(run);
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

  void perform(std::uint8_t editing_code) {
    switch (editing_code) {
      case code::WORD_LEFT:
        move_to(word_left_position());
        return;
      case code::BREAK:
        move_to(s_.length);
        present();
        break_program();
      case code::ERASE_TO_END:
        erase(s_.cursor, s_.length);
        return;
      case code::WORD_RIGHT:
        move_to(word_right_position());
        return;
      case code::LINE_FEED:
        return;
      case code::HOME:
        move_to(0);
        return;
      case code::END:
        move_to(s_.length);
        return;
      case code::ERASE_LINE:
        erase(0, s_.length);
        return;
      case code::RIGHT:
        if (s_.cursor == s_.length) {
          type_character(BLANK);
        } else {
          move_to(s_.cursor + 1);
        }
        return;
      case code::LEFT:
        if (s_.cursor > 0) move_to(s_.cursor - 1);
        return;
      case code::BACKSPACE:
        if (s_.cursor > 0) {
          erase(s_.cursor - 1, s_.cursor);
        } else if (s_.length > 0) {
          erase(0, 1);
        }
        return;
      case code::TAB: {
        std::array<unsigned char, TAB_WIDTH> blanks;
        blanks.fill(BLANK);
        enter_characters(blanks.data(), blanks.size() - s_.cursor % blanks.size());
        return;
      }
      case code::TOGGLE_INSERT:
        s_.insert_mode = !s_.insert_mode;
        return;
      case code::TOGGLE_KEY_ROW:
        if (!quiet_) toggle_key_row();
        return;
      case code::DELETE:
        if (s_.cursor < s_.length) erase(s_.cursor, s_.cursor + 1);
        return;
      default:
        // F1 to F12 have no meaning here; every other key is refused.
        if (editing_code < code::FIRST_FUNCTION_KEY || editing_code > code::LAST_FUNCTION_KEY) {
          refuse();
        }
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
        put_chars(s_.buffer.data(), s_.length);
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

const line_editor_state& line_editor() {
  return core().editor;
}

}  // namespace lira
