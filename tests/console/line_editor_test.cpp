// The line editor on the in-memory screen, fed by scripted key events. Every
// script is typed ahead as a whole, so typed characters are entered in
// batches; a script without Enter ends when the keyboard runs dry, and the
// state is read at that point.
#include "console/line_editor.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "console/key_table.hpp"
#include "console/keyboard.hpp"
#include "console/memory/memory_front_end.hpp"
#include "support/memory_exit.hpp"

namespace lira_test {
namespace {

using lira::key_event;
using lira::screen_position;
namespace scan = lira::scan;

// Keys are written as a list of pieces: text typed as ordinary characters,
// or one special key.
struct keys {
  // Events stay in the order the calls are chained. Each builder method appends to this vector and
  // returns the same object, and a test may also push a ready-made event straight onto it.
  std::vector<key_event> events;
  // The cast to an unsigned byte keeps letters above 7Fh, such as 98h, in the range 128 to 255
  // where char is signed. Code 0 marks an ordinary character. A plain literal passed here stops at
  // its first zero byte, so 00h has to be entered through control.
  keys& type(std::string_view text) {
    for (char c : text) events.push_back({static_cast<std::uint8_t>(c), 0});
    return *this;
  }
  // The scan code goes through special_key, so the event has the form that the key table's tests
  // build for the same key.
  keys& key(std::uint8_t scan_code) {
    events.push_back(lira::special_key(scan_code));
    return *this;
  }
  // Makes the same event as type does for one byte, but takes it as a number. That suits codes
  // that are hard to read in a literal, and it is how a script enters 00h.
  keys& control(std::uint8_t character) {
    events.push_back({character, 0});
    return *this;
  }
  // The count must not be negative: the cast would turn it into a huge length. Control bytes can
  // be repeated too, as in twenty backspaces with repeat('\x08', 20).
  keys& repeat(char c, int count) { return type(std::string(static_cast<std::size_t>(count), c)); }
};

// type returns a reference to the temporary, but the return value is copied from it before the
// temporary dies, so the caller gets an object of its own.
keys typed(std::string_view text) {
  return keys{}.type(text);
}

// Buffer position k is drawn at column 25 + k while it fits on the row. On an 80-column screen
// this leaves 80 - 24 = 56 cells on row 1, the number the wrapping tests count with.
constexpr screen_position PROMPT_END{1, 25};

// Runs the editor with the cursor at `anchor` until the script ends or Enter.
const lira::line_editor_state& edit(const keys& script, screen_position anchor = PROMPT_END,
                                    int width = 80, int height = 25) {
  // Each call starts a new in-memory console, so neither the text nor the key row of an earlier
  // run carries over. The console comes first because the cursor is then placed on its screen, and
  // the editor takes that place as the start of the line.
  lira::console_start_in_memory({width, height, true});
  lira::set_cursor_position(anchor);
  lira::keyboard_start_scripted(script.events);
  // Or the script runs out while the editor waits for a key.
  lira::run_until_keys_run_out([] { lira::edit_line(); });
  // This is a reference to the editor's state, not a copy. Read what is needed from it before the
  // next run, which may change what it shows.
  return lira::line_editor();
}

// The text is cut by the stored length and not at the first zero byte, so a wrong length shows up
// in a comparison even if the terminator is in the right place.
std::string text_of(const lira::line_editor_state& state) {
  return {reinterpret_cast<const char*>(state.buffer.data()), state.length};
}

// The cell k places after the anchor, counting on across the right margin.
screen_position cell_after(screen_position anchor, std::size_t k, int width) {
  // Rows and columns count from 1, so the column is made zero-based before dividing. From {1, 25}
  // at width 80, k = 70 gives offset 94, which is row 2, column 15; k = 56 gives offset 80, which
  // is row 2, column 1.
  int offset = anchor.column - 1 + static_cast<int>(k);
  return {anchor.row + offset / width, offset % width + 1};
}

// The screen shows the buffer from the anchor on, a blank after it, and the
// screen cursor stands on the buffer cursor's cell.
void expect_screen_shows_line(const lira::line_editor_state& state, screen_position anchor) {
  // The anchor must be where the line starts now. If the viewport has scrolled during the run, the
  // caller passes the moved row and not the one the editing began on.
  const lira::screen_model& screen = lira::console_screen();
  // The loop includes k == length to check the blank after the text. That catches one character
  // left behind by a shortened line; tests that remove more compare whole rows as well.
  for (std::size_t k = 0; k <= state.length; ++k) {
    screen_position at = cell_after(anchor, k, screen.width());
    // The last row is left out of the comparison: with 25 rows, only rows 1 to 24 are checked. Row
    // 25 is where the key row appears when it is switched on.
    if (at.row >= screen.height()) break;
    unsigned char expected = k < state.length ? state.buffer[k] : ' ';
    EXPECT_EQ(screen.at(at.row, at.column).byte, expected) << "buffer position " << k;
  }
  EXPECT_EQ(screen.cursor(), cell_after(anchor, state.cursor, screen.width()));
  // The terminator sits at index length, so a full line of 255 bytes needs a buffer of at least
  // 256.
  EXPECT_EQ(state.buffer[state.length], 0) << "the line is followed by a zero byte";
}

// The expected state is the one after the whole script. Beeps default to 0, so a case that names
// no count also asserts that nothing was refused.
struct editing_case {
  const char* name;
  keys script;
  std::string buffer;
  std::size_t cursor;
  bool insert_mode;
  int beeps = 0;
};

// Built once, on the first call, and then shared by reference. Some literals are split, as in
// "\xA7" "cd", because a hex escape takes in every hex digit that follows it, and c and d are hex
// digits.
const std::vector<editing_case>& editing_cases() {
  // Tab goes to the next multiple of 8, counted from the start of the line and not from the
  // screen's left edge. At position 1 that is 7 blanks: overwriting turns "123456789AB" into "1",
  // 7 blanks and "9AB", while inserting turns "1234" into "1", 7 blanks and "234". The cursor ends
  // at 8 both times.
  static const std::vector<editing_case> cases = {
      {"overwrite after Home", typed("123").key(scan::HOME).type("9"), "923", 1, false},
      {"insert after Home", typed("123").key(scan::HOME).key(scan::INS).type("9"), "9123", 1, true},
      {"Right at the end adds a blank", typed("12").key(scan::RIGHT), "12 ", 3, false},
      {"Right inside moves", typed("123").key(scan::HOME).key(scan::RIGHT), "123", 1, false},
      {"Ctrl-\\ is Right", typed("12").control(0x1C), "12 ", 3, false},
      {"Backspace at 0 deletes under the cursor", typed("12").key(scan::HOME).control(0x08), "2", 0,
       false},
      {"Backspace at the end", typed("12").control(0x08), "1", 1, false},
      {"Backspace on an empty line", keys{}.control(0x08), "", 0, false},
      {"Backspace keeps insert mode", typed("12").key(scan::INS).control(0x08), "1", 1, true},
      {"Esc erases the line", typed("123").control(0x1B), "", 0, false},
      {"Ctrl-U erases the line", typed("123").key(scan::LEFT).control(0x15), "", 0, false},
      {"Esc switches insert off", typed("1").key(scan::INS).control(0x1B).type("ab"), "ab", 2,
       false},
      {"Ctrl-E after Home", typed("123").key(scan::HOME).control(0x05), "", 0, false},
      {"Ctrl-End in the middle", typed("1234").key(scan::LEFT).key(scan::LEFT).key(scan::CTRL_END),
       "12", 2, false},
      {"Tab at 3 enters 5 blanks", typed("123").control(0x09), "123     ", 8, false},
      {"Tab at 8 enters 8 blanks", typed("12345678").control(0x09), "12345678        ", 16, false},
      {"Tab at 0", keys{}.control(0x09).type("x"), "        x", 9, false},
      {"Tab overwrites", typed("123456789AB").key(scan::HOME).key(scan::RIGHT).control(0x09),
       "1       9AB", 8, false},
      {"Tab inserts and keeps insert mode",
       typed("1234").key(scan::HOME).key(scan::RIGHT).key(scan::INS).control(0x09), "1       234",
       8, true},
      {"Home then End", typed("abc").key(scan::HOME).key(scan::END), "abc", 3, false},
      {"Ctrl-K and Ctrl-N", typed("abc").control(0x0B).type("x").control(0x0E).type("y"), "xbcy", 4,
       false},
      {"Left, and Left at 0", typed("ab").key(scan::LEFT).key(scan::LEFT).key(scan::LEFT), "ab", 0,
       false},
      {"Ctrl-] is Left", typed("ab").control(0x1D).type("x"), "ax", 2, false},
      {"Del under the cursor", typed("123").key(scan::HOME).key(scan::DEL), "23", 0, false},
      {"Del at the end does nothing", typed("123").key(scan::DEL), "123", 3, false},
      {"Del keeps insert mode", typed("123").key(scan::HOME).key(scan::INS).key(scan::DEL), "23", 0,
       true},
      {"Ins twice", typed("12").key(scan::HOME).key(scan::INS).key(scan::INS).type("9"), "92", 1,
       false},
      {"Ctrl-R toggles insert", typed("12").key(scan::HOME).control(0x12).type("9"), "912", 1,
       true},
      {"Ctrl-J does nothing but ends insert mode",
       typed("12").key(scan::HOME).key(scan::INS).control(0x0A).type("9"), "92", 1, false},
      {"Home ends insert mode", typed("12").key(scan::INS).key(scan::HOME).type("9"), "92", 1,
       false},
      {"word left over blanks then the word", typed("ab  cd  ").key(scan::CTRL_LEFT), "ab  cd  ", 4,
       false},
      {"word left twice", typed("ab  cd").key(scan::CTRL_LEFT).control(0x02), "ab  cd", 0, false},
      {"word left stops at a non-ASCII letter",
       typed("ab\xA7"
             "cd")
           .key(scan::CTRL_LEFT),
       "ab\xA7"
       "cd",
       3, false},
      {"word left stops at punctuation", typed("1.5e3").key(scan::CTRL_LEFT), "1.5e3", 2, false},
      {"word right to the next word", typed("ab, cd").key(scan::HOME).key(scan::CTRL_RIGHT),
       "ab, cd", 4, false},
      {"word right to the end", typed("ab, cd").key(scan::HOME).control(0x06).control(0x06),
       "ab, cd", 6, false},
      {"word right from inside a word",
       typed("abc d").key(scan::HOME).key(scan::RIGHT).control(0x06), "abc d", 4, false},
      {"word moves end insert mode", typed("ab cd").key(scan::INS).key(scan::CTRL_LEFT).type("X"),
       "ab Xd", 4, false},
      {"control characters entered as they are",
       keys{}
           .control(0x01)
           .control(0x04)
           .control(0x0F)
           .control(0x10)
           .control(0x11)
           .control(0x13)
           .control(0x16)
           .control(0x17)
           .control(0x18)
           .control(0x19)
           .control(0x1A),
       "\x01\x04\x0F\x10\x11\x13\x16\x17\x18\x19\x1A", 11, false},
      {"7Fh typed is a character", keys{}.control(0x7F).type("1"),
       "\x7F"
       "1",
       2, false},
      {"code page 857 letters", typed("\x98\x9E\xA6\x80"), "\x98\x9E\xA6\x80", 4, false},
      {"typed 00h beeps", typed("1").control(0x00), "1", 1, false, 1},
      {"Ctrl-G, Ctrl-L, Ctrl-^, Ctrl-_ beep",
       typed("1").control(0x07).control(0x0C).control(0x1E).control(0x1F), "1", 1, false, 4},
      {"Up, Down, Ctrl-Home, Ctrl-PgDn, PgUp beep",
       typed("1")
           .key(scan::UP)
           .key(scan::DOWN)
           .key(scan::CTRL_HOME)
           .key(scan::CTRL_PGDN)
           .key(scan::PGUP),
       "1", 1, false, 5},
      {"F1 to F12 are silent",
       typed("1")
           .key(59)
           .key(60)
           .key(61)
           .key(62)
           .key(63)
           .key(64)
           .key(65)
           .key(66)
           .key(67)
           .key(68)
           .key(scan::F11)
           .key(scan::F12)
           .type("2"),
       "12", 2, false, 0},
      {"a beep changes nothing", typed("12").key(scan::INS).key(scan::UP).type("3"), "123", 3, true,
       1},
  };
  return cases;
}

// The state and the screen are checked together, so a key that edits the buffer correctly but
// leaves an old character or the cursor in the wrong cell still fails. The trace names the case in
// the message.
TEST(line_editor, editing_keys_give_buffer_cursor_mode_and_screen) {
  for (const editing_case& c : editing_cases()) {
    SCOPED_TRACE(c.name);
    const lira::line_editor_state& state = edit(c.script);
    EXPECT_EQ(text_of(state), c.buffer);
    EXPECT_EQ(state.cursor, c.cursor);
    EXPECT_EQ(state.insert_mode, c.insert_mode);
    EXPECT_EQ(state.beeps, c.beeps);
    expect_screen_shows_line(state, PROMPT_END);
  }
}

// What each action leaves of "1234" with the cursor at 2, in overwrite mode.
struct action_effect {
  std::string buffer;
  std::size_t cursor;
};

// The cursor stands on the '3'. Backspace removes the '2' before it and gives "134" at 1; deleting
// under the cursor removes the '3' and gives "124" at 2. Tab writes 6 blanks over positions 2 to
// 7, so the line grows to 8.
action_effect effect_on_1234_at_2(const lira::key_row& row) {
  using enum lira::edit_action;
  switch (row.action) {
    case word_left:
    case home:
      return {"1234", 0};
    case word_right:
    case end:
      return {"1234", 4};
    case left:
      return {"1234", 1};
    case right:
      return {"1234", 3};
    case backspace:
      return {"134", 1};
    case delete_under:
      return {"124", 2};
    case erase_to_end:
      return {"12", 2};
    case erase_line:
      return {"", 0};
    case tab:
      return {"12      ", 8};
    case enter_character:
      // In overwrite mode the row's own character replaces the '3', and the length stays 4.
      return {std::string("12") + static_cast<char>(row.editing_code) + "4", 3};
    // Covers the actions that leave text and cursor alone, such as the two toggles. A new action
    // that changes the line needs a case of its own above, or the test will expect "1234"
    // unchanged.
    default:
      return {"1234", 2};
  }
}

// Each way a row's key comes: typed, and as its special key.
std::vector<key_event> ways_of(const lira::key_row& row) {
  // The result can hold two events, for a key that comes both as a typed character and as a
  // special key. A row with neither gives an empty list, and the test's inner loop then checks
  // nothing for it.
  std::vector<key_event> ways;
  // kinds is a set of bits, so it is masked and not compared: a row may have other bits set beside
  // TYPED.
  if ((row.kinds & lira::TYPED) != 0) ways.push_back({row.editing_code, 0});
  if (row.scan_code != scan::NONE) ways.push_back(lira::special_key(row.scan_code));
  return ways;
}

// The key table's rows, each key as the editor takes it: its action, its
// beep, and the mode the line goes on in. Enter and the break end the line
// (tested below).
TEST(line_editor, every_key_table_row_does_what_it_says) {
  for (const lira::key_row& row : lira::KEY_TABLE) {
    // These two are left out because the checks below look at a line still being edited: finish
    // returns from the editor, and the break ends the whole process.
    if (row.action == lira::edit_action::finish || row.action == lira::edit_action::break_run) {
      continue;
    }
    SCOPED_TRACE(row.name);
    const action_effect expected = effect_on_1234_at_2(row);
    for (const key_event way : ways_of(row)) {
      // Home and two Rights bring the cursor to 2 without changing the text, which is the starting
      // point effect_on_1234_at_2 assumes.
      keys overwrite = typed("1234").key(scan::HOME).key(scan::RIGHT).key(scan::RIGHT);
      overwrite.events.push_back(way);
      const lira::line_editor_state& state = edit(overwrite);
      EXPECT_EQ(text_of(state), expected.buffer);
      EXPECT_EQ(state.cursor, expected.cursor);
      EXPECT_EQ(state.beeps, row.beeps ? 1 : 0);
      // The run starts in overwrite mode, so insert mode can be on afterwards only if the key
      // itself was the toggle.
      EXPECT_EQ(state.insert_mode, row.action == lira::edit_action::toggle_insert);
      EXPECT_EQ(lira::console_screen().key_row_on(),
                row.action == lira::edit_action::toggle_key_row);
      expect_screen_shows_line(state, PROMPT_END);

      // A second run starts in insert mode, to see whether the key ends it. Only the mode is
      // compared here; the text was checked in the overwrite run.
      keys insert = typed("12").key(scan::INS);
      insert.events.push_back(way);
      // The toggle needs its own condition: pressed in insert mode it switches the mode off,
      // whatever the row's ends_insert says.
      const bool stays_inserting =
          !row.ends_insert && row.action != lira::edit_action::toggle_insert;
      EXPECT_EQ(edit(insert).insert_mode, stays_inserting);
    }
  }
}

// A special key that no row names is refused and changes nothing.
TEST(line_editor, a_key_without_a_row_is_refused) {
  const lira::line_editor_state& state = edit(typed("12").key(scan::INS).key(scan::PGUP));
  // Ties the chosen key to the refused row: PgUp must arrive with that row's code. If PgUp were
  // given an action of its own, this line would show that the test needs another key.
  EXPECT_EQ(lira::special_key(scan::PGUP).code, lira::REFUSED_KEY.editing_code);
  EXPECT_EQ(text_of(state), "12");
  EXPECT_EQ(state.beeps, 1);
  EXPECT_TRUE(state.insert_mode);
}

// While it waits for a key the editor shows the cursor at the print position:
// an underline in overwrite mode, a block in insert mode; the line's end
// hides it again.
TEST(line_editor, the_cursor_shows_the_mode_while_waiting) {
  // The script has no Enter, so the run stops while the editor waits for a third key. The display
  // record therefore holds the shape shown during that wait.
  edit(typed("12"));
  EXPECT_EQ(lira::memory_display_record().shape, lira::cursor_shape::underline);
  edit(typed("12").key(scan::INS));
  EXPECT_EQ(lira::memory_display_record().shape, lira::cursor_shape::block);
  edit(typed("12").key(scan::INS).control(0x0D));
  // After Enter the editor is no longer waiting, so the test presents the screen itself before it
  // reads the record.
  lira::present();
  EXPECT_EQ(lira::memory_display_record().shape, lira::cursor_shape::hidden);
  EXPECT_FALSE(lira::memory_display_record().cursor_placed);
}

TEST(line_editor, enter_ends_the_line_with_the_cursor_at_its_end) {
  // The 9 is inserted at 0, which leaves the cursor at 1, in the middle of the line. Enter must
  // still move the screen cursor past the last character: 25 + 4 = column 29.
  const lira::line_editor_state& state =
      edit(typed("123").key(scan::HOME).key(scan::INS).type("9").control(0x0D));
  EXPECT_EQ(text_of(state), "9123");
  EXPECT_FALSE(state.insert_mode);
  EXPECT_EQ(lira::console_screen().cursor(), (screen_position{1, 29}));
  EXPECT_EQ(lira::console_screen().row_text(1).substr(24, 5), "9123 ");
}

TEST(line_editor, ctrl_t_toggles_the_key_row) {
  edit(typed("1").control(0x14));
  // The later run toggles twice and ends with the key row off, which also shows that the row
  // switched on here does not survive a new console.
  EXPECT_TRUE(lira::console_screen().key_row_on());
  EXPECT_EQ(lira::console_screen().row_text(25).substr(0, 20), "1       2       3   ");
  const lira::line_editor_state& state =
      edit(typed("1").key(scan::INS).control(0x14).control(0x14));
  EXPECT_FALSE(lira::console_screen().key_row_on());
  EXPECT_TRUE(state.insert_mode) << "Ctrl-T leaves insert mode alone";
  // One character after the prompt puts the cursor at column 26. Drawing and removing the key row
  // on row 25 must leave it there.
  EXPECT_EQ(lira::console_screen().cursor(), (screen_position{1, 26}));
}

// The longest line is 255 bytes; a batch that would pass it is refused whole.
TEST(line_editor, full_line_refuses_more_in_both_modes) {
  struct limit_case {
    const char* name;
    keys script;
    std::string buffer;
    std::size_t cursor;
    int beeps;
  };
  const std::string full(255, 'a');
  const std::string b_then_full = "b" + std::string(254, 'a');
  // An editing key between the a's and the b's enters the pending batch, so the b's start a new
  // one. Without it, 250 a's would make 15 batches of 16 plus 10, and the next 6 b's would join
  // those 10: that batch would reach 256 and be refused along with its a's.
  const std::vector<limit_case> cases = {
      {"255 typed", keys{}.repeat('a', 255), full, 255, 0},
      {"a 256th typed at the end", keys{}.repeat('a', 255).key(scan::LEFT).key(scan::END).type("b"),
       full, 255, 1},
      {"overwrite in the middle still replaces", keys{}.repeat('a', 255).key(scan::HOME).type("b"),
       b_then_full, 1, 0},
      {"insert in the middle is refused",
       keys{}.repeat('a', 255).key(scan::HOME).key(scan::INS).type("b"), full, 0, 1},
      {"Right at the end is refused", keys{}.repeat('a', 255).key(scan::RIGHT), full, 255, 1},
      {"Tab at 248 does not fit", keys{}.repeat('a', 248).control(0x09), std::string(248, 'a'), 248,
       1},
      {"Tab at 247 enters one blank", keys{}.repeat('a', 247).control(0x09),
       std::string(247, 'a') + " ", 248, 0},
      // 250 + 10 would be 260: none of the ten is kept, not even the five that fit.
      {"a batch past the limit is dropped whole",
       keys{}.repeat('a', 250).key(scan::LEFT).key(scan::END).repeat('b', 10),
       std::string(250, 'a'), 250, 1},
      {"the same in insert mode",
       keys{}.repeat('a', 250).key(scan::END).key(scan::INS).repeat('b', 10), std::string(250, 'a'),
       250, 1},
      {"overwrite past the end grows by the excess only",
       keys{}.repeat('a', 250).key(scan::LEFT).key(scan::LEFT).repeat('b', 7),
       std::string(248, 'a') + "bbbbbbb", 255, 0},
      {"overwrite excess past the limit",
       keys{}.repeat('a', 250).key(scan::LEFT).key(scan::LEFT).repeat('b', 8),
       std::string(250, 'a'), 248, 1},
  };
  for (const limit_case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting at {1, 1}, 255 bytes take three full rows and 15 cells of the fourth, so the whole
    // line stays on screen without scrolling and every byte can be compared.
    const lira::line_editor_state& state = edit(c.script, {1, 1});
    EXPECT_EQ(text_of(state), c.buffer);
    EXPECT_EQ(state.cursor, c.cursor);
    EXPECT_EQ(state.beeps, c.beeps);
    expect_screen_shows_line(state, {1, 1});
  }
}

TEST(line_editor, typed_ahead_characters_are_entered_sixteen_at_a_time) {
  struct batch_case {
    const char* name;
    keys script;
    int redraws;
  };
  // One batch costs one redraw, so 17 characters make 16 + 1 and cost 2. With Home in between,
  // "12345", the move and "67" cost 3, while Left over one cell costs none and leaves 2.
  const std::vector<batch_case> cases = {
      {"one character", typed("1"), 1},
      {"sixteen characters", keys{}.repeat('1', 16), 1},
      {"seventeen characters", keys{}.repeat('1', 17), 2},
      {"an editing key enters the batch first", typed("12345").key(scan::HOME).type("67"), 3},
      {"a one-cell move draws no line", typed("12345").key(scan::LEFT).type("67"), 2},
      {"a silent function key still enters the batch", typed("12").key(scan::F1).type("3"), 2},
  };
  for (const batch_case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(edit(c.script).redraws, c.redraws);
  }
}

// Redirected input is taken from the bytes already read in runs; the
// batches, refusals and line feeds come out as for typing byte by byte.
TEST(line_editor, redirected_bytes_are_batched_as_typed) {
  struct redirected_case {
    const char* name;
    std::string input;
    std::string line;
    int redraws;
    int beeps;
  };
  const std::vector<redirected_case> cases = {
      {"a short amount", "5000000\r", "5000000", 1, 0},
      {"exactly one batch", std::string(16, '1') + "\r", std::string(16, '1'), 1, 0},
      {"a batch and a bit", std::string(25, '2') + "\r", std::string(25, '2'), 2, 0},
      {"two batches", std::string(32, '2') + "\r", std::string(32, '2'), 2, 0},
      {"two batches and a bit", std::string(33, '2') + "\r", std::string(33, '2'), 3, 0},
      {"a line of 255", std::string(255, '2') + "\r", std::string(255, '2'), 16, 0},
      {"inserted after Home",
       "12345\x0b\x12"
       "6789\r",
       "678912345", 2, 0},
      {"overwritten inside the line",
       "12345\x1d\x1d"
       "abc\r",
       "123abc", 2, 0},
      {"line feeds are skipped inside a batch", "12\n34\n\r", "1234", 1, 0},
      {"backspace enters the batch first",
       "ab\x08"
       "c\r",
       "ac", 3, 0},
      {"escape erases the line",
       "12\x1b"
       "3\r",
       "3", 3, 0},
      {"an unknown control is refused",
       "1\x0c"
       "2\r",
       "12", 2, 1},
      {"ordinary controls are typed", "\x01\x13\x7f\x80\r", "\x01\x13\x7f\x80", 1, 0},
      // 18 batches of 16 and one of 12: the 16th to 18th would pass 255.
      {"runs past the limit are refused whole", std::string(300, '7') + "\r", std::string(252, '7'),
       16, 3},
  };
  for (const redirected_case& c : cases) {
    SCOPED_TRACE(c.name);
    lira::console_start_in_memory({80, 25, false});
    lira::keyboard_start_redirected_bytes(c.input + "rest");
    lira::edit_line();
    const lira::line_editor_state& state = lira::line_editor();
    EXPECT_EQ(text_of(state), c.line);
    EXPECT_EQ(state.buffer[state.length], 0);
    EXPECT_EQ(state.redraws, c.redraws);
    EXPECT_EQ(state.beeps, c.beeps);
    EXPECT_EQ(lira::read_input_byte(), 'r') << "the bytes after the line are left";
  }
}

// With both streams redirected nothing is drawn, and a run of characters
// that the control after it enters anyway goes into the line at once; with
// the screen drawn the same bytes go batch by batch. Both must leave the same
// line and refusals and the same bytes after the line, and the quiet run's
// echo is the line (the redraws differ by design: a quiet move draws
// nothing). The family: runs about the batch size and the line's limit,
// after a start that leaves overwrite or insert mode, the cursor inside the
// line or the line nearly full, each ended by Enter or by an editing key, a
// character entered as it is, or a line feed first.
TEST(line_editor, a_run_entered_at_once_leaves_what_the_batches_leave) {
  const std::string starts[] = {
      "",
      "12345\x0b",                             // Home: overwrite from the start
      "12345\x0b\x12",                         // Home, Ins: insert from the start
      "12345\x1d\x1d",                         // two to the left of the end
      std::string(250, '9') + "\x1d\x1d\x1d",  // a nearly full line
  };
  // (a byte after an escape written on its own: "\x1b5" would be one escape)
  const std::string ends[] = {
      "\r",
      "\x08\r",
      std::string("\x1b") + "5\r",
      "\t\r",
      "\n6\r",
      std::string("\x01") + "7\r",
      "\x1c\r",
      "\x0c\r",
      std::string("\0\r", 2),
      std::string("\x12") + "89\r",
  };
  struct outcome {
    std::string line;
    int beeps = 0;
    std::string rest;
    bool operator==(const outcome&) const = default;
  };
  for (std::size_t length :
       {0, 1, 7, 8, 9, 15, 16, 17, 31, 32, 33, 239, 240, 241, 254, 255, 256, 257, 300}) {
    for (const std::string& start : starts) {
      for (const std::string& end : ends) {
        const std::string input = start + std::string(length, '4') + end + "rest";
        SCOPED_TRACE(::testing::Message()
                     << "start " << start.size() << " bytes, a run of " << length
                     << ", ended by byte " << int{static_cast<unsigned char>(end[0])});
        outcome outcomes[2];
        for (bool drawn : {false, true}) {
          lira::console_start_in_memory({80, 25, drawn});
          lira::keyboard_start_redirected_bytes(input);
          lira::edit_line();
          const lira::line_editor_state& state = lira::line_editor();
          outcome& got = outcomes[drawn ? 1 : 0];
          got = {text_of(state), state.beeps, {}};
          for (int i = 0; i < 4; ++i)
            got.rest.push_back(static_cast<char>(lira::read_input_byte()));
          if (!drawn) {
            EXPECT_EQ(lira::take_redirected_output(), got.line);
          }
        }
        EXPECT_TRUE(outcomes[0] == outcomes[1])
            << "quiet \"" << outcomes[0].line << "\", " << outcomes[0].beeps << " beeps; drawn \""
            << outcomes[1].line << "\", " << outcomes[1].beeps << " beeps";
      }
    }
  }
}

// A whole line in the read-ahead of redirected input, both streams
// redirected, is taken without the editor: the same line, cursor, mode,
// batch, redraws and refusals as edit_line leaves, and the same bytes left
// after it. Anything else (a control before the carriage return, no
// carriage return, a line past the limit, a drawn screen) is left to
// edit_line, with nothing taken. The family: lengths about the batch size,
// the word size and the line's limit, of plain and of high bytes.
TEST(line_editor, a_line_taken_from_the_read_ahead_leaves_what_edit_line_leaves) {
  struct state_seen {
    std::string line;
    std::size_t cursor = 0;
    bool insert_mode = false;
    std::size_t batch_length = 0;
    int redraws = 0;
    int beeps = 0;
    std::string rest;
    bool operator==(const state_seen&) const = default;
  };
  const auto seen = [] {
    const lira::line_editor_state& state = lira::line_editor();
    state_seen got{text_of(state),
                   state.cursor,
                   state.insert_mode,
                   state.batch_length,
                   state.redraws,
                   state.beeps,
                   {}};
    for (int i = 0; i < 4; ++i) got.rest.push_back(static_cast<char>(lira::read_input_byte()));
    return got;
  };
  struct ending {
    std::string bytes;
    bool taken;  // for a line within the limit
  };
  const ending endings[] = {
      {"\r", true},
      {"\r\n", true},
      {"\n\r", false},
      {"\x08\r", false},
      {std::string("\0\r", 2), false},
      {"", false},
  };
  for (std::size_t length :
       {0, 1, 2, 3, 4, 7, 8, 9, 15, 16, 17, 31, 32, 33, 100, 239, 240, 241, 254, 255, 256, 300}) {
    for (const char character : {'4', '\xff', ' '}) {
      for (const ending& end : endings) {
        const std::string rest = end.bytes.empty() ? "" : "rest";
        const std::string input = std::string(length, character) + end.bytes + rest;
        SCOPED_TRACE(::testing::Message() << "a line of " << length << " of byte "
                                          << int{static_cast<unsigned char>(character)}
                                          << ", ended by " << end.bytes.size() << " bytes");
        const bool taken = end.taken && length <= lira::LINE_MAX_LENGTH;
        lira::console_start_in_memory({80, 25, false});
        lira::keyboard_start_redirected_bytes(input);
        ASSERT_EQ(lira::take_read_ahead_line(), taken);
        if (!taken) {
          // Nothing taken: the whole input is still there for edit_line.
          EXPECT_EQ(lira::buffered_input_bytes().size(), input.size());
          continue;
        }
        const state_seen fast = seen();
        EXPECT_EQ(lira::take_redirected_output(), "");
        lira::console_start_in_memory({80, 25, false});
        lira::keyboard_start_redirected_bytes(input);
        lira::edit_line();
        static_cast<void>(lira::take_redirected_output());
        EXPECT_TRUE(fast == seen())
            << "taken \"" << fast.line << "\", " << fast.redraws << " redraws";
      }
    }
  }
  // Only with both streams redirected.
  lira::console_start_in_memory({80, 25, true});
  lira::keyboard_start_redirected_bytes("5\r");
  EXPECT_FALSE(lira::take_read_ahead_line());
  EXPECT_EQ(lira::buffered_input_bytes().size(), 2u);
}

TEST(line_editor, a_wrapped_line_is_drawn_over_two_rows_and_shortened) {
  // 56 cells are left on row 1 after the prompt; the rest goes to row 2.
  const lira::line_editor_state& grown = edit(keys{}.repeat('x', 70));
  // The 70 characters split into 56 on row 1 and 14 on row 2, so the cursor belongs at column 15
  // of row 2.
  EXPECT_EQ(grown.length, 70U);
  EXPECT_EQ(lira::console_screen().row_text(1).substr(24), std::string(56, 'x'));
  EXPECT_EQ(lira::console_screen().row_text(2).substr(0, 15), std::string(14, 'x') + " ");
  EXPECT_EQ(lira::console_screen().cursor(), (screen_position{2, 15}));

  const lira::line_editor_state& cut =
      edit(keys{}.repeat('x', 70).key(scan::HOME).key(scan::RIGHT).key(scan::CTRL_END));
  EXPECT_EQ(cut.length, 1U);
  // Erasing from position 1 must clear cells on both rows. The rows are compared whole because the
  // shared screen check looks at only one blank after the text.
  EXPECT_EQ(lira::console_screen().row_text(1).substr(24), "x" + std::string(55, ' '));
  EXPECT_EQ(lira::console_screen().row_text(2), std::string(80, ' '));
  EXPECT_EQ(lira::console_screen().cursor(), (screen_position{1, 26}));

  const lira::line_editor_state& back =
      edit(keys{}.repeat('x', 70).key(scan::HOME).key(scan::END).repeat('\x08', 20).type("y"));
  // 70 - 20 leaves 50, and the y makes 51. The backspaces cross from row 2 back to row 1, so row 1
  // ends with 5 blanks and row 2 must be empty.
  EXPECT_EQ(back.length, 51U);
  EXPECT_EQ(lira::console_screen().row_text(1).substr(24), std::string(50, 'x') + "y     ");
  EXPECT_EQ(lira::console_screen().row_text(2), std::string(80, ' '));
  expect_screen_shows_line(back, PROMPT_END);
}

// A line that reaches the right margin leaves the cursor in the deferred
// wrap; the editor shows it on the next row instead of on the last column.
TEST(line_editor, the_cursor_past_the_margin_shows_on_the_next_row) {
  const lira::line_editor_state& exact = edit(keys{}.repeat('x', 56));
  // 56 characters end exactly in column 80. Position 56 has no cell on row 1, so its cell is the
  // first one of row 2.
  EXPECT_EQ(exact.cursor, 56U);
  EXPECT_EQ(lira::console_screen().cursor(), (screen_position{2, 1}));

  edit(keys{}.repeat('x', 56).control(0x08));
  // Backspace moves from position 56 to 55, back over the margin to the last column of row 1, and
  // blanks the cell there.
  EXPECT_EQ(lira::console_screen().cursor(), (screen_position{1, 80}));
  EXPECT_EQ(lira::console_screen().at(1, 80).byte, ' ');

  // Stepping over the margin one cell at a time, both ways.
  const lira::line_editor_state& stepped = edit(keys{}
                                                    .repeat('x', 60)
                                                    .key(scan::HOME)
                                                    .key(scan::CTRL_RIGHT)
                                                    .repeat('\x1D', 5)
                                                    .key(scan::RIGHT)
                                                    .key(scan::RIGHT));
  // Word right goes from 0 to the end at 60, five Ctrl-] go back to 55 in column 80, and two
  // Rights give 57. Position 57 is offset 24 + 57 = 81, so row 2, column 2.
  EXPECT_EQ(stepped.cursor, 57U);
  EXPECT_EQ(lira::console_screen().cursor(), (screen_position{2, 2}));
  expect_screen_shows_line(stepped, PROMPT_END);

  // Editing that starts in the deferred wrap starts on the next row.
  lira::console_start_in_memory({80, 25, true});
  for (int i = 0; i < 80; ++i) lira::put_char('-');
  // Column 81 on an 80-column screen is the deferred wrap: the row is full, but the cursor has not
  // moved down. The rest of the test means nothing without this state, so it is asserted.
  ASSERT_EQ(lira::console_screen().cursor(), (screen_position{1, 81}));
  const std::vector<key_event> script = typed("ab").events;
  lira::keyboard_start_scripted(script);
  // False means that the keys ran out before edit_line returned, as expected for a script without
  // Enter.
  EXPECT_FALSE(lira::run_until_keys_run_out([] { lira::edit_line(); }));
  EXPECT_EQ(lira::console_screen().row_text(2).substr(0, 3), "ab ");
  EXPECT_EQ(lira::console_screen().cursor(), (screen_position{2, 3}));
}

// A line that grows past the viewport's last row scrolls it; the editor's
// moves are relative, so it keeps drawing over its own text.
TEST(line_editor, a_line_that_scrolls_the_viewport_stays_in_place) {
  const lira::line_editor_state& state =
      edit(keys{}.repeat('x', 20).type("ab").key(scan::HOME).type("Z"), {24, 70});
  EXPECT_EQ(text_of(state), "Z" + std::string(19, 'x') + "ab");
  // From column 70 there are 11 cells on the first row, so 22 characters take that row and 11
  // cells of the next. The text began on row 24 and needed one more, so the viewport moved up by
  // one and the line now starts on row 23.
  EXPECT_EQ(lira::console_screen().row_text(23).substr(69), "Z" + std::string(10, 'x'));
  EXPECT_EQ(lira::console_screen().row_text(24).substr(0, 12), std::string(9, 'x') + "ab ");
  expect_screen_shows_line(state, {23, 70});
}

TEST(line_editor, every_line_starts_empty_in_overwrite_mode) {
  // Both lines are edited on one console with one script, so edit is not used here: it would start
  // everything afresh and hide any state left over from the first line.
  lira::console_start_in_memory({80, 25, true});
  const std::vector<key_event> script =
      keys{}.type("12").key(scan::INS).control(0x0D).type("3").events;
  lira::keyboard_start_scripted(script);
  // Returns at the Enter in the script, and the "3" after it stays queued for the second call.
  lira::edit_line();
  EXPECT_EQ(text_of(lira::line_editor()), "12");
  EXPECT_FALSE(lira::run_until_keys_run_out([] { lira::edit_line(); }));
  EXPECT_EQ(text_of(lira::line_editor()), "3");
  EXPECT_FALSE(lira::line_editor().insert_mode);
}

// A paste far beyond the limit: taken 16 at a time, the rest refused.
TEST(line_editor, a_large_paste_is_refused_past_the_limit) {
  const lira::line_editor_state& state = edit(keys{}.repeat('7', 100000), {1, 1});
  EXPECT_EQ(text_of(state), std::string(240, '7')) << "the batch holding the 256th is dropped";
  // 100000 / 16 is 6250 batches with nothing left over. The first 15 are entered and the other
  // 6235 beep once each. A count that left a remainder would change the text, since up to 15 more
  // characters still fit after 240.
  EXPECT_EQ(state.beeps, 100000 / 16 - 15);
}

// With standard output redirected there is no end pause to wait for a key.
void break_while_editing(const std::vector<key_event>& script) {
  // Used only inside EXPECT_EXIT: the break ends the process within edit_line. If the call came
  // back instead, the death test would fail.
  lira::console_start_in_memory({80, 25, false});
  lira::keyboard_start_scripted(script);
  lira::edit_line();
}

// While the editor waits for a key the display is asked for the mode's
// shape: an underline in overwrite mode, a block in insert mode.
TEST(line_editor, the_display_gets_the_cursor_shape_of_the_mode) {
  struct shape_case {
    const char* name;
    keys script;
    lira::cursor_shape shape;
  };
  // The first case has no keys at all, so it checks the shape shown before anything is typed.
  const shape_case cases[] = {
      {"a new line", keys{}, lira::cursor_shape::underline},
      {"typed in overwrite mode", typed("ab"), lira::cursor_shape::underline},
      {"Ins", keys{}.key(scan::INS), lira::cursor_shape::block},
      {"typed in insert mode", keys{}.key(scan::INS).type("ab"), lira::cursor_shape::block},
      {"Ins twice", keys{}.key(scan::INS).key(scan::INS), lira::cursor_shape::underline},
  };
  for (const shape_case& c : cases) {
    const lira::line_editor_state& state = edit(c.script);
    EXPECT_EQ(lira::memory_display_record().shape, c.shape) << c.name;
    // The expected mode follows from the shape, so a case cannot state two expectations that
    // disagree.
    EXPECT_EQ(state.insert_mode, c.shape == lira::cursor_shape::block) << c.name;
  }
}

TEST(line_editor_break, ctrl_c_and_ctrl_break_end_the_program) {
  // EXPECT_EXIT runs the block in a child process, so the test program survives the exit. The
  // expected output is set first because nothing after the break would run. The empty pattern
  // accepts anything on standard error.
  EXPECT_EXIT(
      {
        expect_output_at_exit("*Break*");
        break_while_editing(typed("123").key(scan::HOME).control(0x03).events);
      },
      testing::ExitedWithCode(0), "");
  // Ctrl-Break comes as a key code with character 0, not as a typed 03h, and here it arrives on an
  // empty line.
  EXPECT_EXIT(
      {
        expect_output_at_exit("*Break*");
        break_while_editing({{0, lira::KEY_CODE_BREAK}});
      },
      testing::ExitedWithCode(0), "");
}

// On the console the break is followed by the end pause: its line, a wait
// for a key, a line end.
void break_on_the_console(const std::vector<key_event>& script) {
  // Set before the console starts, since edit_line does not come back. The expected text is the
  // break message followed directly by the pause line.
  expect_output_at_exit("*Break*" + PAUSE_LINE);
  lira::console_start_in_memory({80, 25, true});
  lira::keyboard_start_scripted(script);
  const std::vector<key_event> at_the_wait = {{'k', 0}};
  // The key that ends the pause is given apart from the script, which holds only what the editor
  // reads up to the break.
  lira::keyboard_script_typed_at_the_wait(at_the_wait);
  lira::edit_line();
}

TEST(line_editor_break, on_the_console_the_break_is_said_and_pauses) {
  // The first break comes with text in the line and the cursor at its start, the second on an
  // empty line. The output must be the same, so the cursor's place in the line must not affect it.
  EXPECT_EXIT(break_on_the_console(typed("123").key(scan::HOME).control(0x03).events),
              testing::ExitedWithCode(0), "");
  EXPECT_EXIT(break_on_the_console({{0, lira::KEY_CODE_BREAK}}), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace lira_test
