// Runs a program with redirected standard input and output, in a new session
// (setsid), so that no test ever touches the terminal it was started from.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace lira_test {

struct process_result {
  std::string output;  // standard output, byte for byte
  std::string errors;  // standard error
  int status = -1;     // exit status, or 128 + signal number
};

// How the child's standard output is given to it, and what else it gets.
struct run_options {
  std::vector<std::string> environment;  // extra entries, "NAME=value"
  std::string output_path;          // standard output to this file (e.g. /dev/full), not a pipe
  bool nonblocking_output = false;  // the pipe's write end non-blocking
  bool reader_gone = false;         // the pipe's read end closed first; SIGPIPE ignored (EPIPE)
  int read_pause_us = 0;            // the pipe read slowly: a pause after each read
  // Standard input a pipe, not a file: the input written in pieces of these
  // sizes in turn, each read out of the pipe before the next is written, so
  // that every piece ends a read of the program.
  std::vector<std::size_t> input_pieces;
  // When not negative: no file may grow beyond this many bytes (RLIMIT_FSIZE),
  // with SIGXFSZ ignored, so that a write past it fails (EFBIG).
  long file_size_limit = -1;
};

// Runs argv[0] (looked up on PATH) with the given standard input bytes.
process_result run_process(const std::vector<std::string>& argv, const std::string& input,
                           const run_options& options = {});

// The same with extra environment entries ("NAME=value").
process_result run_redirected(const std::vector<std::string>& argv, const std::string& input,
                              const std::vector<std::string>& environment = {});

// Runs a shell command line (sh -c) in a new session, with `input` as its
// standard input; returns its standard output and status.
process_result run_shell(const std::string& command, const std::string& input);

// The harness itself could not do its work: says so and aborts.
[[noreturn]] void harness_failure(const std::string& what);

// What a shell command line (popen) writes to its standard output.
std::string command_output(const std::string& command);

// A file's bytes ("" when it cannot be read).
std::string read_file(const std::string& path);

// Runs `writer` in this process with standard output sent into a pipe, and
// returns what it wrote (at most a pipe's capacity: for short texts).
std::string captured_stdout(const std::function<void()>& writer);

// The state letter of /proc/<pid>/stat ('S' while blocked waiting, 'T'
// stopped), '?' once the process is gone.
char process_state(int pid);

}  // namespace lira_test
