// Runs the program with arguments, standard input from bytes, and both output
// streams kept apart, in a new session (no controlling terminal).
#pragma once

#include <string>
#include <vector>

namespace lira_test {

struct cli_result {
  std::string output;  // standard output
  std::string errors;  // standard error
  int status = -1;     // exit status, or 128 + signal number
};

// `output_path`, when given, replaces standard output (e.g. "/dev/full").
cli_result run_cli(const std::vector<std::string>& arguments, const std::string& input = "",
                   const std::vector<std::string>& environment = {},
                   const std::string& output_path = "");

}  // namespace lira_test
