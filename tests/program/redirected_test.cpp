// The program scripted through files and pipes: raw code page 857 bytes out,
// lines ended by 13 10, input taken byte for byte. Every run is in a new
// session, so none touches the terminal the tests were started from.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "program/cp857_text.hpp"
#include "support/process.hpp"

namespace lira_test {
namespace {

// The expected bytes of a line end: each row closes with 13 10, so a bare line feed in the output
// fails the comparison.
const std::string CRLF = "\r\n";

std::string line(std::string_view utf8) {
  return cp857(utf8) + CRLF;
}

std::string menu() {
  return line(TITLE) + line(MENU_ONE) + line(MENU_TWO) + line(MENU_THREE);
}

std::string module_name() {
  return LIRA_MODULE_NAME_PADDED_TEXT;
}

// The leading CRLF ends whatever row is open. Straight after a prompt it only closes the prompt's
// row; after an amount ended by Enter, whose CRLF is already out, it leaves an empty row above the
// message.
std::string report(const std::string& message, const std::string& address) {
  return CRLF + message + " in module " + module_name() + " at address " + address + CRLF;
}

process_result run(const std::string& input, const std::vector<std::string>& environment = {}) {
  return run_redirected({LIRA_BINARY}, input, environment);
}

TEST(redirected, end_of_input_at_the_menu_ends_silently) {
  auto result = run("x");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, menu());
}

TEST(redirected, farewell_then_the_rest_of_the_input_stays_for_the_next_reader) {
  const std::string expected = menu() + line(FAREWELL) + "rest";
  // Both commands in the braces share one standard input, so cat prints just what the program left
  // unread. Bytes taken from a pipe cannot be put back, hence the program may not read past the 3.
  // The status is that of cat, the last command.
  auto piped = run_shell("printf '3rest' | { " + std::string(LIRA_BINARY) + "; cat; }", "");
  EXPECT_EQ(piped.status, 0);
  EXPECT_EQ(piped.output, expected);
  auto from_file = run_shell("{ " + std::string(LIRA_BINARY) + "; cat; }", "3rest");
  EXPECT_EQ(from_file.status, 0);
  EXPECT_EQ(from_file.output, expected);
}

// Keys from a file of many read blocks: every conversion is answered, and
// what follows the farewell still goes to the next reader.
TEST(redirected, a_key_file_of_many_blocks_leaves_its_rest_for_the_next_reader) {
  // The last entry must be one for the TL screen, because the loop below expects TL_PROMPT each
  // time; the assertion stops the test if the table's order changes.
  const result_case& tl = RESULT_LINES[std::size(RESULT_LINES) - 1];
  ASSERT_EQ(tl.screen, '2');
  constexpr int CONVERSIONS = 30000;  // about 300 KB of keys
  std::string input = "2", expected = menu();
  for (int i = 0; i < CONVERSIONS; ++i) {
    // The first 2 picks the TL screen from the menu. After a result, 2 asks for another amount on
    // the same screen and 3 ends the run, so 29999 answers are followed by 2 and the last by 3.
    input += std::string(tl.typed) + "\r" + (i + 1 < CONVERSIONS ? "2" : "3");
    expected +=
        cp857(TL_PROMPT) + std::string(tl.typed) + CRLF + line(tl.result_line) + line(AFTER_RESULT);
  }
  input += "rest";
  expected += line(FAREWELL) + "rest";
  // 4 << 16 is 262144 bytes. The check keeps the test meaningful if the table's typed text gets
  // shorter.
  ASSERT_GT(input.size(), 4u << 16);
  auto from_file = run_shell("{ " + std::string(LIRA_BINARY) + "; cat; }", input);
  EXPECT_EQ(from_file.status, 0);
  EXPECT_EQ(from_file.output, expected);
}

// One process, many conversions: each amount entered, then 2 for the same
// screen again, 1 and the other key to change screens, 3 at the end.
TEST(redirected, many_conversions_in_one_process) {
  std::string input, expected = menu();
  // Zero means that the menu is showing and no screen is chosen yet. It holds only before the
  // first amount: later rounds start from the screen the previous round ended on.
  char current = 0;
  for (int round = 0; round < 20; ++round) {
    for (const auto& c : RESULT_LINES) {
      if (current == 0) {
        input += c.screen;
      } else if (current == c.screen) {
        input += '2';
      } else {
        // Changing screens takes two keys: 1 goes back to the menu, which is written again, then
        // the screen's own digit. From screen 1 to screen 2 the input is "12".
        input += "1";
        expected += menu();
        input += c.screen;
      }
      current = c.screen;
      input += std::string(c.typed) + "\r";
      // Both streams redirected: the typed line is written once, at Enter.
      expected += cp857(c.screen == '1' ? YTL_PROMPT : TL_PROMPT) + std::string(c.typed) + CRLF;
      expected += line(c.result_line) + line(AFTER_RESULT);
    }
  }
  input += "3";
  expected += line(FAREWELL);
  auto result = run(input);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, expected);
}

