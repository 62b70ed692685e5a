#include "support/process.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace lira_test {
namespace {

// The harness itself could not do its work: nothing sensible can follow.
[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "test harness: %s\n", what.c_str());
  std::abort();
}

std::string temp_file_with(const std::string& content) {
  char pattern[] = "/tmp/lira-input-XXXXXX";
  int fd = mkstemp(pattern);
  if (fd < 0) fail("mkstemp failed");
  std::size_t done = 0;
  while (done < content.size()) {
    ssize_t n = write(fd, content.data() + done, content.size() - done);
    if (n <= 0) fail("write failed");
    done += static_cast<std::size_t>(n);
  }
  close(fd);
  return pattern;
}

process_result run_child(const std::vector<std::string>& argv, const std::string& input,
                         const std::vector<std::string>& environment) {
  std::string input_path = temp_file_with(input);
  int out_pipe[2];
  if (pipe(out_pipe) != 0) fail("pipe failed");
  pid_t pid = fork();
  if (pid == 0) {
    setsid();
    int in = open(input_path.c_str(), O_RDONLY);
    dup2(in, 0);
    dup2(out_pipe[1], 1);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    close(out_pipe[0]);
    close(out_pipe[1]);
    for (const auto& e : environment) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  close(out_pipe[1]);
  process_result result;
  char buffer[65536];
  ssize_t n = 0;
  while ((n = read(out_pipe[0], buffer, sizeof buffer)) > 0)
    result.output.append(buffer, static_cast<std::size_t>(n));
  close(out_pipe[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  unlink(input_path.c_str());
  return result;
}

}  // namespace

std::string captured_stdout(const std::function<void()>& writer) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) fail("pipe failed");
  int saved = dup(STDOUT_FILENO);
  dup2(pipe_ends[1], STDOUT_FILENO);
  writer();
  dup2(saved, STDOUT_FILENO);
  close(saved);
  close(pipe_ends[1]);
  std::string out;
  char buffer[256];
  ssize_t n = 0;
  while ((n = read(pipe_ends[0], buffer, sizeof buffer)) > 0)
    out.append(buffer, static_cast<std::size_t>(n));
  close(pipe_ends[0]);
  return out;
}

process_result run_redirected(const std::vector<std::string>& argv, const std::string& input,
                              const std::vector<std::string>& environment) {
  return run_child(argv, input, environment);
}

process_result run_shell(const std::string& command, const std::string& input) {
  return run_child({"sh", "-c", command}, input, {});
}

}  // namespace lira_test
