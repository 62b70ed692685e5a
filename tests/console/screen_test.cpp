// The screen model: the fit rule, the deferred wrap, line ends and scrolling,
// the function-key row and every control byte, without any terminal.
#include "console/screen.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.hpp"
#include "console/memory/memory_front_end.hpp"

namespace lira_test {
namespace {

using lira::screen_model;
using lira::screen_position;

// The cast makes a negative count a huge size, so the string constructor would throw; callers keep
// the count at zero or above.
std::string blanks(int count) {
  return std::string(static_cast<std::size_t>(count), ' ');
}

// Text may be at most width bytes long, because a longer one gives blanks a negative count. One
// byte stands for one cell, so a code page 857 letter such as 98h counts as one column.
std::string padded(const std::string& text, int width = 80) {
  return text + blanks(width - static_cast<int>(text.size()));
}

// Bytes go straight to the model, so control bytes act and long text wraps byte by byte, but the
// fit rule plays no part; print_text is the helper that brings it in.
void put_text(screen_model& model, const std::string& text) {
  for (char byte : text) model.put(static_cast<std::uint8_t>(byte));
}

// Which rows the model has marked changed, row 1 first.
std::vector<bool> dirty_rows(const screen_model& model) {
  // The vector counts from 0 and the rows from 1, so row r is found at index r - 1, as the
  // expected vectors in the tests below assume.
  std::vector<bool> rows;
  for (int row = 1; row <= model.height(); ++row) rows.push_back(model.row_dirty(row));
  return rows;
}

// Goes through print_item on the current console, so console_start_in_memory must have run first,
// and the whole text counts as one item for the fit rule.
void print_text(const std::string& text) {
  lira::print_item(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

// Ten slots of eight columns make exactly 80; the two digits of 10 are followed by six blanks
// instead of seven.
const std::string KEY_ROW_80 =
    "1       2       3       4       5       6       7       8       9       10      ";

// ---- the fit rule, through print_item on an 80 x 25 console

struct fit_case {
  const char* what;
  // Column 81 is a legal start: it is the deferred wrap, where the row is full and no column is
  // left.
  int start_column;
  int length;
  screen_position first_byte;  // where the item's first byte lands
  // Column 81 here means the item ended exactly at the margin and the wrap is still pending.
  screen_position after;
};

TEST(fit_rule, item_starts_a_new_line_only_when_it_does_not_fit) {
  // With s the start column, 80 - (s - 1) columns are left. Items longer than the row are traced
  // by whole rows: 256 bytes from row 3 fill rows 3 to 5 with 240 and leave 16 on row 6, so the
  // cursor ends at column 17.
  const fit_case cases[] = {
      {"62 at column 1 fits", 1, 62, {3, 1}, {3, 63}},
      {"62 at column 20 starts a new row (62 > 80 - 19)", 20, 62, {4, 1}, {4, 63}},
      {"62 at column 19 fits exactly to column 80", 19, 62, {3, 19}, {3, 81}},
      {"number with its blank at column 73: 9 > 8 left", 73, 9, {4, 1}, {4, 10}},
      {"the same at column 72 fits (9 left)", 72, 9, {3, 72}, {3, 81}},
      {"one byte at the deferred wrap starts a new row", 81, 1, {4, 1}, {4, 2}},
      {"longer than the row, at column 1: no line end, it wraps", 1, 100, {3, 1}, {4, 21}},
      {"longer than the row, at column 5: line end first", 5, 100, {4, 1}, {5, 21}},
      {"256 bytes never fit: from column 1 without a line end", 1, 256, {3, 1}, {6, 17}},
      {"255 bytes at column 1 wrap from where they start", 1, 255, {3, 1}, {6, 16}},
  };
  for (const fit_case& c : cases) {
    SCOPED_TRACE(c.what);
    lira::console_start_in_memory({});
    lira::set_cursor_position({3, c.start_column});
    std::string item(static_cast<std::size_t>(c.length), 'x');
    // The first byte differs from the rest, so finding F in a cell proves the item began there and
    // not merely that it passed over it.
    item[0] = 'F';
    print_text(item);
    const screen_model& screen = lira::console_screen();
    EXPECT_EQ(screen.at(c.first_byte.row, c.first_byte.column).byte, 'F');
    EXPECT_EQ(lira::cursor_position(), c.after);
  }
}

// The same boundary as the table's column 73 case, but reached by printing: 72 dashes leave 8
// columns, the number with its blanks takes 9, so it moves down whole and row 1 keeps its dashes.
TEST(fit_rule, number_item_with_trailing_blank_at_column73_starts_a_new_row) {
  lira::console_start_in_memory({});
  print_text(std::string(72, '-'));
  print_text(" 5000000 ");
  const screen_model& screen = lira::console_screen();
  EXPECT_EQ(screen.row_text(1), padded(std::string(72, '-')));
  EXPECT_EQ(screen.row_text(2), padded(" 5000000 "));
  EXPECT_EQ(lira::cursor_position(), (screen_position{2, 10}));
}

// At column 81 no column is left, so even one byte would start a new row. An item of length 0 must
// return before that decision, or an empty string would move the cursor to row 2.
TEST(fit_rule, empty_items_print_nothing_even_at_the_deferred_wrap) {
  lira::console_start_in_memory({});
  print_text(std::string(80, 'a'));
  ASSERT_EQ(lira::cursor_position(), (screen_position{1, 81}));
  lira::print_string(lira::string_value{});
  print_text("");
  EXPECT_EQ(lira::cursor_position(), (screen_position{1, 81}));
  EXPECT_EQ(lira::console_screen().row_text(2), blanks(80));
}

// The line end comes while the cursor waits at column 81. It goes to row 2 directly; if the
// pending wrap were taken first, the cursor would end on row 3 with row 2 empty.
TEST(print_statement, eighty_characters_then_the_line_end_leave_no_empty_row) {
  lira::console_start_in_memory({});
  const std::string line(80, '=');
  lira::print_string_line(lira::string_value::constant(
      reinterpret_cast<const unsigned char*>(line.data()), line.size()));
  EXPECT_EQ(lira::console_screen().row_text(1), line);
  EXPECT_EQ(lira::cursor_position(), (screen_position{2, 1}));
  print_text("next");
  EXPECT_EQ(lira::console_screen().row_text(2), padded("next"));
}

// The title has 45 bytes and starts at column 1, so no line end precedes it. The wrap counts
// bytes, not words: the blank before YAPAR just happens to be byte 40, and the last 5 bytes go to
// row 2.
TEST(print_statement, title_wraps_on_a_forty_column_screen) {
  lira::console_start_in_memory({40, 25, true});
  lira::print_string_line(
      lira::string_value::constant("BU PROGRAM ESK\x98-YEN\x98 L\x98RA HESAPLAMASINI YAPAR"));
  const screen_model& screen = lira::console_screen();
  EXPECT_EQ(screen.row_text(1), "BU PROGRAM ESK\x98-YEN\x98 L\x98RA HESAPLAMASINI ");
  EXPECT_EQ(screen.row_text(2), padded("YAPAR", 40));
  EXPECT_EQ(lira::cursor_position(), (screen_position{3, 1}));
}

// ---- the deferred wrap and scrolling, on the model itself

TEST(screen_model, deferred_wrap_waits_for_the_next_printable_byte) {
  screen_model model;
  put_text(model, std::string(80, 'a'));
  EXPECT_EQ(model.cursor(), (screen_position{1, 81}));
  EXPECT_EQ(model.row_text(2), blanks(80));
  model.put('b');
  EXPECT_EQ(model.row_text(2), padded("b"));
  EXPECT_EQ(model.cursor(), (screen_position{2, 2}));
}

TEST(screen_model, deferred_wrap_on_the_last_viewport_row_scrolls) {
  screen_model model;
  // The y fills column 80 and leaves the cursor at column 81 without scrolling. Only the z takes
  // the wrap, and since row 24 is the last above the key row, the viewport scrolls and y is found
  // on row 23.
  model.set_cursor({24, 80});
  put_text(model, "yz");
  EXPECT_EQ(model.row_text(23), padded(blanks(79) + "y"));
  EXPECT_EQ(model.row_text(24), padded("z"));
  EXPECT_EQ(model.cursor(), (screen_position{24, 2}));
}

TEST(screen_model, line_end_on_the_last_viewport_row_scrolls_the_viewport_only) {
  screen_model model;
  // Clearing first gives each cell the normal attribute. Without it the cells never written would
  // still have the found attribute, and the check over all cells at the end would fail.
  model.clear();
  model.toggle_key_row();
  for (int row = 1; row <= 24; ++row) {
    model.set_cursor({row, 1});
    put_text(model, "row " + std::to_string(row));
  }
  // Taking the count also resets it, so the 1 expected below belongs to the single line end that
  // follows.
  model.take_scrolls();
  model.put(13);
  EXPECT_EQ(model.cursor(), (screen_position{24, 1}));
  for (int row = 1; row <= 23; ++row)
    EXPECT_EQ(model.row_text(row), padded("row " + std::to_string(row + 1)));
  EXPECT_EQ(model.row_text(24), blanks(80));
  EXPECT_EQ(model.row_text(25), KEY_ROW_80);
  EXPECT_EQ(model.take_scrolls(), 1);
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column)
      ASSERT_EQ(model.at(row, column).attribute, lira::NORMAL_ATTRIBUTE);
}

TEST(screen_model, cells_are_as_found_until_written) {
  screen_model model;
  EXPECT_EQ(model.at(3, 3).attribute, lira::FOUND_ATTRIBUTE);
  model.set_cursor({3, 3});
  model.put('a');
  EXPECT_EQ(model.at(3, 3), (lira::cell{'a', lira::NORMAL_ATTRIBUTE}));
  // Writing a cell changes that cell alone; its right neighbour still counts as found.
  EXPECT_EQ(model.at(3, 4).attribute, lira::FOUND_ATTRIBUTE);
  model.set_cursor({24, 1});
  model.put(13);  // the row scrolled in is blank in the normal colours
  EXPECT_EQ(model.at(24, 1), lira::cell{});
  EXPECT_EQ(model.at(2, 3), (lira::cell{'a', lira::NORMAL_ATTRIBUTE}));
}

TEST(screen_model, a_single_row_viewport_is_blanked_by_a_scroll) {
  // Height 2 leaves a viewport of one row, since the last row is kept for the function keys. A
  // scroll has no row to move up, so the text is lost and the cursor stays on row 1.
  screen_model model(10, 2);
  put_text(model, "abc");
  model.put(10);
  EXPECT_EQ(model.row_text(1), blanks(10));
  EXPECT_EQ(model.cursor(), (screen_position{1, 1}));
}

TEST(screen_model, change_flags_move_with_the_scrolled_rows) {
  screen_model model;
  // A new model may already have rows marked, so the flags are dropped first and only the write
  // and the scroll are seen.
  model.clear_changes();
  model.set_cursor({24, 1});
  put_text(model, "x");  // row 24 changed ...
  model.put(13);         // ... and is now row 23; the new row 24 is blank
  std::vector<bool> expected(25, false);
  // Indexes 22 and 23 are rows 23 and 24. The other rows stay unmarked although the viewport
  // moved; that movement is reported by take_scrolls instead.
  expected[22] = expected[23] = true;
  EXPECT_EQ(dirty_rows(model), expected);
  EXPECT_EQ(model.take_scrolls(), 1);
}

// ---- control bytes

struct control_case {
  std::uint8_t byte;
  // A column of 81 puts the cursor at the deferred wrap before the byte is sent.
  screen_position from;
  screen_position to;
};

TEST(screen_model, control_bytes_move_the_cursor_and_write_no_cell) {
  // Tab and form feed are not in this table because they do write cells; they have tests of their
  // own below.
  const control_case cases[] = {
      {7, {5, 10}, {5, 10}},     // beep
      {10, {5, 10}, {6, 1}},     // line end
      {13, {5, 10}, {6, 1}},     //
      {13, {5, 81}, {6, 1}},     // the deferred wrap is not taken
      {11, {5, 10}, {1, 1}},     // home
      {28, {5, 10}, {5, 11}},    // right
      {28, {5, 80}, {6, 1}},     // past column W: next row
      {28, {24, 80}, {24, 80}},  // on the last row it stays at W
      {28, {5, 81}, {6, 1}},     //
      {29, {5, 10}, {5, 9}},     // left
      {29, {5, 1}, {4, 80}},     // before column 1: previous row, column W
      {29, {1, 1}, {1, 1}},      // not above the first row
      {29, {5, 81}, {5, 80}},    //
      {30, {5, 10}, {4, 10}},    // up
      {30, {1, 10}, {1, 10}},    //
      {31, {5, 10}, {6, 10}},    // down
      {31, {24, 10}, {24, 10}},  // no scrolling
  };
  for (const control_case& c : cases) {
    // A std::uint8_t would be streamed as a character, so the byte is turned into an int to show
    // its number.
    SCOPED_TRACE(testing::Message()
                 << "byte " << int{c.byte} << " from " << c.from.row << "," << c.from.column);
    screen_model model;
    // Row 1 holds text so that a control byte that erased or overwrote it would show; the blank
    // rows 2 to 25 show a stray write the same way.
    put_text(model, "keep");
    model.set_cursor(c.from);
    model.take_scrolls();
    model.put(c.byte);
    EXPECT_EQ(model.cursor(), c.to);
    EXPECT_EQ(model.row_text(1), padded("keep"));
    EXPECT_EQ(model.take_scrolls(), 0);
    for (int row = 2; row <= 25; ++row) ASSERT_EQ(model.row_text(row), blanks(80)) << row;
  }
}

TEST(screen_model, beep_is_counted_not_written) {
  screen_model model;
  model.put(7);
  model.put(7);
  // Taking the beeps returns the count and sets it back to 0, so each beep is handed out once.
  EXPECT_EQ(model.take_beeps(), 2);
  EXPECT_EQ(model.take_beeps(), 0);
  EXPECT_EQ(model.row_text(1), blanks(80));
}

struct tab_case {
  int from_column;
  int to_column;
  // Equals to_column - from_column: from column 2 the blanks cover columns 2 to 8, which is 7.
  int blanks_written;
};

TEST(screen_model, tab_writes_blanks_to_the_next_stop_and_at_least_one) {
  // Stops lie at columns 1, 9, 17 and so on. A tab already on a stop goes on to the next one, and
  // from column 73 or 80 it ends at 81, the deferred wrap, not on the next row.
  const tab_case cases[] = {{1, 9, 8}, {2, 9, 7}, {8, 9, 1}, {9, 17, 8}, {73, 81, 8}, {80, 81, 1}};
  for (const tab_case& c : cases) {
    SCOPED_TRACE(c.from_column);
    screen_model model;
    // A row of dots makes the written blanks visible, so a tab that only moved the cursor would
    // fail.
    put_text(model, std::string(80, '.'));
    model.set_cursor({1, c.from_column});
    model.put(9);
    EXPECT_EQ(model.cursor(), (screen_position{1, c.to_column}));
    std::string expected(80, '.');
    expected.replace(static_cast<std::size_t>(c.from_column - 1),
                     static_cast<std::size_t>(c.blanks_written), blanks(c.blanks_written));
    EXPECT_EQ(model.row_text(1), expected);
  }
}

TEST(screen_model, tab_at_the_deferred_wrap_wraps_first) {
  screen_model model;
  put_text(model, std::string(80, '.'));
  // The cursor waits at column 81, so the tab first moves to row 2, column 1 and then writes its
  // blanks up to the stop at column 9.
  model.put(9);
  EXPECT_EQ(model.cursor(), (screen_position{2, 9}));
  EXPECT_EQ(model.row_text(1), std::string(80, '.'));
}

TEST(screen_model, form_feed_clears_the_viewport_and_homes) {
  screen_model model;
  model.set_cursor({7, 7});
  put_text(model, "text");
  model.put(12);
  EXPECT_EQ(model.cursor(), (screen_position{1, 1}));
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(model.row_text(row), blanks(80));
}

TEST(screen_model, every_other_byte_is_printable) {
  std::string printable;
  for (int byte = 0; byte < 256; ++byte) {
    // The ten bytes left out are 7, 9 to 13 and 28 to 31. Others that are often control codes,
    // such as 0, 8 and 27, fill a cell like a letter.
    if (byte == 7 || (byte >= 9 && byte <= 13) || (byte >= 28 && byte <= 31)) continue;
    printable += static_cast<char>(byte);
  }
  ASSERT_EQ(printable.size(), 256u - 10u);
  screen_model model;
  put_text(model, printable);
  std::string shown;
  for (int row = 1; row <= 4; ++row) shown += model.row_text(row);
  EXPECT_EQ(shown.substr(0, printable.size()), printable);
  // The 246 bytes fill three rows of 80 and put 6 on row 4, so the cursor stands at column 7.
  EXPECT_EQ(model.cursor(), (screen_position{4, static_cast<int>(printable.size()) - 240 + 1}));
}

// ---- the function-key row and clear_screen

// Everything put_run leaves that put of each byte would: the cells, the
// cursor, the change flags, the scrolls and beeps, and which rows a clear
// finds blank (those it does not mark changed).
std::string model_state(screen_model& model) {
  std::string state;
  for (int row = 1; row <= model.height(); ++row) {
    for (int column = 1; column <= model.width(); ++column) {
      const lira::cell& c = model.at(row, column);
      state += static_cast<char>(c.byte);
      state += static_cast<char>(c.attribute);
    }
  }
  state += "|" + std::to_string(model.cursor().row) + "," + std::to_string(model.cursor().column);
  for (const bool dirty : dirty_rows(model)) state += dirty ? "d" : ".";
  state += model.any_change() ? "c" : "-";
  // Both calls reset their counts and the steps below clear the model, so a model can be described
  // only once and is spent afterwards.
  state += "|" + std::to_string(model.take_scrolls()) + "," + std::to_string(model.take_beeps());
  // The flags must be dropped after they were recorded and before the clear, so that the second
  // list shows only the rows the clear itself marks.
  model.clear_changes();
  model.clear();
  for (const bool dirty : dirty_rows(model)) state += dirty ? "d" : ".";
  return state;
}

// Runs of bytes of every kind (printable, blanks, each control byte the
// model acts on) from many cursor positions, on screens down to one column
// and two rows: put_run against put of each byte.
TEST(screen_model, a_run_leaves_what_each_byte_put_in_turn_leaves) {
  // The order matters: next(4) picks from the first four entries, which are printable, and
  // next(18) from all of them. The blank is listed twice to make it come up more often.
  const std::vector<std::uint8_t> alphabet = {'a', ' ', ' ', 0x98, 0,  7,  8,  9,  10,
                                              11,  12,  13,  27,   28, 29, 30, 31, 0xFF};
  // The fixed start value gives the same runs each time, so a failing trial number can be
  // repeated. It must not be 0, because shifts and exclusive ors would then yield 0 for ever.
  std::uint64_t state = 0x2545F4914F6CDD1Du;
  const auto next = [&state](std::uint64_t bound) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<std::size_t>(state % bound);
  };
  const std::pair<int, int> sizes[] = {{80, 25}, {40, 25}, {7, 3}, {1, 2}, {3, 2}};
  for (const auto& [width, height] : sizes) {
    for (int trial = 0; trial < 400; ++trial) {
      const bool plain_only = trial % 3 == 0;
      // Lengths run from 0 to 3 * width + 1, so empty runs occur, and so do runs that wrap over
      // several rows.
      std::vector<std::uint8_t> run(next(3 * static_cast<std::uint64_t>(width) + 2));
      for (std::uint8_t& byte : run) {
        byte = plain_only ? alphabet[next(4)] : alphabet[next(18)];
        // A tab on a row narrower than a tab stop would never reach one.
        if (byte == 9 && width < lira::TAB_WIDTH) byte = 'a';
      }
      // The column goes up to width + 1, so some runs start at the deferred wrap, and the row goes
      // down to the last one, below the viewport.
      const screen_position from{1 + static_cast<int>(next(static_cast<std::uint64_t>(height))),
                                 1 + static_cast<int>(next(static_cast<std::uint64_t>(width) + 1))};
      const bool cleared = trial % 2 == 0;
      std::string states[2];
      for (const bool whole : {true, false}) {
        screen_model model(width, height);
        // Half of the trials start from a cleared model and the others from cells as found,
        // because the two differ in what a later clear has to mark.
        if (cleared) model.clear();
        put_text(model, "x y");
        model.clear_changes();
        model.set_cursor(from);
        if (whole) {
          model.put_run(run.data(), run.size());
        } else {
          for (const std::uint8_t byte : run) model.put(byte);
        }
        states[whole ? 0 : 1] = model_state(model);
      }
      ASSERT_EQ(states[0], states[1]) << width << "x" << height << ", trial " << trial;
    }
  }
}

TEST(key_row, shows_the_key_numbers_in_slots_of_eight) {
  screen_model wide;
  wide.toggle_key_row();
  EXPECT_EQ(wide.row_text(25), KEY_ROW_80);
  screen_model narrow(40, 25);
  narrow.toggle_key_row();
  EXPECT_EQ(narrow.row_text(25), "1       2       3       4       5       ");
  // Twenty columns hold two whole slots; the 4 columns left over stay blank instead of showing
  // part of a third.
  screen_model odd(20, 5);
  odd.toggle_key_row();
  EXPECT_EQ(odd.row_text(5), "1       2           ");
}

TEST(key_row, toggle_clear_and_toggle_again) {
  screen_model model;
  model.set_cursor({3, 9});
  model.toggle_key_row();
  EXPECT_TRUE(model.key_row_on());
  EXPECT_EQ(model.cursor(), (screen_position{3, 9}));
  put_text(model, "abc");
  model.clear();
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(model.row_text(row), blanks(80));
  EXPECT_EQ(model.row_text(25), KEY_ROW_80);
  EXPECT_EQ(model.cursor(), (screen_position{1, 1}));
  model.toggle_key_row();
  EXPECT_FALSE(model.key_row_on());
  EXPECT_EQ(model.row_text(25), blanks(80));
}

TEST(clear_screen, blanks_every_row_and_homes_the_cursor) {
  lira::console_start_in_memory({});
  lira::set_cursor_position({12, 30});
  print_text("something");
  lira::clear_screen();
  const screen_model& screen = lira::console_screen();
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(screen.row_text(row), blanks(80));
    for (int column = 1; column <= 80; ++column)
      ASSERT_EQ(screen.at(row, column).attribute, lira::NORMAL_ATTRIBUTE);
  }
  EXPECT_EQ(lira::cursor_position(), (screen_position{1, 1}));
  // The reference taken above still shows the console's model, so the new text can be read through
  // it.
  print_text("first");
  EXPECT_EQ(screen.row_text(1), padded("first"));
}

TEST(clear_screen, marks_every_row_changed_the_first_time_only) {
  // The terminal shows what was there before the program: the first clear
  // must reach every row, later clears only the rows that were written.
  screen_model model;
  model.clear();
  EXPECT_EQ(dirty_rows(model), std::vector<bool>(25, true));
  model.clear_changes();
  model.set_cursor({4, 1});
  put_text(model, "x");
  // Dropping the flags does not make the row blank: row 4 still holds the x, and the model must
  // remember that for the next clear.
  model.clear_changes();
  model.set_cursor({4, 1});
  model.put('y');
  model.clear();
  std::vector<bool> expected(25, false);
  expected[3] = true;  // the written row; row H is blank already and stays so
  EXPECT_EQ(dirty_rows(model), expected);
}

TEST(clear_screen, a_blank_screen_is_only_homed_and_writing_ends_that) {
  screen_model model;
  model.clear();
  model.clear_changes();
  model.set_cursor({10, 5});
  model.clear();
  EXPECT_FALSE(model.any_change());
  EXPECT_EQ(model.cursor(), (screen_position{1, 1}));
  // Blank rows scrolled in stay blank; a written cell is blanked again.
  for (int i = 0; i < 30; ++i) model.put(13);
  put_text(model, "z");
  // The row is read before the clear homes the cursor. Of the 30 line ends, 23 reach row 24 and 7
  // scroll, so this is row 24.
  const int written = model.cursor().row;
  model.clear_changes();
  model.clear();
  EXPECT_TRUE(model.row_dirty(written));
  EXPECT_EQ(model.row_text(written), blanks(80));
  // Writing blanks changes no row's content: the next clear has nothing to do.
  model.clear_changes();
  put_text(model, "   ");
  // Flags set by writing the blanks themselves are dropped, so the check sees only what the clear
  // does.
  model.clear_changes();
  model.clear();
  EXPECT_FALSE(model.any_change());
}

TEST(clear_screen, a_narrow_key_row_is_redrawn_by_every_clear) {
  // Six columns hold no key slot: the key row is all blanks, yet each clear
  // redraws it while it is on.
  screen_model model(6, 25);
  model.clear();
  model.toggle_key_row();
  model.clear_changes();
  model.clear();
  EXPECT_TRUE(model.row_dirty(25));
  // With the key row off again nothing forces a redraw, and the clear finds every row blank.
  model.toggle_key_row();
  model.clear_changes();
  model.clear();
  EXPECT_FALSE(model.any_change());
}

TEST(console, cursor_position_is_clamped_to_the_viewport) {
  lira::console_start_in_memory({});
  lira::set_cursor_position({25, 90});
  // Row 25 belongs to the function keys, so 24 is the lowest row; column 90 becomes 81 and not 80,
  // since the deferred wrap is a valid position.
  EXPECT_EQ(lira::cursor_position(), (screen_position{24, 81}));
  lira::set_cursor_position({0, 0});
  EXPECT_EQ(lira::cursor_position(), (screen_position{1, 1}));
  EXPECT_EQ(lira::screen_width(), 80);
  EXPECT_EQ(lira::screen_height(), 25);
}

}  // namespace
}  // namespace lira_test
