// The renderer: the exact bytes it sends to the terminal for a step.
#include "console/terminal/sequences/renderer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "console/terminal/locale_charsets.hpp"

namespace lira_test {
namespace {

using lira::cursor_shape;
using lira::renderer;
using lira::screen_model;

const std::string HIDE = "\x1b[?25l";
const std::string SHOW = "\x1b[?25h";
// The run's charset (G0 ASCII, shifted in), modes (IRM, DECOM reset, DECAWM
// set, DECLRMM reset) and whole-screen scroll region, before any drawing.
const std::string RUN_STATE =
    "\x1b(B\x0f"
    "\x1b[4l\x1b[?6l\x1b[?7h\x1b[?69l\x1b[r";

// Coordinates are 1-based, row first, and both numbers are written out even when they are 1:
// cup(1, 1) is ESC[1;1H, so a renderer using the shorter ESC[H would fail the comparisons.
std::string cup(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

// Goes through model.put byte by byte, so special bytes keep their effect: 13 ends the line and 7
// beeps. The cast turns a possibly negative char such as \x80 into 128 rather than a sign-extended
// value.
void put_text(screen_model& model, const std::string& text) {
  for (char byte : text) model.put(static_cast<std::uint8_t>(byte));
}

// The text from row 2, column 1.
std::function<void(screen_model&)> on_row_2(std::string text) {
  // Captures the text by value because the returned function runs after on_row_2 has ended. A text
  // holding byte 0 must be passed as a std::string with an explicit length, or it would stop at
  // that byte.
  return [text](screen_model& m) {
    m.set_cursor({2, 1});
    put_text(m, text);
  };
}

// A terminal of 80 x 25 that has been cleared by the program once.
struct cleared_terminal {
  // painter is initialised from glyphs, and members are built in declaration order, so glyphs has
  // to stay above it.
  lira::glyph_table glyphs;
  screen_model model;
  renderer painter{80, 25, glyphs};

  // Runs the first clear and throws its bytes away, so a test sees only what its own changes
  // cause.
  cleared_terminal() {
    model.clear();
    step();
  }
  // Returns only the bytes of this render: the output is copied before clear_output empties it.
  // Screen contents, cursor position and shape carry over from one step to the next.
  std::string step(cursor_shape wanted = cursor_shape::hidden) {
    painter.render(model, wanted);
    std::string bytes = painter.output();
    painter.clear_output();
    return bytes;
  }
  std::string finish() {
    painter.finish(model);
    std::string bytes = painter.output();
    painter.clear_output();
    return bytes;
  }
};

TEST(renderer, first_clear_hides_the_cursor_sets_colours_and_erases_every_row) {
  lira::glyph_table glyphs;
  screen_model model;
  renderer painter(80, 25, glyphs);
  model.clear();
  painter.render(model, cursor_shape::hidden);
  std::string expected = HIDE + RUN_STATE + "\x1b[0m";
  for (int row = 1; row <= 25; ++row) expected += cup(row, 1) + "\x1b[K";
  // Hidden, the cursor still goes to the print position.
  EXPECT_EQ(painter.output(), expected + cup(1, 1));
}

// change edits a freshly cleared model, wanted is the cursor shape asked of the renderer, and
// expected is the complete output; an empty string means that nothing may be sent.
struct step_case {
  const char* what;
  std::function<void(screen_model&)> change;
  cursor_shape wanted;
  std::string expected;
};

TEST(renderer, one_step) {
  // After the first clear the cursor stands, hidden, at (1, 1).
  const std::string SCROLL = "\x1b[1;24r" + cup(24, 1);
  const step_case cases[] = {
      {"nothing changed", [](screen_model&) {}, cursor_shape::hidden, ""},
      {"text continues from the cursor", [](screen_model& m) { put_text(m, "AB"); },
       cursor_shape::hidden, "AB"},
      {"text elsewhere", on_row_2("AB"), cursor_shape::hidden, cup(2, 1) + "AB"},
      {"Turkish capitals in UTF-8", on_row_2("\x80\x98\x9E\xA6"), cursor_shape::hidden,
       cup(2, 1) + "\xC3\x87\xC4\xB0\xC5\x9E\xC4\x9E"},
      {"low bytes as graphic symbols, never as control bytes",
       on_row_2(std::string("\x01\x1B\x7F\x08", 4)), cursor_shape::hidden,
       cup(2, 1) + "\xE2\x98\xBA\xE2\x86\x90\xE2\x8C\x82\xE2\x97\x98"},
      {"byte 0 as a blank cell", on_row_2(std::string("a\0b", 3)), cursor_shape::hidden,
       cup(2, 1) + "a b"},
      {"a gap of three cells is rewritten",
       [](screen_model& m) {
         // After the a the cursor stands in column 2, so columns 2 to 4 are filled with three
         // blanks to reach column 5 without a CUP.
         m.set_cursor({2, 1});
         m.put('a');
         m.set_cursor({2, 5});
         m.put('b');
       },
       cursor_shape::hidden, cup(2, 1) + "a   b"},
      {"a gap of four cells costs a CUP",
       [](screen_model& m) {
         // Here columns 2 to 5 lie between the letters, one cell more than the longest gap that is
         // rewritten.
         m.set_cursor({2, 1});
         m.put('a');
         m.set_cursor({2, 6});
         m.put('b');
       },
       cursor_shape::hidden, cup(2, 1) + "a" + cup(2, 6) + "b"},
      {"the hidden cursor follows the print position",
       [](screen_model& m) {
         m.set_cursor({7, 3});
       },
       cursor_shape::hidden, cup(7, 3)},
      {"line end on the last viewport row scrolls rows 1 to 24",
       [](screen_model& m) {
         // A scroll limits the region to rows 1 to 24, goes to its bottom row and sends a line
         // feed there, which leaves row 25 alone. Resetting the region with ESC[r homes the
         // cursor, so a CUP has to follow.
         m.set_cursor({24, 1});
         m.put(13);
       },
       cursor_shape::hidden, SCROLL + "\n\x1b[r" + cup(24, 1)},
      {"text written before the scroll lands one row up",
       [](screen_model& m) {
         // The model has already moved the x to row 23 when render runs. The scroll must therefore
         // go out first and the x be drawn afterwards at its new row; drawn there before the
         // scroll, it would end up on row 22.
         m.set_cursor({24, 1});
         put_text(m, "x\r");
       },
       cursor_shape::hidden, SCROLL + "\n\x1b[r" + cup(23, 1) + "x" + cup(24, 1)},
      {"two scrolls in one step",
       [](screen_model& m) {
         // Both line ends share one region setup: one line feed for each scrolled row, then a
         // single reset.
         m.set_cursor({24, 1});
         put_text(m, "\r\r");
       },
       cursor_shape::hidden, SCROLL + "\n\n\x1b[r" + cup(24, 1)},
      {"beep", [](screen_model& m) { m.put(7); }, cursor_shape::hidden, "\a"},
      {"overwrite cursor: underline",
       [](screen_model& m) {
         m.set_cursor({1, 25});
       },
       cursor_shape::underline, cup(1, 25) + "\x1b[4 q" + SHOW},
      {"insert cursor: block",
       [](screen_model& m) {
         m.set_cursor({3, 7});
       },
       cursor_shape::block, cup(3, 7) + "\x1b[2 q" + SHOW},
      {"the cursor in the deferred wrap shows at column W",
       [](screen_model& m) {
         // Column 81 is one past the width of 80, the model's position after filling a row. No
         // such column exists on the terminal, so the visible cursor is held at column 80.
         m.set_cursor({1, 81});
       },
       cursor_shape::underline, cup(1, 80) + "\x1b[4 q" + SHOW},
      {"the hidden cursor in the deferred wrap: the last cell is rewritten",
       [](screen_model& m) {
         m.set_cursor({1, 80});
         m.put('$');
       },
       cursor_shape::hidden, cup(1, 80) + "$"},
      {"key row on: only the digits are written", [](screen_model& m) { m.toggle_key_row(); },
       cursor_shape::hidden,
       cup(25, 1) + "1" + cup(25, 9) + "2" + cup(25, 17) + "3" + cup(25, 25) + "4" + cup(25, 33) +
           "5" + cup(25, 41) + "6" + cup(25, 49) + "7" + cup(25, 57) + "8" + cup(25, 65) + "9" +
           cup(25, 73) + "10" + cup(1, 1)},
  };
  for (const step_case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new terminal for each case keeps the cases independent of their order.
    cleared_terminal terminal;
    c.change(terminal.model);
    EXPECT_EQ(terminal.step(c.wanted), c.expected);
  }
}

TEST(renderer, takes_the_screen_over_as_found) {
  // Before the first clear only what the program writes is drawn: the rest of
  // the terminal keeps what it showed, also when the viewport scrolls.
  lira::glyph_table glyphs;
  screen_model model;
  renderer painter(80, 25, glyphs);
  painter.set_terminal_cursor({5, 1});
  model.set_cursor({5, 1});
  put_text(model, "hi");
  painter.render(model, cursor_shape::hidden);
  // The modes moved the cursor home: it goes back first.
  EXPECT_EQ(painter.output(), HIDE + RUN_STATE + "\x1b[0m" + cup(5, 1) + "hi");
  painter.clear_output();
  model.set_cursor({24, 1});
  put_text(model, "x\r");
  painter.render(model, cursor_shape::hidden);
  EXPECT_EQ(painter.output(),
            "\x1b[1;24r" + cup(24, 1) + "\n\x1b[r" + cup(23, 1) + "x" + cup(24, 1));
}

TEST(renderer, a_run_continues_where_the_last_one_ended) {
  cleared_terminal terminal;
  terminal.model.set_cursor({2, 1});
  put_text(terminal.model, "AB");
  EXPECT_EQ(terminal.step(), cup(2, 1) + "AB");
  // Model and terminal both stand at (2, 3) after "AB", so no CUP is needed.
  put_text(terminal.model, "CD");
  EXPECT_EQ(terminal.step(), "CD");
}

TEST(renderer, only_cells_that_differ_are_written) {
  cleared_terminal terminal;
  put_text(terminal.model, "hello world");
  terminal.step();
  terminal.model.set_cursor({1, 1});
  // The first six cells match what is shown, so output starts at column 7. All five letters of
  // "there" differ from "world" in their places, which makes it a single run.
  put_text(terminal.model, "hello there");
  EXPECT_EQ(terminal.step(), cup(1, 7) + "there");
}

TEST(renderer, blank_tails_are_erased_long_ones_with_el) {
  cleared_terminal terminal;
  terminal.model.set_cursor({3, 1});
  put_text(terminal.model, "zz");
  terminal.model.set_cursor({4, 1});
  put_text(terminal.model, "zzzzzzzz");
  terminal.step();
  // Two stale cells are overwritten with blanks, eight are erased with EL, and rows that were
  // already blank produce nothing. The last CUP follows the print position, which clear moved
  // home.
  terminal.model.clear();
  EXPECT_EQ(terminal.step(), cup(3, 1) + "  " + cup(4, 1) + "\x1b[K" + cup(1, 1));
}

TEST(renderer, cursor_shapes_and_the_end) {
  cleared_terminal terminal;
  // These steps build on each other: a shape is sent only when it changes, and show or hide only
  // when visibility changes.
  EXPECT_EQ(terminal.step(cursor_shape::underline), "\x1b[4 q" + SHOW);
  EXPECT_EQ(terminal.step(cursor_shape::underline), "");
  EXPECT_EQ(terminal.step(cursor_shape::block), "\x1b[2 q");
  put_text(terminal.model, "x");
  // Hidden while drawing; shown again where the text left the cursor.
  EXPECT_EQ(terminal.step(cursor_shape::block), HIDE + "x" + SHOW);
  EXPECT_EQ(terminal.step(cursor_shape::hidden), HIDE);
  // Parameter 0 gives the terminal its default cursor shape back. It is expected here because
  // earlier steps changed the shape.
  EXPECT_EQ(terminal.finish(), "\x1b[0 q" + SHOW);
}

TEST(renderer, end_without_shape_change_shows_the_cursor_at_the_print_position) {
  cleared_terminal terminal;
  terminal.model.set_cursor({5, 1});
  // No shape was ever set, so no shape reset is sent.
  EXPECT_EQ(terminal.finish(), cup(5, 1) + SHOW);
}

TEST(renderer, deferred_wrap_is_mirrored_by_the_pending_wrap) {
  cleared_terminal terminal;
  terminal.model.set_cursor({2, 1});
  // 79 dashes and the bar make exactly 80 cells, leaving the model in its deferred wrap on row 2.
  put_text(terminal.model, std::string(79, '-') + "|");
  EXPECT_EQ(terminal.step(), cup(2, 1) + std::string(79, '-') + "|");
  // Writing column 80 left the terminal in its pending wrap: nothing to do.
  terminal.painter.place_cursor(terminal.model);
  EXPECT_EQ(terminal.painter.output(), "");
  // After raw output the last cell is written again to get there.
  terminal.painter.forget_cursor();
  // A CUP to column 80 alone would not put the terminal into its pending wrap; only printing a
  // character in the last column does.
  terminal.painter.place_cursor(terminal.model);
  EXPECT_EQ(terminal.painter.output(), cup(2, 80) + "|");
  terminal.painter.clear_output();
  // And the next drawing never relies on the pending wrap.
  terminal.model.put('n');
  // The model wraps the n to (3, 1), and the renderer addresses that cell explicitly.
  EXPECT_EQ(terminal.step(), cup(3, 1) + "n");
}

TEST(renderer, after_raw_output_the_end_leaves_the_cursor_where_the_report_put_it) {
  cleared_terminal terminal;
  terminal.model.toggle_key_row();
  terminal.step();
  // With the position unknown, the renderer cannot return to it by CUP. Erasing the key row is
  // therefore wrapped in ESC 7 and ESC 8, which save and restore the cursor.
  terminal.painter.forget_cursor();
  terminal.model.toggle_key_row();
  EXPECT_EQ(terminal.finish(),
            "\x1b"
            "7" +
                cup(25, 1) + "\x1b[K" +
                "\x1b"
                "8" +
                SHOW);
}

// Sets of the modes found, as TERMINAL_MODES' bits: IRM, DECOM, DECAWM,
// DECLRMM. The defaults are the run's: DECAWM alone set.
constexpr int IRM = 1;
constexpr int DECOM = 2;
constexpr int DECAWM = 4;
constexpr int DECLRMM = 8;
constexpr int DEFAULTS = DECAWM;
const std::string SAVE =
    "\x1b"
    "7";
const std::string RESTORE =
    "\x1b"
    "8";

struct modes_back_case {
  const char* what;
  int found;
  bool raw_placed_cursor;
  std::string expected;
};

// At the end each mode the terminal said was otherwise goes back; origin
// mode, which moves the cursor home, only where the cursor is put back
// after it (the cursor is at (1, 1), where the first clear left it).
TEST(renderer, the_end_puts_back_the_modes_found) {
  const modes_back_case cases[] = {
      {"the defaults: nothing", DEFAULTS, false, SHOW},
      {"insert mode set", DEFAULTS | IRM, false, "\x1b[4h" + SHOW},
      {"auto-wrap reset", 0, false, "\x1b[?7l" + SHOW},
      {"origin mode set, then the cursor", DEFAULTS | DECOM, false, "\x1b[?6h" + cup(1, 1) + SHOW},
      {"every one otherwise", IRM | DECOM | DECLRMM, false,
       "\x1b[4h\x1b[?6h\x1b[?7l\x1b[?69h" + cup(1, 1) + SHOW},
      {"after raw bytes, origin mode stays reset", DEFAULTS | IRM | DECOM, true, "\x1b[4h" + SHOW},
  };
  for (const modes_back_case& c : cases) {
    SCOPED_TRACE(c.what);
    cleared_terminal terminal;
    terminal.painter.set_found_modes(c.found);
    if (c.raw_placed_cursor) terminal.painter.forget_cursor();
    EXPECT_EQ(terminal.finish(), c.expected);
  }
  // A terminal never drawn on had its modes left alone.
  lira::glyph_table glyphs;
  screen_model model;
  renderer painter(80, 25, glyphs);
  painter.set_terminal_cursor({1, 1});
  painter.set_found_modes(IRM | DECOM);
  painter.finish(model);
  EXPECT_EQ(painter.output(), HIDE + SHOW);
}

struct hand_back_case {
  const char* what;
  int key_row;      // H when the key row shows, else 0
  int move_cursor;  // 0 when a report's raw bytes placed the cursor
  int found_modes;  // as the terminal said, once the run changed them
  std::string expected;
};

// What a signal handler writes: the key row erased, the modes found put
// back, the cursor where the screen had it (at the print position, or where
// raw bytes left it).
TEST(renderer, the_signal_hand_back) {
  const hand_back_case cases[] = {
      {"the cursor at the print position", 0, 1, DEFAULTS, cup(7, 12) + SHOW},
      {"the cursor where raw bytes left it", 0, 0, DEFAULTS, SHOW},
      {"the key row erased, then the print position", 25, 1, DEFAULTS,
       cup(25, 1) + "\x1b[K" + cup(7, 12) + SHOW},
      {"the key row erased, back to where raw bytes left the cursor", 25, 0, DEFAULTS,
       SAVE + cup(25, 1) + "\x1b[K" + RESTORE + SHOW},
      {"the modes found, then the print position", 0, 1, IRM | DECOM | DECLRMM,
       "\x1b[4h\x1b[?6h\x1b[?7l\x1b[?69h" + cup(7, 12) + SHOW},
      {"the modes found but origin mode, where raw bytes left the cursor", 25, 0,
       IRM | DECOM | DECLRMM,
       SAVE + cup(25, 1) + "\x1b[K" + RESTORE + "\x1b[4h\x1b[?7l\x1b[?69h" + SHOW},
  };
  for (const hand_back_case& c : cases) {
    SCOPED_TRACE(c.what);
    lira::display_hand_back view;
    view.row = 7;
    view.column = 12;
    view.key_row = c.key_row;
    view.move_cursor = c.move_cursor;
    view.modes_changed = 1;
    view.found_modes = c.found_modes;
    char out[lira::HAND_BACK_CAPACITY];
    EXPECT_EQ(std::string(out, lira::compose_hand_back(view, out)), c.expected);
    // Before the run changed them, the modes are left alone: as if found
    // at their defaults.
    view.modes_changed = 0;
    const std::string untouched(out, lira::compose_hand_back(view, out));
    view.modes_changed = 1;
    view.found_modes = DEFAULTS;
    EXPECT_EQ(untouched, std::string(out, lira::compose_hand_back(view, out)));
  }
}

// A stop hands the modes back too, with the shape found; the continue's
// redraw sets the run's again.
TEST(renderer, the_stop_hand_back_puts_back_the_modes_found) {
  const hand_back_case cases[] = {
      {"the defaults", 0, 1, DEFAULTS, "\x1b[0 q" + SHOW},
      {"insert mode set", 0, 1, DEFAULTS | IRM, "\x1b[4h\x1b[0 q" + SHOW},
      {"origin mode set, then the cursor", 0, 1, DEFAULTS | DECOM,
       "\x1b[?6h" + cup(7, 12) + "\x1b[0 q" + SHOW},
      {"origin mode stays reset where raw bytes left the cursor", 0, 0, DEFAULTS | DECOM,
       "\x1b[0 q" + SHOW},
  };
  for (const hand_back_case& c : cases) {
    SCOPED_TRACE(c.what);
    lira::display_hand_back view;
    view.row = 7;
    view.column = 12;
    view.move_cursor = c.move_cursor;
    view.modes_changed = 1;
    view.found_modes = c.found_modes;
    char out[lira::HAND_BACK_CAPACITY];
    EXPECT_EQ(std::string(out, lira::compose_stop_hand_back(view, out)), c.expected);
  }
}

TEST(renderer, a_smaller_terminal_gets_what_fits_and_no_scroll_region) {
  cleared_terminal terminal;
  terminal.painter.set_terminal_size(40, 10);
  terminal.painter.invalidate();
  terminal.model.mark_all_dirty();
  std::string expected = HIDE + RUN_STATE + "\x1b[0m";
  for (int row = 1; row <= 10; ++row) expected += cup(row, 1) + std::string(40, ' ');
  EXPECT_EQ(terminal.step(), expected + cup(1, 1));

  terminal.model.set_cursor({24, 1});
  put_text(terminal.model, "\r");
  terminal.model.set_cursor({1, 1});
  put_text(terminal.model, "top");
  // Without a scroll region the viewport is rewritten; rows past the
  // terminal's height are not drawn.
  expected = "top" + std::string(37, ' ');
  for (int row = 2; row <= 10; ++row) expected += cup(row, 1) + std::string(40, ' ');
  EXPECT_EQ(terminal.step(), expected + cup(1, 4));
}

TEST(renderer, other_charsets_get_their_own_bytes_or_the_substitute) {
  lira::glyph_table latin5 = lira::glyph_table_for_charset("ISO-8859-9");
  // The table falls back to UTF-8 when the charset cannot be converted, and the single-byte
  // expectations below would then not apply.
  if (latin5.is_utf8()) GTEST_SKIP() << "iconv lacks ISO-8859-9";
  screen_model model;
  renderer painter(80, 25, latin5);
  model.clear();
  painter.render(model, cursor_shape::hidden);
  painter.clear_output();
  model.set_cursor({2, 1});
  // The four Turkish capitals each become one ISO-8859-9 byte, for example \x98 becomes \xDD. Byte
  // 1 is drawn as a smiley, which that charset lacks, so a question mark stands in and still fills
  // one cell.
  put_text(model, "\x80\x98\x9E\xA6\x01");
  painter.render(model, cursor_shape::hidden);
  EXPECT_EQ(painter.output(), cup(2, 1) + "\xC7\xDD\xDE\xD0?");
}

}  // namespace
}  // namespace lira_test

namespace lira_test {
namespace {

// Every CUP in the bytes, as (row, column).
std::vector<std::pair<int, int>> cups_in(const std::string& bytes) {
  std::vector<std::pair<int, int>> found;
  for (std::size_t at = bytes.find("\x1b["); at != std::string::npos;
       at = bytes.find("\x1b[", at + 2)) {
    int row = 0;
    int column = 0;
    char end = 0;
    if (std::sscanf(bytes.c_str() + at, "\x1b[%d;%d%c", &row, &column, &end) == 3 && end == 'H')
      found.emplace_back(row, column);
  }
  return found;
}

// For every terminal smaller than the model and every cursor row, no CUP
// leaves the terminal, and the cursor ends on its cell of the viewport: the
// last row when the model's row lies below the terminal.
TEST(renderer_viewport, every_cup_stays_on_the_terminal_and_the_cursor_on_its_row) {
  for (int height : {1, 2, 3, 8, 24}) {
    for (int width : {1, 2, 40, 79}) {
      for (int cursor_row : {1, 2, 9, 24, 25}) {
        cleared_terminal terminal;
        terminal.painter.set_terminal_size(width, height);
        terminal.painter.invalidate();
        terminal.model.mark_all_dirty();
        terminal.model.set_cursor({cursor_row, 1});
        put_text(terminal.model, "row text");
        const std::string bytes = terminal.step(cursor_shape::underline);
        const auto cups = cups_in(bytes);
        ASSERT_FALSE(cups.empty());
        for (auto [row, column] : cups) {
          EXPECT_GE(row, 1);
          EXPECT_LE(row, height) << width << "x" << height << " cursor row " << cursor_row;
          EXPECT_GE(column, 1);
          EXPECT_LE(column, width) << width << "x" << height << " cursor row " << cursor_row;
        }
        const int expected_row = std::min(cursor_row, height);
        const int expected_column = std::min(9, width);
        EXPECT_EQ(cups.back(), std::make_pair(expected_row, expected_column))
            << width << "x" << height << " cursor row " << cursor_row;
        // The row with the cursor is drawn on that terminal row.
        const int left = 9 > width ? 9 - width + 1 : 1;
        const std::string shown =
            std::string("row text ")
                .substr(static_cast<std::size_t>(left - 1),
                        static_cast<std::size_t>(std::min(width, 9 - left + 1)));
        EXPECT_NE(bytes.find(cup(expected_row, 1) + shown), std::string::npos)
            << width << "x" << height << " cursor row " << cursor_row << ": " << bytes;
      }
    }
  }
}

// Raw bytes after the model's step are written again, from where they
// began, when the terminal is redrawn.
TEST(renderer_viewport, a_redraw_writes_the_raw_bytes_again_where_they_began) {
  cleared_terminal terminal;
  terminal.model.set_cursor({3, 5});
  terminal.painter.place_cursor(terminal.model);
  terminal.painter.clear_output();
  const std::string report = "\r\nOverflow\r\n\r\nHit any key to return to system";
  terminal.painter.record_raw(reinterpret_cast<const unsigned char*>(report.data()), report.size());
  terminal.painter.forget_cursor();
  terminal.painter.invalidate();
  terminal.model.mark_all_dirty();
  terminal.painter.render(terminal.model, cursor_shape::hidden);
  terminal.painter.replay_raw();
  const std::string bytes = terminal.painter.output();
  const std::string tail = cup(3, 5) + report;
  ASSERT_GE(bytes.size(), tail.size());
  EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
  // Once the model's cursor is placed again, nothing is kept.
  terminal.painter.clear_output();
  terminal.painter.place_cursor(terminal.model);
  terminal.painter.clear_output();
  terminal.painter.replay_raw();
  EXPECT_EQ(terminal.painter.output(), "");
}

}  // namespace
}  // namespace lira_test