TEST(redirected, bad_answers_are_asked_again) {
  auto result = run("1abc\r1e40\r1,2\r\n4\r3");
  const std::string prompt = cp857(YTL_PROMPT);
  const std::string redo = CRLF + "Redo from start" + CRLF;
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, menu() + prompt + "abc" + CRLF + redo + prompt + "1e40" + CRLF + CRLF +
                               "Overflow" + redo + prompt + "1,2" + CRLF + redo + prompt + "4" +
                               CRLF + line(result_line('1', "4")) + line(AFTER_RESULT) +
                               line(FAREWELL));
}

TEST(redirected, no87_is_written_first_less_leading_blanks) {
  auto result = run("x", {"NO87=  off"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, "off" + CRLF + menu());
  // An empty or all-blank value writes nothing at all, not even an empty line.
  for (const char* blank : {"NO87=", "NO87=   "}) {
    auto quiet = run("x", {blank});
    EXPECT_EQ(quiet.output, menu()) << blank;
  }
}

// However long, NO87 is written whole: here 120000 bytes of every byte but
// the zero, near Linux's limit of one environment string (128 KiB), which
// execve refuses beyond.
TEST(redirected, a_long_no87_is_written_whole) {
  std::string value;
  while (value.size() < 120000) value += static_cast<char>(value.size() % 255 + 1);
  if (value[0] == ' ') value[0] = 'x';
  auto result = run("x", {"NO87=" + value});
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(result.output == value + CRLF + menu())
      << "output of " << result.output.size() << " bytes";
}

TEST(redirected, end_of_input_inside_an_amount_is_error62) {
  auto result = run("2");
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.output, menu() + cp857(TL_PROMPT) + report("Unprintable error", "1F4B:013D"));
  // The first 1 opens the screen and "12" is the unfinished amount. It is missing from the
  // expected output because a typed line is written only at Enter.
  auto partial = run("112");
  EXPECT_EQ(partial.status, 255);
  EXPECT_EQ(partial.output, menu() + cp857(YTL_PROMPT) + report("Unprintable error", "1F4B:00A5"));
}

TEST(redirected, tl_amount_too_large_for_a_single_is_overflow) {
  // At 1000000 TL to one YTL, 1E45 becomes 1E39, beyond a single's range. The other two become
  // 3.4028235677973366E+38 in size, halfway between the largest single and 2^128, the point from
  // which rounding to nearest overflows.
  for (const char* amount : {"1E45", "3.4028235677973366E+44", "-3.4028235677973366E+44"}) {
    auto result = run(std::string("2") + amount + "\r3");
    EXPECT_EQ(result.status, 255) << amount;
    EXPECT_EQ(result.output,
              menu() + cp857(TL_PROMPT) + amount + CRLF + report("Overflow", "1F4B:0155"))
        << amount;
  }
}

TEST(redirected, break_byte_inside_an_amount) {
  // The literal is split because a hex escape takes every hex digit that follows: "\x033" would be
  // one character, not byte 3 and then the key 3. The pending 12 is not written, and the break
  // follows the prompt on the same row.
  auto result =
      run("212\x03"
          "3");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, menu() + cp857(TL_PROMPT) + "*Break*");
}

// The rest that follows the keys through a pipe: more than one peek of it,
// bytes of every value.
std::string long_rest() {
  std::string rest;
  for (int i = 0; i < 200000; ++i) rest += static_cast<char>((i * 7 + i / 256) & 0xFF);
  return rest;
}

