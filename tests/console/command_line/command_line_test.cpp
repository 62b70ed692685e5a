// The program's options as a process: help, version, one-shot conversions, the
// filter, the messages and the exit statuses. Each run has no terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "console/command_line/cli_process.hpp"
#include "support/process.hpp"
#include "support/target_quirks.hpp"

namespace lira_test {
namespace {

TEST(command_line, help_is_the_same_for_both_spellings_and_names_every_option) {
  cli_result help = run_cli({"--help"}, "", {"NO87=on"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.output.rfind("Usage: lira", 0), 0u) << help.output;
  for (const char* word :
       {"--tl-to-ytl", "--ytl-to-tl", "--version", "-h", "3  leave", "Ctrl-C", "Example"}) {
    EXPECT_NE(help.output.find(word), std::string::npos) << word;
  }
  for (char c : help.output) EXPECT_TRUE(c == '\n' || (c >= ' ' && c < 0x7F)) << int(c);
  cli_result short_help = run_cli({"-h"});
  EXPECT_EQ(short_help.status, 0);
  EXPECT_EQ(short_help.output, help.output);
  EXPECT_EQ(help.errors, "");
}

TEST(command_line, version_is_the_projects_and_names_the_licence) {
  cli_result version = run_cli({"--version"}, "", {"NO87=on"});
  EXPECT_EQ(version.status, 0);
  std::string first = "lira " LIRA_VERSION "\n";
  ASSERT_EQ(version.output.substr(0, first.size()), first);
  std::string second = version.output.substr(first.size());
  EXPECT_NE(second.find("MIT"), std::string::npos);
}

// Each edition's licence where that edition has it: the packages' copyright
// file, the installed LICENSE, the one beside the program in the Linux
// archives and beside the Windows program, the source tree's.
TEST(command_line, version_says_where_each_edition_has_the_licence) {
  const std::string text = run_cli({"--version"}).output;
  for (const char* place :
       {"/usr/share/doc/lira/copyright", "share/doc/lira/LICENSE",
        "LICENSE beside lira in the Linux archives",
        "LICENSE.txt beside lira.exe in the Windows zip", "LICENSE in the source tree"})
    EXPECT_NE(text.find(place), std::string::npos) << place << " in " << text;
  for (char c : text) EXPECT_TRUE(c == '\n' || (c >= ' ' && c < 0x7F)) << int(c);
}

struct run_case {
  std::vector<std::string> arguments;
  std::string input;
  std::string output;
  std::string errors;
  int status;
};

TEST(command_line, results_messages_and_statuses) {
  const run_case cases[] = {
      {{"--tl-to-ytl", "123456789"}, "", "123.4568\n", "", 0},
      {{"--ytl-to-tl", "2.5", "0.1"}, "", "2500000\n100000.001490116\n", "", 0},
      // Every argument after the option is an amount.
      {{"--tl-to-ytl", "-5", "--help"}, "", "-.000005\n", "lira: '--help': not a number\n", 1},
      {{"--ytl-to-tl", "", "   "}, "", "0\n0\n", "", 0},
      // A refused amount does not stop the rest.
      {{"--tl-to-ytl", "abc", "1E45", "1e999", "1"},
       "",
       ".000001\n",
       "lira: 'abc': not a number\nlira: '1E45': too large to convert\n"
       "lira: '1e999': out of range\n",
       1},
      {{"--ytl-to-tl", "1e40", "\x1b[2J"},
       "",
       "",
       "lira: '1e40': out of range\nlira: '\\x1b[2J': not a number\n",
       1},
      // The filter: CR LF and LF ends, blank lines skipped, a last line without an end.
      {{"--ytl-to-tl"},
       "2.5\r\n\n   \r\n1e9\nx\n-1",
       "2500000\n1D+15\n-1000000\n",
       "lira: 'x': not a number\n",
       1},
      {{"--tl-to-ytl"}, "", "", "", 0},
      {{"--tl-to-ytl"}, "1\r\r\n", "", "lira: '1\\x0d': not a number\n", 1},
      // TABs are blanks: a column of a TSV file converts, a line of blanks is skipped.
      {{"--ytl-to-tl"}, "2.5\t\r\n\t\n \t \r\n\t1e9\n", "2500000\n1D+15\n", "", 0},
      {{"--tl-to-ytl", "\t5", "5\t", "\t"}, "", ".000005\n.000005\n0\n", "", 0},
      {{"--tl-to-ytl"}, "1\t,2\n", "", "lira: '1\\x09,2': not a number\n", 1},
  };
  for (const auto& c : cases) {
    cli_result result = run_cli(c.arguments, c.input, {"NO87=on"});
    EXPECT_EQ(result.output, c.output) << c.arguments[0] << " " << c.input;
    EXPECT_EQ(result.errors, c.errors) << c.arguments[0] << " " << c.input;
    EXPECT_EQ(result.status, c.status) << c.arguments[0] << " " << c.input;
  }
}

// A write error gives 255, which wins over a refused amount.
TEST(command_line, write_error_gives255) {
  EXPECT_EQ(run_cli({"--tl-to-ytl", "1"}, "", {}, "/dev/full").status, 255);
  EXPECT_EQ(run_cli({"--tl-to-ytl", "x", "1"}, "", {}, "/dev/full").status, 255);
  EXPECT_EQ(run_cli({"--ytl-to-tl"}, "1\n", {}, "/dev/full").status, 255);
  EXPECT_EQ(run_cli({"--help"}, "", {}, "/dev/full").status, 255);
}

// A read error (standard input a directory) gives 255.
TEST(command_line, read_error_gives255) {
  const process_result ran =
      run_shell(std::string(LIRA_BINARY) + " --tl-to-ytl </ >/dev/null 2>&1; echo $?", "");
  EXPECT_EQ(ran.output, "255\n");
}

// A line or an argument longer than any amount is refused by its first 32
// bytes, escaped, and its length; one of 255 bytes (and a CR) is an amount.
TEST(command_line, a_line_longer_than_an_amount_is_refused_by_its_head_and_length) {
  const std::string sevens(300, '7');
  const std::string head(32, '7');
  const std::string amount_of_255 = "1" + std::string(254, '0');
  const std::string high(40, '\xff');
  std::string high_head;
  for (int i = 0; i < 32; ++i) high_head += "\\xff";
  const run_case cases[] = {
      {{"--tl-to-ytl"},
       sevens + "\n5\n",
       ".000005\n",
       "lira: '" + head + "...' (300 bytes): not a number\n",
       1},
      {{"--tl-to-ytl", sevens, "5"},
       "",
       ".000005\n",
       "lira: '" + head + "...' (300 bytes): not a number\n",
       1},
      {{"--tl-to-ytl"},
       amount_of_255 + "\r\n",
       "",
       "lira: '" + amount_of_255 + "': too large to convert\n",
       1},
      {{"--tl-to-ytl"},
       amount_of_255 + "0\r\n",
       "",
       "lira: '1" + std::string(31, '0') + "...' (256 bytes): not a number\n",
       1},
      {{"--ytl-to-tl"},
       high + std::string(300, 'x') + "\n",
       "",
       "lira: '" + high_head + "...' (340 bytes): not a number\n",
       1},
      // Blank, however long, is skipped.
      {{"--ytl-to-tl"}, std::string(5000, ' ') + "\r\n1\n", "1000000\n", "", 0},
      {{"--ytl-to-tl"}, std::string(5000, '\t') + " \r\n1\n", "1000000\n", "", 0},
  };
  for (const auto& c : cases) {
    cli_result result = run_cli(c.arguments, c.input, {"NO87=on"});
    EXPECT_EQ(result.output, c.output) << c.arguments.size() << " " << c.input.size();
    EXPECT_EQ(result.errors, c.errors) << c.arguments.size() << " " << c.input.size();
    EXPECT_EQ(result.status, c.status) << c.arguments.size() << " " << c.input.size();
  }
}

// Whether this test runs under AddressSanitizer, which reserves far more
// address space than the limit below.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool ADDRESS_SANITIZER = true;
#else
constexpr bool ADDRESS_SANITIZER = false;
#endif

// A 40 MB line in a 100 MB address space: refused in one short message, and
// the lines after it still converted.
TEST(command_line, a_line_of_40_mb_is_refused_in_bounded_memory) {
  // No limit where the sanitizer's or the emulator's own needs exceed it.
  const bool unlimited =
      ADDRESS_SANITIZER || !under_qemu_user(qemu_quirk::address_space_limit).empty();
  const std::string limit = unlimited ? "" : "ulimit -v 100000; ";
  const process_result ran =
      run_shell("(head -c 40000000 /dev/zero | tr '\\0' 7; echo; echo 2000000) | (" + limit +
                    "exec " LIRA_BINARY " --tl-to-ytl 2>&1); echo \" $?\"",
                "");
  EXPECT_EQ(ran.output,
            "lira: '" + std::string(32, '7') + "...' (40000000 bytes): not a number\n2\n 1\n");
}

// 300 000 CR LF lines through a pipe, in pieces of odd sizes that each end a
// read of the filter, so that many a read ends between a CR and its LF:
// every line converts, and every empty one is skipped.
TEST(command_line, crlf_lines_convert_wherever_a_read_ends) {
  std::string input;
  std::string expected;
  for (int i = 0; i < 300000; ++i) {
    if (i % 1000 == 999) {
      input += "\r\n";
    } else {
      input += "12345\r\n";
      expected += ".012345\n";
    }
  }
  run_options pieces;
  pieces.input_pieces = {4099, 6, 1, 8191, 13, 65535, 2, 7, 32771, 5, 3};
  int reads_ending_after_a_cr = 0;
  for (std::size_t i = 0, at = 0; at < input.size(); ++i) {
    at += pieces.input_pieces[i % pieces.input_pieces.size()];
    if (at < input.size() && input[at - 1] == '\r') ++reads_ending_after_a_cr;
  }
  ASSERT_GT(reads_ending_after_a_cr, 20);
  const process_result ran = run_process({LIRA_BINARY, "--tl-to-ytl"}, input, pieces);
  EXPECT_EQ(ran.errors.substr(0, 200), "");
  EXPECT_EQ(ran.status, 0);
  EXPECT_EQ(ran.output.size(), expected.size());
  EXPECT_TRUE(ran.output == expected);
}

// Results and messages keep their order on a shared stream.
TEST(command_line, results_come_before_a_later_message) {
  const process_result ran =
      run_shell("printf '5\\n6\\nx\\n7\\n' | " LIRA_BINARY " --tl-to-ytl 2>&1; echo \" $?\"", "");
  EXPECT_EQ(ran.output, ".000005\n.000006\nlira: 'x': not a number\n.000007\n 1\n");
}

// A read or write error is said on standard error, and the status is 255.
TEST(command_line, stream_errors_are_said) {
  const std::string full = "lira: write error: No space left on device\n";
  EXPECT_EQ(run_cli({"--tl-to-ytl", "5"}, "", {}, "/dev/full").errors, full);
  EXPECT_EQ(run_cli({"--ytl-to-tl"}, "5\n", {}, "/dev/full").errors, full);
  EXPECT_EQ(run_cli({"--help"}, "", {}, "/dev/full").errors, full);
  EXPECT_EQ(run_cli({"--version"}, "", {}, "/dev/full").errors, full);
  EXPECT_EQ(run_cli({"--tl-to-ytl", "x", "5"}, "", {}, "/dev/full").errors,
            "lira: 'x': not a number\n" + full);
  struct read_case {
    std::string streams;
    std::string said;
  };
  const read_case reads[] = {
      {" --tl-to-ytl </", "lira: read error: Is a directory\n255\n"},
      {" --ytl-to-tl <&-", "lira: read error: Bad file descriptor\n255\n"},
      // Amounts given: standard input is not read.
      {" --tl-to-ytl 5 <&-", "0\n"},
  };
  for (const read_case& c : reads) {
    const process_result ran =
        run_shell(std::string(LIRA_BINARY) + c.streams + " 2>&1 >/dev/null; echo $?", "");
    EXPECT_EQ(ran.output, c.said) << c.streams;
  }
}

// The filter answers each line before the next one is written.
TEST(command_line, filter_answers_each_line_at_once) {
  int to_child[2], from_child[2];
  ASSERT_EQ(pipe(to_child), 0);
  ASSERT_EQ(pipe(from_child), 0);
  pid_t pid = fork();
  if (pid == 0) {
    setsid();
    dup2(to_child[0], 0);
    dup2(from_child[1], 1);
    for (int fd : {to_child[0], to_child[1], from_child[0], from_child[1]}) close(fd);
    execl(LIRA_BINARY, LIRA_BINARY, "--ytl-to-tl", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(to_child[0]);
  close(from_child[1]);
  auto answer = [&](const std::string& line) {
    EXPECT_EQ(write(to_child[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
    std::string got;
    pollfd ready{from_child[0], POLLIN, 0};
    while (got.find('\n') == std::string::npos && poll(&ready, 1, 5000) == 1) {
      char buffer[64];
      ssize_t n = read(from_child[0], buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
  };
  EXPECT_EQ(answer("2.5\n"), "2500000\n");
  EXPECT_EQ(answer("1e9\r\n"), "1D+15\n");
  close(to_child[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  close(from_child[0]);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Any other argument list is the interactive program's, which ignores it.
TEST(command_line, other_arguments_run_the_program) {
  for (const char* argument : {"--helpme", "-H", "x", "--"}) {
    cli_result result = run_cli({argument, "--help"}, "3");
    EXPECT_EQ(result.status, 0) << argument;
    EXPECT_EQ(result.output.rfind("BU PROGRAM", 0), 0u) << argument;
  }
}

}  // namespace
}  // namespace lira_test
