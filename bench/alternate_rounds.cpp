// Times whole programs side by side: every round runs each command once
// (or `--repeat` times back to back), the commands taking turns, and the
// median round of each is printed with its ratio to the first command's,
// the anchor. A command with shell syntax in it runs through bash -c with
// pipefail (a failing stage fails the run); any other is split at its
// blanks and started directly, with standard input from `--stdin` and
// standard output to /dev/null. With `--peak`, each direct command also
// runs once traced, and its peak RSS (VmHWM) is read as it exits: the
// rusage of a child also counts the memory of the process it was forked
// from, which is ours.
//
// Usage: alternate_rounds [--rounds N] [--repeat K] [--stdin FILE] [--peak] NAME=COMMAND...
#include <fcntl.h>
#include <spawn.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct command {
  std::string name;
  std::vector<std::string> arguments;
  std::vector<double> seconds;  // one per round
  bool direct = false;
  long peak_kb = -1;  // not measured
};

bool needs_shell(const std::string& text) {
  return text.find_first_of("|<>;&$'\"*?()") != std::string::npos;
}

std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while ((at = text.find_first_not_of(' ', at)) != std::string::npos) {
    std::size_t end = text.find(' ', at);
    words.push_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

// Runs the command once; false when it could not start or failed.
bool run_once(command& c, const char* input) {
  std::vector<char*> argv;
  for (auto& word : c.arguments) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input, O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

long high_water_kb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// Runs a direct command once under ptrace, stopped at its exit to read its
// high-water mark; false when it could not run or failed.
bool measure_peak(command& c, const char* input) {
  std::vector<char*> argv;
  for (auto& word : c.arguments) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    int in = open(input, O_RDONLY);
    int out = open("/dev/null", O_WRONLY);
    if (in < 0 || out < 0 || dup2(in, STDIN_FILENO) < 0 || dup2(out, STDOUT_FILENO) < 0) _exit(127);
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);  // stopped at the exec
  ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL);
  ptrace(PTRACE_CONT, pid, nullptr, nullptr);
  while (waitpid(pid, &status, 0) == pid && WIFSTOPPED(status)) {
    int signal_number = WSTOPSIG(status);
    if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
      c.peak_kb = high_water_kb(pid);
      signal_number = 0;
    }
    ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(signal_number)));
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 11;
  int repeat = 1;
  const char* input = "/dev/null";
  bool peak = false;
  std::vector<command> commands;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    if (argument == "--rounds" && i + 1 < argc) {
      rounds = std::atoi(argv[++i]);
    } else if (argument == "--repeat" && i + 1 < argc) {
      repeat = std::atoi(argv[++i]);
    } else if (argument == "--peak") {
      peak = true;
    } else if (argument == "--stdin" && i + 1 < argc) {
      input = argv[++i];
    } else if (std::size_t equals = argument.find('='); equals != std::string::npos) {
      command c;
      c.name = argument.substr(0, equals);
      std::string text = argument.substr(equals + 1);
      c.direct = !needs_shell(text);
      c.arguments = c.direct
                        ? split(text)
                        : std::vector<std::string>{"/bin/bash", "-c", "set -o pipefail; " + text};
      commands.push_back(c);
    } else {
      std::fprintf(stderr, "alternate_rounds: unknown argument %s\n", argv[i]);
      return 2;
    }
  }
  if (commands.empty() || rounds < 1 || repeat < 1) {
    std::fputs(
        "usage: alternate_rounds [--rounds N] [--repeat K] [--stdin FILE] [--peak] "
        "NAME=COMMAND...\n",
        stderr);
    return 2;
  }
  // One warm-up run each (page cache, branch predictors), then the rounds,
  // the order of the commands turned by one every round.
  for (auto& c : commands) {
    if (!run_once(c, input)) {
      std::fprintf(stderr, "alternate_rounds: %s failed\n", c.name.c_str());
      return 1;
    }
  }
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t k = 0; k < commands.size(); ++k) {
      command& c = commands[(k + static_cast<std::size_t>(round)) % commands.size()];
      auto start = std::chrono::steady_clock::now();
      for (int r = 0; r < repeat; ++r) {
        if (!run_once(c, input)) {
          std::fprintf(stderr, "alternate_rounds: %s failed\n", c.name.c_str());
          return 1;
        }
      }
      std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
      c.seconds.push_back(taken.count() / repeat);
    }
  }
  if (peak) {
    for (auto& c : commands) {
      if (c.direct && !measure_peak(c, input)) {
        std::fprintf(stderr, "alternate_rounds: %s failed when traced\n", c.name.c_str());
        return 1;
      }
    }
  }
  const double anchor = median(commands.front().seconds);
  std::printf("%-28s %12s %8s %10s\n", "command", "median", "ratio", "peak RSS");
  for (const auto& c : commands) {
    double m = median(c.seconds);
    std::printf("%-28s %9.3f ms %7.3fx", c.name.c_str(), m * 1e3, m / anchor);
    if (c.peak_kb >= 0) {
      std::printf(" %7ld KB\n", c.peak_kb);
    } else {
      std::printf(" %10s\n", "-");
    }
  }
  return 0;
}
