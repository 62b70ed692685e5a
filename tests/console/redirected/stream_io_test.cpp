// The standard streams' errors: a write error is said once, however many of
// the writes after it fail too (the ending still writes what it holds).
#include "console/redirected/stream_io.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "console/memory/memory_front_end.hpp"

namespace lira_test {
namespace {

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
