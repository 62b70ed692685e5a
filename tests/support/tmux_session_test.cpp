// The tmux harness itself: a session ends its server and removes its socket.
#include "support/tmux_session.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

namespace lira_test {
namespace {

TEST(tmux_session, leaves_no_socket) {
  std::string socket;
  {
    tmux_session tmux("echo up");
    ASSERT_TRUE(tmux.wait_for_row(0, "up")) << tmux.dump();
    socket = tmux.socket_path();
    EXPECT_EQ(access(socket.c_str(), F_OK), 0);
  }
  EXPECT_NE(access(socket.c_str(), F_OK), 0);
}

}  // namespace
}  // namespace lira_test
