// The screen as a terminal shows it (tmux, 80 x 25, UTF-8): scrolling of the
// viewport under a function-key row that stays, and the hand-back at the end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "support/tmux_session.hpp"

namespace lira_test {
namespace {

const std::string PROMPT = "TL DEĞERİNİ GİRİNİZ :?";  // trailing blank trimmed
const std::string REDO = "Redo from start";
const std::string KEY_ROW =
    "1       2       3       4       5       6       7       8       9       10";

TEST(screen_on_terminal, viewport_scrolls_under_the_key_row_and_the_end_blanks_it) {
  if (access(LIRA_BINARY, X_OK) != 0) GTEST_SKIP() << "lira is not built";
  tmux_session tmux(LIRA_BINARY);
  ASSERT_TRUE(tmux.wait_for_row(3, "ÇIKIŞ İÇİN    (3)")) << tmux.dump();
  tmux.type("2");
  ASSERT_TRUE(tmux.wait_for_row(0, PROMPT)) << tmux.dump();
  tmux.send_keys({"C-t"});
  ASSERT_TRUE(tmux.wait_for_row(24, KEY_ROW)) << tmux.dump();
  // Nine refused lines of three rows each: 28 rows in a viewport of 24.
  for (int attempt = 1; attempt <= 9; ++attempt) {
    tmux.type("a" + std::to_string(attempt));
    tmux.send_keys({"Enter"});
  }
  ASSERT_TRUE(tmux.wait_for([&] {
    return tmux.row(20) == PROMPT + " a9" && tmux.row(23) == PROMPT;
  })) << tmux.dump();
  EXPECT_EQ(tmux.row(0), "");
  EXPECT_EQ(tmux.row(1), REDO);
  EXPECT_EQ(tmux.row(2), PROMPT + " a3");
  for (int attempt = 3; attempt <= 9; ++attempt) {
    int row = 3 * (attempt - 3) + 2;
    EXPECT_EQ(tmux.row(row), PROMPT + " a" + std::to_string(attempt)) << row;
    EXPECT_EQ(tmux.row(row + 1), "") << row + 1;
    EXPECT_EQ(tmux.row(row + 2), REDO) << row + 2;
  }
  EXPECT_EQ(tmux.row(24), KEY_ROW);
  EXPECT_TRUE(tmux.wait_for([&] { return tmux.cursor_visible(); }));
  EXPECT_EQ(tmux.cursor().y, 23);
  EXPECT_EQ(tmux.cursor().x, 23);

  tmux.type("5");
  tmux.send_keys({"Enter"});
  tmux.type("3");
  ASSERT_EQ(tmux.wait_exit(), 0) << tmux.dump();
  // The farewell's line end scrolled it up one row; the key row is blank.
  EXPECT_EQ(tmux.row(22), "IYI GUNLER");
  EXPECT_EQ(tmux.row(23), "");
  EXPECT_EQ(tmux.row(24), "");
  EXPECT_TRUE(tmux.cursor_visible());
  EXPECT_EQ(tmux.cursor().y, 23);
  EXPECT_EQ(tmux.cursor().x, 0);
}

// Every cell is light grey on black (attribute 07h): the terminal's own
// default colours, whatever colours and attributes an earlier program left set.
TEST(screen_on_terminal, every_cell_has_the_terminal_default_colours) {
  tmux_session tmux("printf '\\033[1;5;7;31;44m'; " LIRA_BINARY);
  ASSERT_TRUE(tmux.wait_for_row(3, "ÇIKIŞ İÇİN    (3)")) << tmux.dump();
  tmux.type("2");
  ASSERT_TRUE(tmux.wait_for_row(0, PROMPT)) << tmux.dump();
  tmux.send_keys({"C-t"});
  ASSERT_TRUE(tmux.enter_line("5", 0, PROMPT + " 5")) << tmux.dump();
  ASSERT_TRUE(tmux.wait_for_row(24, KEY_ROW)) << tmux.dump();
  ASSERT_TRUE(tmux.wait_for([&] { return tmux.row(2).rfind("ANA MENU", 0) == 0; })) << tmux.dump();
  const std::string shown = tmux.styled_screen();
  EXPECT_EQ(shown.find('\x1b'), std::string::npos) << shown;
  tmux.type("3");
  EXPECT_EQ(tmux.wait_exit(), 0) << tmux.dump();
}

// A terminal shrunk below the model shows the model's rows that end at the
// cursor's row, and the columns that end at its column: the line being
// typed is always on it, with the cursor.
TEST(terminal_viewport, a_shrunken_terminal_shows_the_line_being_typed) {
  tmux_session tmux(LIRA_BINARY);
  ASSERT_TRUE(tmux.wait_for_row(3, "ÇIKIŞ İÇİN    (3)")) << tmux.dump();
  tmux.type("2");
  ASSERT_TRUE(tmux.wait_for_row(0, PROMPT)) << tmux.dump();
  tmux.resize(60, 8);
  ASSERT_TRUE(tmux.wait_for([&] { return tmux.pane_format("#{pane_height}") == "8"; }));
  for (int i = 0; i < 3; ++i) {
    tmux.type("abc");
    tmux.send_keys({"Enter"});
  }
  tmux.type("4242");
  // Model row 10 is the terminal's last row.
  ASSERT_TRUE(tmux.wait_for_row(7, PROMPT + " 4242")) << tmux.dump();
  EXPECT_EQ(tmux.row(6), REDO);
  EXPECT_TRUE(tmux.wait_for([&] { return tmux.cursor().y == 7 && tmux.cursor().x == 27; }))
      << tmux.dump();
  EXPECT_TRUE(tmux.cursor_visible());
  // Typed on past the terminal's 60 columns: the columns that end at the
  // cursor's (model column 71: columns 12 to 71).
  tmux.type("1234567890123456789012345678901234567890123");
  ASSERT_TRUE(tmux.wait_for([&] { return tmux.cursor().x == 59; })) << tmux.dump();
  EXPECT_EQ(tmux.row(7), " GİRİNİZ :? 42421234567890123456789012345678901234567890123")
      << tmux.dump();
  tmux.send_keys({"Escape"});
  ASSERT_TRUE(tmux.wait_for_row(7, PROMPT)) << tmux.dump();
  EXPECT_TRUE(tmux.wait_for([&] { return tmux.cursor().x == 23; })) << tmux.dump();
}

// A terminal of one row shows the model's row with the cursor, and nothing
// is drawn past its size; one row and one column works too.
TEST(terminal_viewport, a_one_row_terminal_shows_the_cursors_row) {
  tmux_session tmux(LIRA_BINARY, 80, 1);
  tmux.type("2");
  ASSERT_TRUE(tmux.wait_for_row(0, PROMPT)) << tmux.dump();
  tmux.type("123");
  ASSERT_TRUE(tmux.wait_for_row(0, PROMPT + " 123")) << tmux.dump();
  tmux.send_keys({"Enter"});
  // The after-result menu waits below its row: the row shown is blank.
  ASSERT_TRUE(tmux.wait_for_row(0, "")) << tmux.dump();
  tmux.type("3");
  EXPECT_EQ(tmux.wait_exit(), 0);
  EXPECT_EQ(tmux.screen().size(), 1u);

  // One cell: the cursor's, where the next character goes.
  tmux_session tiny(LIRA_BINARY, 1, 1);
  // The menu polls with the cursor hidden, the editor waits with it shown.
  ASSERT_TRUE(tiny.wait_for([&] { return !tiny.cursor_visible(); })) << tiny.dump();
  tiny.type("2");
  ASSERT_TRUE(tiny.wait_for([&] { return tiny.cursor_visible(); })) << tiny.dump();
  tiny.type("5");
  tiny.send_keys({"Enter"});
  ASSERT_TRUE(tiny.wait_for([&] { return !tiny.cursor_visible(); })) << tiny.dump();
  tiny.type("3");
  EXPECT_EQ(tiny.wait_exit(), 0);
  EXPECT_EQ(tiny.stty_before(), tiny.stty_after());
}

}  // namespace
}  // namespace lira_test
