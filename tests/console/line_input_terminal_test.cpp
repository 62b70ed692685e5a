// The input statement on a real terminal (tmux, 80 x 25, UTF-8): the fixture
// asks for a single again and again and prints each accepted value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/tmux_session.hpp"

namespace lira_test {
namespace {

const std::string PROMPT_ROW = "YTL DEĞERİNİ GİRİNİZ :?";  // trailing blank trimmed by tmux
const std::string PROMPT = PROMPT_ROW + " ";

bool cursor_at(tmux_session& tmux, int x, int y) {
  return tmux.wait_for([&] { return tmux.cursor().x == x && tmux.cursor().y == y; });
}

void wait_prompt(tmux_session& tmux, int row) {
  ASSERT_TRUE(tmux.wait_for_row(row, PROMPT_ROW)) << tmux.dump();
  ASSERT_TRUE(cursor_at(tmux, 24, row)) << tmux.dump();
}

TEST(line_input_terminal, prompt_typing_and_enter) {
  tmux_session tmux(LINE_INPUT_FIXTURE);
  wait_prompt(tmux, 0);
  EXPECT_TRUE(tmux.cursor_visible()) << "the cursor shows while a key is awaited";
  tmux.type("5");
  ASSERT_TRUE(tmux.wait_for_row(0, PROMPT + "5")) << tmux.dump();
  EXPECT_TRUE(cursor_at(tmux, 25, 0)) << tmux.dump();
  tmux.send_keys({"Enter"});
  ASSERT_TRUE(tmux.wait_for_row(1, " 5")) << tmux.dump();
  wait_prompt(tmux, 2);
  tmux.send_keys({"Enter"});
  ASSERT_TRUE(tmux.wait_for_row(3, " 0")) << "an empty line gives 0\n" << tmux.dump();
  wait_prompt(tmux, 4);
}

TEST(line_input_terminal, redo_from_start_rows) {
  struct redo_case {
    std::string typed;
    std::vector<std::string> answer;  // the rows between the line and the next prompt
  };
  const std::vector<redo_case> cases = {
      {"abc", {"", "Redo from start"}},
      {"1e40", {"", "Overflow", "Redo from start"}},
  };
  tmux_session tmux(LINE_INPUT_FIXTURE);
  int row = 0;
  wait_prompt(tmux, row);
  for (const redo_case& c : cases) {
    SCOPED_TRACE(c.typed);
    tmux.type(c.typed);
    tmux.send_keys({"Enter"});
    const int next_prompt = row + 1 + static_cast<int>(c.answer.size());
    wait_prompt(tmux, next_prompt);
    EXPECT_EQ(tmux.row(row), PROMPT + c.typed);
    for (std::size_t i = 0; i < c.answer.size(); ++i) {
      EXPECT_EQ(tmux.row(row + 1 + static_cast<int>(i)), c.answer[i]);
    }
    row = next_prompt;
  }
}

// Editing keys arrive as the terminal's escape sequences.
TEST(line_input_terminal, editing_keys) {
  struct editing_case {
    std::vector<std::vector<std::string>> keys;  // send-keys calls, in order
    std::string shown;                           // the edited line
    std::string value;                           // the printed value
  };
  const std::vector<editing_case> cases = {
      {{{"-l", "123"}, {"Home"}, {"-l", "9"}}, "923", " 923"},
      {{{"-l", "123"}, {"Home"}, {"IC"}, {"-l", "9"}}, "9123", " 9123"},
      {{{"-l", "12"}, {"Right"}, {"-l", "3"}}, "12 3", " 123"},
      {{{"-l", "12"}, {"Right"}}, "12", " 12"},  // the blank is trimmed by tmux
      {{{"-l", "12"}, {"Left"}, {"-l", "5"}}, "15", " 15"},
      {{{"-l", "123"}, {"Left"}, {"Left"}, {"DC"}}, "13", " 13"},
      {{{"-l", "45"}, {"End"}, {"BSpace"}}, "4", " 4"},
  };
  tmux_session tmux(LINE_INPUT_FIXTURE);
  int row = 0;
  for (const editing_case& c : cases) {
    SCOPED_TRACE(c.shown);
    wait_prompt(tmux, row);
    for (const auto& keys : c.keys) tmux.send_keys(keys);
    ASSERT_TRUE(tmux.wait_for_row(row, PROMPT + c.shown)) << tmux.dump();
    tmux.send_keys({"Enter"});
    ASSERT_TRUE(tmux.wait_for_row(row + 1, c.value)) << tmux.dump();
    row += 2;
  }
  // Esc erases the line; a key sent at once after it could be read as an
  // Alt combination, so the next one waits for the erased line.
  wait_prompt(tmux, row);
  tmux.type("77");
  ASSERT_TRUE(tmux.wait_for_row(row, PROMPT + "77")) << tmux.dump();
  tmux.send_keys({"Escape"});
  ASSERT_TRUE(tmux.wait_for_row(row, PROMPT_ROW)) << tmux.dump();
  EXPECT_TRUE(cursor_at(tmux, 24, row)) << tmux.dump();
  ASSERT_TRUE(tmux.enter_line("6", row + 1, " 6")) << tmux.dump();
}

TEST(line_input_terminal, ctrl_t_toggles_the_key_row) {
  tmux_session tmux(LINE_INPUT_FIXTURE);
  wait_prompt(tmux, 0);
  tmux.type("1");
  tmux.send_keys({"C-t"});
  ASSERT_TRUE(tmux.wait_for_row(
      24, "1       2       3       4       5       6       7       8       9       10"))
      << tmux.dump();
  EXPECT_TRUE(cursor_at(tmux, 25, 0)) << tmux.dump();
  tmux.send_keys({"C-t"});
  ASSERT_TRUE(tmux.wait_for_row(24, "")) << tmux.dump();
  tmux.type("2");
  ASSERT_TRUE(tmux.wait_for_row(0, PROMPT + "12")) << tmux.dump();
}

TEST(line_input_terminal, ctrl_c_breaks_at_the_end_of_the_line) {
  tmux_session tmux(LINE_INPUT_FIXTURE);
  wait_prompt(tmux, 0);
  tmux.type("123");
  tmux.send_keys({"Home"});
  ASSERT_TRUE(cursor_at(tmux, 24, 0)) << tmux.dump();
  tmux.send_keys({"C-c"});
  ASSERT_TRUE(tmux.wait_for_row(0, PROMPT + "123*Break*")) << tmux.dump();
  ASSERT_TRUE(tmux.wait_for_row(1, "Hit any key to return to system")) << tmux.dump();
  tmux.type("x");
  EXPECT_EQ(tmux.wait_exit(), 0);
  EXPECT_EQ(tmux.stty_before(), tmux.stty_after());
}

}  // namespace
}  // namespace lira_test
