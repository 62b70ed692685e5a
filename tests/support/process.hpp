// Runs a program with redirected standard input and output, in a new session
// (setsid), so that no test ever touches the terminal it was started from.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace lira_test {

struct process_result {
  std::string output;  // standard output, byte for byte
  int status = -1;     // exit status, or 128 + signal number
};

// Runs argv[0] with the given standard input bytes and extra environment
// entries ("NAME=value"); standard error is discarded.
process_result run_redirected(const std::vector<std::string>& argv, const std::string& input,
                              const std::vector<std::string>& environment = {});

// Runs a shell command line (sh -c) in a new session, with `input` as its
// standard input; returns its standard output and status.
process_result run_shell(const std::string& command, const std::string& input);

// Runs `writer` in this process with standard output sent into a pipe, and
// returns what it wrote (at most a pipe's capacity: for short texts).
std::string captured_stdout(const std::function<void()>& writer);

}  // namespace lira_test
