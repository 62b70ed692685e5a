#include "support/process.hpp"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace lira_test {
namespace {

std::string temp_file_with(const std::string& content) {
  char pattern[] = "/tmp/lira-input-XXXXXX";
  int fd = mkstemp(pattern);
  if (fd < 0) harness_failure("mkstemp failed");
  std::size_t done = 0;
  while (done < content.size()) {
    ssize_t n = write(fd, content.data() + done, content.size() - done);
    if (n <= 0) harness_failure("write failed");
    done += static_cast<std::size_t>(n);
  }
  close(fd);
  return pattern;
}

// The child's side: its streams in place, then the program.
[[noreturn]] void exec_child(const std::vector<std::string>& argv, const std::string& input_path,
                             int output, const std::string& errors_path,
                             const run_options& options) {
  setsid();
  if (options.reader_gone) signal(SIGPIPE, SIG_IGN);
  if (options.file_size_limit >= 0) {
    signal(SIGXFSZ, SIG_IGN);
    const auto limit = static_cast<rlim_t>(options.file_size_limit);
    const rlimit file_size = {limit, limit};
    setrlimit(RLIMIT_FSIZE, &file_size);
  }
  dup2(open(input_path.c_str(), O_RDONLY), STDIN_FILENO);
  dup2(output, STDOUT_FILENO);
  dup2(open(errors_path.c_str(), O_WRONLY), STDERR_FILENO);
  for (const auto& e : options.environment) putenv(const_cast<char*>(e.c_str()));
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  _exit(127);
}

}  // namespace

std::string captured_stdout(const std::function<void()>& writer) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) harness_failure("pipe failed");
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

process_result run_process(const std::vector<std::string>& argv, const std::string& input,
                           const run_options& options) {
  const std::string input_path = temp_file_with(input);
  const std::string errors_path = temp_file_with("");
  int ends[2];
  if (pipe(ends) != 0) harness_failure("pipe failed");
  if (options.nonblocking_output) fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_NONBLOCK);
  if (options.reader_gone) close(ends[0]);
  const bool to_file = !options.output_path.empty();
  const pid_t pid = fork();
  if (pid == 0) {
    if (!options.reader_gone) close(ends[0]);
    const int output = to_file ? open(options.output_path.c_str(), O_WRONLY) : ends[1];
    exec_child(argv, input_path, output, errors_path, options);
  }
  close(ends[1]);
  process_result result;
  if (!options.reader_gone) {
    char buffer[1024];
    ssize_t n = 0;
    while ((n = read(ends[0], buffer, sizeof buffer)) > 0) {
      result.output.append(buffer, static_cast<std::size_t>(n));
      if (options.read_pause_us > 0) usleep(static_cast<useconds_t>(options.read_pause_us));
    }
    close(ends[0]);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.errors = read_file(errors_path);
  unlink(input_path.c_str());
  unlink(errors_path.c_str());
  return result;
}

process_result run_redirected(const std::vector<std::string>& argv, const std::string& input,
                              const std::vector<std::string>& environment) {
  run_options options;
  options.environment = environment;
  return run_process(argv, input, options);
}

process_result run_shell(const std::string& command, const std::string& input) {
  return run_process({"sh", "-c", command}, input);
}

void harness_failure(const std::string& what) {
  std::fprintf(stderr, "test harness: %s\n", what.c_str());
  std::abort();
}

std::string command_output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) harness_failure("popen failed: " + command);
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

char process_state(int pid) {
  const std::string line = read_file("/proc/" + std::to_string(pid) + "/stat");
  const auto close = line.rfind(')');
  return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
}

}  // namespace lira_test