// Keys through a pipe, then more than a peek's worth of other bytes: at every
// ending lira has taken exactly its keys out of the pipe, and the next reader
// gets the rest. The output is the one the same keys give from a file.
TEST(redirected, every_ending_leaves_the_rest_of_a_pipe_for_the_next_reader) {
  struct ending_case {
    const char* ending;
    std::string keys;
    bool rest_follows;  // false: the input ends inside the keys
  };
  const ending_case cases[] = {
      {"farewell at the menu", "3", true},
      {"farewell after a conversion", "2123\r3", true},
      {"Overflow report", "21e50\r", true},
      {"break byte in an amount", "212\x03", true},
      {"end of input inside an amount", "2123", false},
  };
  const std::string rest = long_rest();
  const std::string piped = "cat | { " + std::string(LIRA_BINARY) + "; s=$?; cat; exit $s; }";
  for (const ending_case& c : cases) {
    const process_result alone = run(c.keys);
    const std::string after = c.rest_follows ? rest : "";
    const process_result ran = run_shell(piped, c.keys + after);
    EXPECT_EQ(ran.status, alone.status) << c.ending;
    EXPECT_EQ(ran.output.size(), alone.output.size() + after.size()) << c.ending;
    EXPECT_TRUE(ran.output == alone.output + after) << c.ending;
  }
}

