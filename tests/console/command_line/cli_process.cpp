/*
 * Starts the program under test through run_process and hands back its two output streams and its
 * status as one result for a test to check.
 */
#include "console/command_line/cli_process.hpp"

#include "support/process.hpp"

namespace lira_test {

cli_result run_cli(const std::vector<std::string>& arguments, const std::string& input,
                   const std::vector<std::string>& environment, const std::string& output_path) {
  // The program's path takes the argv[0] place, ahead of the caller's arguments.
  std::vector<std::string> argv{LIRA_BINARY};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  run_options options;
  options.environment = environment;
  options.output_path = output_path;
  const process_result ran = run_process(argv, input, options);
  return {ran.output, ran.errors, ran.status};
}

}  // namespace lira_test
