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

}  // namespace
}  // namespace lira_test
