// Times whole programs side by side: every round runs each command once
// (or `--repeat` times back to back), the commands taking turns, and the
// median round of each is printed with its ratio to the first command's,
// the anchor. A command with shell syntax in it runs through /bin/sh -c;
// any other is split at its blanks and started directly, with standard
// input from `--stdin` and standard output to /dev/null. The peak RSS is the
// largest the command's own process reached (for a shell command, the
// largest of the processes it waited for).
//
// Usage: alternate_rounds [--rounds N] [--repeat K] [--stdin FILE] NAME=COMMAND...
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct command {
  std::string name;
  std::vector<std::string> arguments;
  std::vector<double> seconds;  // one per round
  long peak_kb = 0;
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
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  c.peak_kb = std::max(c.peak_kb, usage.ru_maxrss);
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
  std::vector<command> commands;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    if (argument == "--rounds" && i + 1 < argc) {
      rounds = std::atoi(argv[++i]);
    } else if (argument == "--repeat" && i + 1 < argc) {
      repeat = std::atoi(argv[++i]);
    } else if (argument == "--stdin" && i + 1 < argc) {
      input = argv[++i];
    } else if (std::size_t equals = argument.find('='); equals != std::string::npos) {
      command c;
      c.name = argument.substr(0, equals);
      std::string text = argument.substr(equals + 1);
      c.arguments =
          needs_shell(text) ? std::vector<std::string>{"/bin/sh", "-c", text} : split(text);
      commands.push_back(c);
    } else {
      std::fprintf(stderr, "alternate_rounds: unknown argument %s\n", argv[i]);
      return 2;
    }
  }
  if (commands.empty() || rounds < 1 || repeat < 1) {
    std::fputs("usage: alternate_rounds [--rounds N] [--repeat K] [--stdin FILE] NAME=COMMAND...\n",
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
  const double anchor = median(commands.front().seconds);
  std::printf("%-28s %12s %8s %10s\n", "command", "median", "ratio", "peak RSS");
  for (const auto& c : commands) {
    double m = median(c.seconds);
    std::printf("%-28s %9.3f ms %7.3fx %7ld KB\n", c.name.c_str(), m * 1e3, m / anchor, c.peak_kb);
  }
  return 0;
}
