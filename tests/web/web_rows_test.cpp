// The browser edition against the terminal edition: for hard amounts, the
// screen after the result is the same in Chromium as in tmux, row for row.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "program/cp857_text.hpp"
#include "support/tmux_session.hpp"

namespace lira_test {
namespace {

constexpr int SKIP = 77;
constexpr int ROWS = 25;

std::vector<std::string> browser_rows() {
  std::string command = std::string(LIRA_NODE) + " " + LIRA_WEB_TESTS + "/rows.mjs " + LIRA_SITE;
  for (const result_case& c : RESULT_LINES) {
    command += std::string(" ") + c.screen + " '" + c.typed + "'";
  }
  std::vector<std::string> lines;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return lines;
  std::string line;
  for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe)) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(c);
    }
  }
  pclose(pipe);
  return lines;
}

TEST(WebRows, ResultScreensMatchTheTerminal) {
  const std::vector<std::string> browser = browser_rows();
  ASSERT_EQ(browser.size(), std::size(RESULT_LINES) * ROWS) << "rows.mjs did not finish";
  tmux_session tmux(LIRA_BINARY);
  ASSERT_TRUE(tmux.wait_for_row(3, std::string(MENU_THREE))) << tmux.dump();
  std::size_t at = 0;
  for (const result_case& c : RESULT_LINES) {
    SCOPED_TRACE(c.typed);
    tmux.type(std::string(1, c.screen));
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
    tmux.type("1");
    ASSERT_TRUE(tmux.wait_for_row(3, std::string(MENU_THREE))) << tmux.dump();
  }
  tmux.type("3");
  EXPECT_EQ(tmux.wait_exit(), 0);
}

bool chromium_installed() {
  const char* path = std::getenv("PATH");
  std::string rest = path == nullptr ? "" : path;
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string dir = rest.substr(0, colon);
    if (FILE* file = std::fopen((dir + "/chromium").c_str(), "rb")) {
      std::fclose(file);
      return true;
    }
    rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
  }
  return false;
}

}  // namespace
}  // namespace lira_test

int main(int argc, char** argv) {
  if (std::string(LIRA_WEB_SKIP).size() > 0) {
    std::printf("skipped: %s\n", LIRA_WEB_SKIP);
    return lira_test::SKIP;
  }
  if (!lira_test::chromium_installed()) {
    std::printf("skipped: chromium is not installed\n");
    return lira_test::SKIP;
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
