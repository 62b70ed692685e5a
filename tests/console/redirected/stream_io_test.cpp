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

namespace lira_test {
namespace {

// What a child wrote on standard error while running `run`.
template <typename Run>
std::string said_on_standard_error(Run run) {
  int errors[2];
  if (pipe(errors) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    dup2(errors[1], STDERR_FILENO);
    close(errors[0]);
    run();
    _exit(0);
  }
  close(errors[1]);
  std::string said;
  char chunk[256];
  for (ssize_t got; (got = read(errors[0], chunk, sizeof chunk)) > 0;)
    said.append(chunk, static_cast<std::size_t>(got));
  close(errors[0]);
  waitpid(child, nullptr, 0);
  return said;
}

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
    EXPECT_EQ(said_on_standard_error([&] { lira::say_stream_error(row.what, row.error); }),
              row.line)
        << row.what << " " << row.error;
  }
}

TEST(stream_io, the_last_error_is_the_failed_write_s) {
  const std::string said = said_on_standard_error([] {
    const int full = open("/dev/full", O_WRONLY);
    if (!lira::write_all(full, "x", 1)) lira::say_stream_error("write", lira::last_stream_error());
  });
  EXPECT_EQ(said, "lira: write error: No space left on device\n");
}

TEST(stream_io, a_write_error_is_said_once_however_many_writes_fail) {
  int errors[2];
  ASSERT_EQ(pipe(errors), 0);
  const pid_t child = fork();
  if (child == 0) {
    const int full = open("/dev/full", O_WRONLY);
    dup2(full, STDOUT_FILENO);
    dup2(errors[1], STDERR_FILENO);
    close(errors[0]);
    lira::console_start_in_memory({80, 25, false});
    // The ending's own writes fail as well.
    lira::observe_memory_exit([](int) {
      static const unsigned char later[] = {'l', 'a', 't', 'e', 'r'};
      for (int i = 0; i < 3; ++i) lira::write_output(later, sizeof later);
    });
    static const unsigned char first[] = {'f', 'i', 'r', 's', 't'};
    lira::write_output(first, sizeof first);
    _exit(1);  // the error ends the run: not reached
  }
  close(errors[1]);
  std::string said;
  char chunk[256];
  for (ssize_t got; (got = read(errors[0], chunk, sizeof chunk)) > 0;)
    said.append(chunk, static_cast<std::size_t>(got));
  close(errors[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(said, "lira: write error: No space left on device\n");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 255);
}

}  // namespace
}  // namespace lira_test
