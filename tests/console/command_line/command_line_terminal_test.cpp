// In a terminal the options take nothing of it: no screen clearing, no raw
// mode (the filter's typing echoes as in any cooked-mode program), and the
// settings are those from before.
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "support/tmux_session.hpp"

namespace lira_test {
namespace {

TEST(CommandLineTerminal, FilterLeavesTheTerminalAlone) {
  tmux_session tmux("echo before; " + std::string(LIRA_BINARY) + " --ytl-to-tl 2.5; " +
                    std::string(LIRA_BINARY) + " --tl-to-ytl");
  ASSERT_TRUE(tmux.wait_for_row(1, "2500000")) << tmux.dump();
  tmux.type("123456789");
  tmux.send_keys({"Enter"});
  ASSERT_TRUE(tmux.wait_for_row(3, "123.4568")) << tmux.dump();
  EXPECT_EQ(tmux.row(0), "before");
  EXPECT_EQ(tmux.row(2), "123456789");
  tmux.send_keys({"C-d"});
  EXPECT_EQ(tmux.wait_exit(), 0);
  EXPECT_EQ(tmux.stty_after(), tmux.stty_before());
}

// The sockets in tmux's folder that this process's sessions named.
int own_sockets() {
  const char* folder = std::getenv("TMUX_TMPDIR");
  std::string path = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") +
                     "/tmux-" + std::to_string(getuid());
  std::string prefix = "lira-test-" + std::to_string(getpid()) + "-";
  int count = 0;
  if (DIR* listing = opendir(path.c_str())) {
    while (dirent* entry = readdir(listing))
      count += std::string(entry->d_name).rfind(prefix, 0) == 0;
    closedir(listing);
  }
  return count;
}

// The harness ends its server and removes its socket with the session.
TEST(CommandLineTerminal, HarnessLeavesNoSocket) {
  {
    tmux_session tmux("echo up");
    ASSERT_TRUE(tmux.wait_for_row(0, "up")) << tmux.dump();
    EXPECT_EQ(own_sockets(), 1);
  }
  EXPECT_EQ(own_sockets(), 0);
}

}  // namespace
}  // namespace lira_test
