// A step run in a child process, with what it wrote on standard error and
// how the child ended: for the tests of endings that end the process.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace lira_test {

struct child_run {
  std::string said;  // standard error's bytes
  int status = -1;   // as waitpid gives it; -1 when no child ran
};

// Runs `step` in a child whose standard error is collected; a step that
// returns ends the child with status 0.
template <typename Step>
child_run run_in_child(Step step) {
  child_run result;
  int errors[2];
  if (pipe(errors) != 0) return result;
  const pid_t child = fork();
  if (child == 0) {
    dup2(errors[1], STDERR_FILENO);
    close(errors[0]);
    step();
    _exit(0);
  }
  close(errors[1]);
  char chunk[256];
  for (ssize_t got; (got = read(errors[0], chunk, sizeof chunk)) > 0;)
    result.said.append(chunk, static_cast<std::size_t>(got));
  close(errors[0]);
  if (child < 0 || waitpid(child, &result.status, 0) != child) result.status = -1;
  return result;
}

}  // namespace lira_test
