// The standard streams' errors: the one reporter's line, lira's words and the
// system's text; a write error is said once, however many of the writes
// after it fail too (the ending still writes what it holds).
#include "console/redirected/stream_io.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "console/memory/memory_front_end.hpp"
#include "support/child_run.hpp"

namespace lira_test {
namespace {

TEST(stream_io, the_reporter_says_lira_s_words_then_the_system_s_text) {
  struct case_row {
    const char* what;
    int error;
    const char* line;
  };
  const case_row cases[] = {
      {"write", ENOSPC, "lira: write error: No space left on device\n"},
      {"write", EPIPE, "lira: write error: Broken pipe\n"},
      {"read", EIO, "lira: read error: Input/output error\n"},
      {"read", EBADF, "lira: read error: Bad file descriptor\n"},
  };
  for (const case_row& row : cases) {
    EXPECT_EQ(run_in_child([&] { lira::say_stream_error(row.what, row.error); }).said, row.line)
        << row.what << " " << row.error;
  }
}

TEST(stream_io, the_last_error_is_the_failed_write_s) {
  const std::string said = run_in_child([] {
                             const int full = open("/dev/full", O_WRONLY);
                             if (!lira::write_all(full, "x", 1))
                               lira::say_stream_error("write", lira::last_stream_error());
                           }).said;
  EXPECT_EQ(said, "lira: write error: No space left on device\n");
}

TEST(stream_io, a_write_error_is_said_once_however_many_writes_fail) {
  const child_run ran = run_in_child([] {
    const int full = open("/dev/full", O_WRONLY);
    dup2(full, STDOUT_FILENO);
    lira::console_start_in_memory({80, 25, false});
    // The ending's own writes fail as well.
    lira::observe_memory_exit([](int) {
      static const unsigned char later[] = {'l', 'a', 't', 'e', 'r'};
      for (int i = 0; i < 3; ++i) lira::write_output(later, sizeof later);
    });
    static const unsigned char first[] = {'f', 'i', 'r', 's', 't'};
    lira::write_output(first, sizeof first);
  });
  EXPECT_EQ(ran.said, "lira: write error: No space left on device\n");
  ASSERT_TRUE(WIFEXITED(ran.status));
  EXPECT_EQ(WEXITSTATUS(ran.status), 255);
}

}  // namespace
}  // namespace lira_test
