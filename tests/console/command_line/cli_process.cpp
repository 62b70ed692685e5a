#include "console/command_line/cli_process.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace lira_test {
namespace {

std::string temp_path() {
  char pattern[] = "/tmp/lira-cli-XXXXXX";
  int fd = mkstemp(pattern);
  if (fd >= 0) close(fd);
  return pattern;
}

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

cli_result run_cli(const std::vector<std::string>& arguments, const std::string& input,
                   const std::vector<std::string>& environment, const std::string& output_path) {
  const std::string in_path = temp_path(), out_path = temp_path(), err_path = temp_path();
  std::ofstream(in_path, std::ios::binary) << input;
  pid_t pid = fork();
  if (pid == 0) {
    setsid();
    dup2(open(in_path.c_str(), O_RDONLY), 0);
    dup2(open(output_path.empty() ? out_path.c_str() : output_path.c_str(), O_WRONLY), 1);
    dup2(open(err_path.c_str(), O_WRONLY), 2);
    for (const auto& entry : environment) putenv(const_cast<char*>(entry.c_str()));
    std::vector<char*> argv{const_cast<char*>(LIRA_BINARY)};
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  cli_result result{contents(out_path), contents(err_path),
                    WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)};
  for (const auto& path : {in_path, out_path, err_path}) unlink(path.c_str());
  return result;
}

}  // namespace lira_test
