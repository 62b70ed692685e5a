// The browser edition against the terminal edition: for hard amounts, the
// screen after the result is the same in Chromium as in tmux, row for row.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "program/cp857_text.hpp"
#include "support/tmux_session.hpp"

namespace lira_test {
namespace {

// The exit status that means "skipped", both when rows.mjs returns it and when this program does.
constexpr int SKIP = 77;
constexpr int ROWS = 25;

// What rows.mjs printed, and its exit status (-1 when it did not exit).
struct browser_run {
  std::vector<std::string> lines;
  int status = -1;
};

// Passes each case as a screen and a typed amount, in table order, so the output comes back as one
// block of rows per case. The amounts stand in plain single quotes and must contain none
// themselves.
browser_run browser_rows() {
  std::string command = std::string(LIRA_NODE) + " " + LIRA_WEB_TESTS + "/rows.mjs " + LIRA_SITE;
  for (const result_case& c : RESULT_LINES) {
    command += std::string(" ") + c.screen + " '" + c.typed + "'";
  }
  browser_run run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::string line;
  // A line counts only once its newline arrives; an unfinished last line is dropped.
  for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe)) {
    if (c == '\n') {
      run.lines.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(c);
    }
  }
  const int status = pclose(pipe);
  if (status != -1 && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  return run;
}

TEST(web_rows, result_screens_match_the_terminal) {
  const browser_run run = browser_rows();
  if (run.status == SKIP) GTEST_SKIP() << (run.lines.empty() ? "" : run.lines.front());
  const std::vector<std::string>& browser = run.lines;
  // Also keeps the indexing below in range: two cases need exactly 50 lines.
  ASSERT_EQ(browser.size(), std::size(RESULT_LINES) * ROWS) << "rows.mjs did not finish";
  tmux_session tmux(LIRA_BINARY);
  ASSERT_TRUE(tmux.wait_for_row(3, std::string(MENU_THREE))) << tmux.dump();
  // First browser row of the current case: 0, then 25, then 50.
  std::size_t at = 0;
  for (const result_case& c : RESULT_LINES) {
    SCOPED_TRACE(c.typed);
    tmux.type(std::string(1, c.screen));
    // The amount is typed only once the prompt is up, so no key goes to the menu.
    ASSERT_TRUE(tmux.wait_for([&] { return tmux.row(1).empty() && tmux.row(0).ends_with(":?"); }))
        << tmux.dump();
    tmux.type(c.typed);
    tmux.send_keys({"Enter"});
    ASSERT_TRUE(tmux.wait_for_row(2, std::string(AFTER_RESULT))) << tmux.dump();
    const std::vector<std::string> terminal = tmux.screen();
    ASSERT_EQ(terminal.size(), static_cast<std::size_t>(ROWS));
    for (int row = 0; row < ROWS; ++row) {
      EXPECT_EQ(browser[at + static_cast<std::size_t>(row)],
                terminal[static_cast<std::size_t>(row)])
          << "row " << row + 1;
    }
    at += ROWS;
    // Back to the menu, where the next case, or the final "3" that ends the program, expects to
    // start.
    tmux.type("1");
    ASSERT_TRUE(tmux.wait_for_row(3, std::string(MENU_THREE))) << tmux.dump();
  }
  tmux.type("3");
  EXPECT_EQ(tmux.wait_exit(), 0);
}

}  // namespace
}  // namespace lira_test

int main(int argc, char** argv) {
  // Decided before GoogleTest starts, so a skipped build launches neither browser nor tmux.
  if (std::string(LIRA_WEB_SKIP).size() > 0) {
    std::printf("skipped: %s\n", LIRA_WEB_SKIP);
    return lira_test::SKIP;
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
