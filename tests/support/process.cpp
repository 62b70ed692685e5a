/*
 * Runs programs as child processes for the tests and gathers what they wrote and how they ended.
 * The shell and redirected runs go through one runner, which prepares files and pipes, forks, lets
 * the child put its streams in place and exec, then drains the output before it reaps the child.
 * Input comes from a temporary file unless piece sizes are given; then a thread feeds a pipe while
 * the runner reads. A setup step that fails and is checked aborts the whole test process.
 */
#include "support/process.hpp"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

namespace lira_test {
namespace {

// Returns the path of a new file that the caller must unlink. The loop is there because one write
// may take only part of the content.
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

// Writes `input` into the pipe in the given pieces, each one only once the
// pipe is empty again (the reader took the last piece in its reads), then
// closes the pipe.
void write_in_pieces(int pipe_end, const std::string& input,
                     const std::vector<std::size_t>& pieces) {
  // A reader that ends early makes the write fail, not the test die.
  sigset_t pipe_signal;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
  std::size_t at = 0;
  for (std::size_t i = 0; at < input.size(); ++i) {
    // The sizes are used in turn, over and over, and the last piece is cut to what is left: sizes
    // 1 and 3 with six bytes of input give pieces of 1, 3, 1 and 1.
    const std::size_t size = std::min(pieces[i % pieces.size()], input.size() - at);
    if (size > 0 && write(pipe_end, input.data() + at, size) != static_cast<ssize_t>(size)) break;
    at += size;
    // Starts above zero so that a failing ioctl counts as a pipe not emptied and ends the loop.
    int waiting = 1;
    for (int polls = 0; polls < 100000 && ioctl(pipe_end, FIONREAD, &waiting) == 0 && waiting > 0;
         ++polls)
      usleep(50);
    if (waiting > 0) break;  // the reader stopped reading
  }
  close(pipe_end);
}

// The child's side: its streams in place, then the program.
[[noreturn]] void exec_child(const std::vector<std::string>& argv, int input, int output,
                             const std::string& errors_path, const run_options& options) {
  setsid();
  // An ignored signal stays ignored across exec, so the program gets EPIPE from its write instead
  // of being killed. SIGXFSZ below works likewise, with EFBIG.
  if (options.reader_gone) signal(SIGPIPE, SIG_IGN);
  if (options.file_size_limit >= 0) {
    signal(SIGXFSZ, SIG_IGN);
    const auto limit = static_cast<rlim_t>(options.file_size_limit);
    const rlimit file_size = {limit, limit};
    setrlimit(RLIMIT_FSIZE, &file_size);
  }
  dup2(input, STDIN_FILENO);
  dup2(output, STDOUT_FILENO);
  dup2(open(errors_path.c_str(), O_WRONLY), STDERR_FILENO);
  // putenv keeps the pointer itself, so the strings in the options must stay alive until the exec.
  for (const auto& e : options.environment) putenv(const_cast<char*>(e.c_str()));
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  // _exit skips the exit handlers and stdio buffers copied from the test process, which would
  // otherwise run or be written twice.
  _exit(127);
}

}  // namespace

// Nothing reads the pipe until the writer returns, so its output has to fit in the pipe's buffer.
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
  const bool piped_input = !options.input_pieces.empty();
  const std::string input_path = temp_file_with(piped_input ? "" : input);
  const std::string errors_path = temp_file_with("");
  int input_ends[2] = {-1, -1};
  if (piped_input && pipe(input_ends) != 0) harness_failure("pipe failed");
  int ends[2];
  if (pipe(ends) != 0) harness_failure("pipe failed");
  // The flag belongs to the open pipe end, not to the descriptor number, so it reaches the child
  // through fork and dup2.
  if (options.nonblocking_output) fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_NONBLOCK);
  if (options.reader_gone) close(ends[0]);
  const bool to_file = !options.output_path.empty();
  const pid_t pid = fork();
  if (pid == 0) {
    if (!options.reader_gone) close(ends[0]);
    if (piped_input) close(input_ends[1]);
    const int output = to_file ? open(options.output_path.c_str(), O_WRONLY) : ends[1];
    exec_child(argv, piped_input ? input_ends[0] : open(input_path.c_str(), O_RDONLY), output,
               errors_path, options);
  }
  // While the parent held this end, the read loop below would never see the end of the output.
  close(ends[1]);
  std::thread writer;
  if (piped_input) {
    close(input_ends[0]);
    writer = std::thread(write_in_pieces, input_ends[1], std::cref(input),
                         std::cref(options.input_pieces));
  }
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
  if (writer.joinable()) writer.join();
  int status = 0;
  // A child killed by a signal gives 128 plus its number, as a shell does: SIGTERM, 15, gives 143.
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

// The command name stands in parentheses and may itself contain them, so the search is for the
// last one: "7 (a) b) S 1" gives 'S'. A process that is gone gives '?'.
char process_state(int pid) {
  const std::string line = read_file("/proc/" + std::to_string(pid) + "/stat");
  const auto close = line.rfind(')');
  return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
}

}  // namespace lira_test