// lira started with its standard input and output on pipes of the test's
// own, which keeps the reading end of the input too: what is left in it once
// lira has ended is the next reader's.
class piped_lira {
 public:
  piped_lira() {
    if (pipe(input_) != 0 || pipe(output_) != 0) harness_failure("pipe failed");
    pid_ = fork();
    if (pid_ == 0) {
      setsid();
      dup2(input_[0], STDIN_FILENO);
      dup2(output_[1], STDOUT_FILENO);
      for (int fd : {input_[0], input_[1], output_[0], output_[1]}) close(fd);
      execl(LIRA_BINARY, LIRA_BINARY, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(output_[1]);
  }
  // A test that stopped early: lira killed, and the writer's pipe closed
  // under it, so that it stops too.
  ~piped_lira() {
    if (pid_ > 0 && status_ < 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(input_[0]);
    if (writer_.joinable()) writer_.join();
    for (int fd : {input_[1], output_[0]})
      if (fd >= 0) close(fd);
  }

  int pid() const { return pid_; }
  void write_keys(const std::string& keys) {
    ASSERT_EQ(write(input_[1], keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  // Writes the bytes from a thread of its own (the pipe takes 64 KiB at a
  // time), then closes the writing end.
  void write_in_background(const std::string& bytes) {
    writer_ = std::thread([this, bytes] {
      // A reader that is gone makes the write fail, not the test die.
      sigset_t pipe_signal;
      sigemptyset(&pipe_signal);
      sigaddset(&pipe_signal, SIGPIPE);
      pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
      std::size_t at = 0;
      while (at < bytes.size()) {
        const ssize_t put = write(input_[1], bytes.data() + at, bytes.size() - at);
        if (put <= 0) break;
        at += static_cast<std::size_t>(put);
      }
      close(input_[1]);
      input_[1] = -1;
    });
  }
  // The bytes still in the input pipe.
  int waiting_input() const {
    int waiting = -1;
    ioctl(input_[0], FIONREAD, &waiting);
    return waiting;
  }
  int waiting_output() const {
    int waiting = -1;
    ioctl(output_[0], FIONREAD, &waiting);
    return waiting;
  }
  // Polls (bounded) until `ready` holds.
  template <typename Ready>
  bool wait_until(Ready ready) {
    for (int polls = 0; polls < 10000; ++polls) {
      if (ready()) return true;
      usleep(500);
    }
    return false;
  }
  // Reads the output until it ends with `text`; false after 5 s without it.
  bool output_until(const std::string& text) {
    pollfd ready{output_[0], POLLIN, 0};
    while (!output.ends_with(text)) {
      if (poll(&ready, 1, 5000) != 1) return false;
      char buffer[4096];
      const ssize_t got = read(output_[0], buffer, sizeof buffer);
      if (got <= 0) return false;
      output.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
  }
  // The rest of the output, the exit status, then what the next reader of
  // the input gets (the writing end closed).
  int finish() {
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(output_[0], buffer, sizeof buffer)) > 0)
      output.append(buffer, static_cast<std::size_t>(got));
    int status = 0;
    waitpid(pid_, &status, 0);
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (writer_.joinable()) {
      // The writer may still be giving the rest: read it as it comes.
      std::string left;
      std::thread reader([&] {
        while ((got = read(input_[0], buffer, sizeof buffer)) > 0)
          left.append(buffer, static_cast<std::size_t>(got));
      });
      writer_.join();
      reader.join();
      rest = left;
    } else {
      close(input_[1]);
      input_[1] = -1;
      while ((got = read(input_[0], buffer, sizeof buffer)) > 0)
        rest.append(buffer, static_cast<std::size_t>(got));
    }
    return status_;
  }

  std::string output;
  std::string rest;

 private:
  int input_[2] = {-1, -1};
  int output_[2] = {-1, -1};
  pid_t pid_ = -1;
  int status_ = -1;
  std::thread writer_;
};

// A writer that gives the keys one at a time, each only once lira has taken
// the one before out of the pipe: each is taken before lira waits for the
// next, and each line is answered before then.
TEST(redirected, a_slow_writer_gets_each_key_taken_and_each_line_answered) {
  const result_case& tl = RESULT_LINES[std::size(RESULT_LINES) - 1];
  piped_lira lira;
  ASSERT_TRUE(lira.output_until(menu()));
  const std::string prompt = cp857(TL_PROMPT);
  const std::string answer =
      std::string(tl.typed) + CRLF + line(tl.result_line) + line(AFTER_RESULT);
  for (int round = 0; round < 3; ++round) {
    ASSERT_NO_FATAL_FAILURE(lira.write_keys("2"));
    ASSERT_TRUE(lira.output_until(prompt)) << round;
    for (char key : std::string(tl.typed)) {
      ASSERT_NO_FATAL_FAILURE(lira.write_keys(std::string(1, key)));
      ASSERT_TRUE(lira.wait_until([&] { return lira.waiting_input() == 0; })) << key;
    }
    ASSERT_NO_FATAL_FAILURE(lira.write_keys("\r"));
    ASSERT_TRUE(lira.output_until(answer)) << round;
    // The answer is written before the next read, which takes the CR out.
    EXPECT_TRUE(lira.wait_until([&] { return lira.waiting_input() == 0; })) << round;
  }
  ASSERT_NO_FATAL_FAILURE(lira.write_keys("3"));
  EXPECT_EQ(lira.finish(), 0);
  EXPECT_TRUE(lira.output.ends_with(line(FAREWELL)));
  EXPECT_EQ(lira.rest, "");
}

// An ending signal takes exactly the used keys out of the pipe: while lira
// waits for more keys (the rest written only after it ended), and while it
// waits for its output to be taken, in the middle of a peek with more than a
// peek's worth of keys behind it.
TEST(redirected, a_termination_signal_leaves_the_unused_keys_in_the_pipe) {
  const std::string rest = long_rest();
  {
    piped_lira lira;
    ASSERT_NO_FATAL_FAILURE(
        lira.write_keys("2123\r2"
                        "45"));
    ASSERT_TRUE(lira.output_until(cp857(TL_PROMPT)));
    ASSERT_TRUE(lira.wait_until(
        [&] { return lira.waiting_input() == 0 && process_state(lira.pid()) == 'S'; }));
    kill(lira.pid(), SIGTERM);
    lira.write_in_background(rest);
    EXPECT_EQ(lira.finish(), 128 + SIGTERM);
    EXPECT_EQ(lira.rest.size(), rest.size());
    EXPECT_TRUE(lira.rest == rest);
  }
  {
    const result_case& tl = RESULT_LINES[std::size(RESULT_LINES) - 1];
    std::string keys = "2";
    for (int i = 0; i < 30000; ++i) keys += std::string(tl.typed) + "\r2";
    piped_lira lira;
    lira.write_in_background(keys);
    // The output pipe full (its pages hold a little less than 64 KiB of
    // lira's writes) and lira blocked on it, long before the keys' end.
    ASSERT_TRUE(lira.wait_until(
        [&] { return lira.waiting_output() > 60000 && process_state(lira.pid()) == 'S'; }));
    kill(lira.pid(), SIGTERM);
    EXPECT_EQ(lira.finish(), 128 + SIGTERM);
    ASSERT_LT(lira.rest.size(), keys.size());
    ASSERT_GT(lira.rest.size(), 65536u);
    EXPECT_TRUE(keys.ends_with(lira.rest));
    // The keys taken are at least the answered lines' keys. The answers of
    // the write under way when the signal came may be missing from the output
    // (the hand-back writes what was not yet given to a write), so at most a
    // 64 KiB buffer of answers more, and a part of the next line; taking out
    // the whole peek (up to 64 KiB of keys, thousands of lines) is far more.
    const std::string taken = keys.substr(0, keys.size() - lira.rest.size());
    const std::string result = line(tl.result_line);
    std::size_t answered = 0;
    for (std::size_t at = lira.output.find(result); at != std::string::npos;
         at = lira.output.find(result, at + 1))
      ++answered;
    const std::size_t answer_bytes = cp857(TL_PROMPT).size() + std::string(tl.typed).size() +
                                     CRLF.size() + result.size() + line(AFTER_RESULT).size();
    const auto entered = static_cast<std::size_t>(std::count(taken.begin(), taken.end(), '\r'));
    EXPECT_GE(entered, answered);
    EXPECT_LE(entered, answered + 65536 / answer_bytes + 1);
    EXPECT_GT(answered, 100u);
  }
}

TEST(redirected, a_non_blocking_pipe_read_slowly_gets_every_byte) {
  std::string input = "1";
  for (int round = 0; round < 10000; ++round) input += "5\r2";
  input += "5\r3";
  // The run through an ordinary pipe is the reference. Its output of over a million bytes exceeds
  // a pipe's usual capacity, so the slow run below meets a full pipe, where a non-blocking write
  // fails with EAGAIN or takes only part of the bytes.
  const process_result blocking = run(input);
  ASSERT_GT(blocking.output.size(), 1000000u);
  run_options slow_reader;
  slow_reader.nonblocking_output = true;
  slow_reader.read_pause_us = 100;
  const process_result slow = run_process({LIRA_BINARY}, input, slow_reader);
  EXPECT_EQ(slow.status, 0);
  EXPECT_EQ(slow.output.size(), blocking.output.size());
  // Comparing inside EXPECT_TRUE keeps a failure from printing both huge outputs.
  EXPECT_TRUE(slow.output == blocking.output);
}

// Lost output or input is never a success: one line on standard error, status 255.
TEST(redirected, write_and_read_errors_end_with_a_message_and_status255) {
  const std::string lira = LIRA_BINARY;
  struct error_case {
    std::string command;  // standard error to the pipe, then the streams under test
    std::string message;
  };
  const error_case cases[] = {
      {lira + " 2>&1 >/dev/full", "lira: write error: No space left on device\n"},
      {lira + " 2>&1 >&-", "lira: write error: Bad file descriptor\n"},
      {lira + " 2>&1 >/dev/null </", "lira: read error: Is a directory\n"},
      {lira + " 2>&1 >/dev/null <&-", "lira: read error: Bad file descriptor\n"},
      // Both closed: each is still its own closed stream, and the menu's
      // write fails first.
      {lira + " 2>&1 >&- <&-", "lira: write error: Bad file descriptor\n"},
      // All three closed: the message goes nowhere, the status still says it.
      {lira + " 2>&- >&- <&-", ""},
  };
  for (const error_case& c : cases) {
    auto result = run_shell(c.command + "; echo $?", "3");
    EXPECT_EQ(result.output, c.message + "255\n") << c.command;
  }
}

// The menu is written before the key is read; the farewell only by the
// ending's last flush, which the file's size limit refuses.
TEST(redirected, a_write_error_at_the_last_flush_still_ends_with_status255) {
  char path[] = "/tmp/lira-output-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  run_options menu_fits;
  menu_fits.output_path = path;
  menu_fits.file_size_limit = static_cast<long>(menu().size());
  const process_result result = run_process({LIRA_BINARY}, "3", menu_fits);
  const std::string written = read_file(path);
  unlink(path);
  EXPECT_EQ(written, menu());
  EXPECT_EQ(result.errors, "lira: write error: File too large\n");
  EXPECT_EQ(result.status, 255);
}

TEST(redirected, broken_pipe_with_sigpipe_ignored_is_a_write_error) {
  run_options reader_gone;
  reader_gone.reader_gone = true;
  // With SIGPIPE ignored the write returns EPIPE and the program picks its own status; death by
  // the signal would show as 128 + 13 = 141.
  const process_result result = run_process({LIRA_BINARY}, "3", reader_gone);
  EXPECT_EQ(result.status, 255);
}

}  // namespace
}  // namespace lira_test
