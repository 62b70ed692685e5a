// In a terminal the options take nothing of it: no screen clearing, no raw
// mode (the filter's typing echoes as in any cooked-mode program), and the
// settings are those from before.
#include <gtest/gtest.h>

#include <string>

#include "support/tmux_session.hpp"

namespace lira_test {
namespace {

TEST(command_line_terminal, filter_leaves_the_terminal_alone) {
  tmux_session tmux("echo before; " + std::string(LIRA_BINARY) + " --ytl-to-tl 2.5; " +
                    std::string(LIRA_BINARY) + " --tl-to-ytl");
  ASSERT_TRUE(tmux.wait_for_row(1, "2500000")) << tmux.dump();
  ASSERT_TRUE(tmux.enter_line("123456789", 3, "123.4568")) << tmux.dump();
  EXPECT_EQ(tmux.row(0), "before");
  EXPECT_EQ(tmux.row(2), "123456789");
  tmux.send_keys({"C-d"});
  EXPECT_EQ(tmux.wait_exit(), 0);
  EXPECT_EQ(tmux.stty_after(), tmux.stty_before());
}

}  // namespace
}  // namespace lira_test
