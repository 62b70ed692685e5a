// The reports, the end pause and the endings by signal on a real terminal,
// through the lifecycle driver and its minimal console over /dev/tty.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <regex>
#include <sstream>
#include <string>

#include "support/process.hpp"
#include "support/target_quirks.hpp"
#include "support/tmux_session.hpp"

namespace {

using namespace std::chrono_literals;

// Runs the lifecycle driver inside tmux and checks what a user at a terminal would see: rows on
// the screen, cursor position, exit status and terminal settings. Each test waits for a known row
// before it sends a key or a signal, because only then is the driver known to be waiting. The
// final comparison of stty_after with stty_before shows that the driver's raw mode was undone,
// whichever way the run ended.
const std::string NAME = LIRA_MODULE_NAME_PADDED_TEXT;
const std::string PAUSE = "Hit any key to return to system";

// The word "console" has to come first, since the driver looks for it only in its first argument.
// The result is a shell command, so a typed= text with "|" or spaces needs its own quotes.
std::string driver(const std::string& arguments) {
  return std::string(LIRA_LIFECYCLE_DRIVER) + " console " + arguments;
}

// The report row: the message, the module name and an address SSSS:OOOO.
bool is_report_row(const std::string& row, const std::string& message) {
  std::string prefix = message + " in module " + NAME + " at address ";
  // A row shorter than the prefix fails here too, so the substr below never starts past the end.
  if (row.compare(0, prefix.size(), prefix) != 0) return false;
  static const std::regex ADDRESS("[0-9A-F]{4}:[0-9A-F]{4}");
  // regex_match must cover the whole rest of the row, so trailing text or lower-case hex digits
  // fail.
  return std::regex_match(row.substr(prefix.size()), ADDRESS);
}

std::string stty_of(const std::string& tty) {
  // stty works on its standard input, hence the redirection.
  std::string out = lira_test::command_output("stty -g < " + tty);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// The "|" ends row 0, the report's leading line end leaves row 1 empty, and the pause's leading
// line end leaves row 3 empty, which puts the pause text on row 4. The line end after the key
// moves the cursor to row 5.
TEST(terminal, report_then_end_pause_waits_for_a_key) {
  lira_test::tmux_session tmux(driver("'typed=? 1E45|' report 6 0x0012"));
  ASSERT_TRUE(tmux.wait_for_row(4, PAUSE)) << tmux.dump();
  EXPECT_EQ(tmux.row(0), "? 1E45");
  EXPECT_EQ(tmux.row(1), "");
  EXPECT_TRUE(is_report_row(tmux.row(2), "Overflow")) << tmux.dump();
  // Nine characters are the length of SSSS:OOOO; the offset is the statement given on the command
  // line.
  EXPECT_EQ(tmux.row(2).substr(tmux.row(2).size() - 9), "1F4B:0012");
  EXPECT_EQ(tmux.row(3), "");
  // Still waiting for the key.
  EXPECT_FALSE(tmux.wait_exit(300ms).has_value());
  tmux.send_keys({"x"});
  EXPECT_EQ(tmux.wait_exit(), 255);
  EXPECT_EQ(tmux.cursor().y, 5);
  EXPECT_EQ(tmux.cursor().x, 0);
  EXPECT_EQ(tmux.stty_after(), tmux.stty_before());
}

// No "|" follows the typed text, so *Break* continues row 0. Raw mode has ISIG off, so Ctrl-C
// arrives as an ordinary key and the status is 0, not that of a death by SIGINT.
TEST(terminal, break_ending_at_the_cursor_then_end_pause_ended_by_ctrl_c) {
  lira_test::tmux_session tmux(driver("'typed=? 12' break"));
  ASSERT_TRUE(tmux.wait_for_row(1, PAUSE)) << tmux.dump();
  EXPECT_EQ(tmux.row(0), "? 12*Break*");
  EXPECT_FALSE(tmux.wait_exit(300ms).has_value());
  tmux.send_keys({"C-c"});
  EXPECT_EQ(tmux.wait_exit(), 0);
  EXPECT_EQ(tmux.cursor().y, 2);
  EXPECT_EQ(tmux.stty_after(), tmux.stty_before());
}

TEST(terminal, divide_fault_reported_with_end_pause_and_terminal_put_back) {
  if (!lira_test::without_arithmetic_traps().empty())
    GTEST_SKIP() << lira_test::without_arithmetic_traps();
  lira_test::tmux_session tmux(driver("'typed=? 0|' fault-int"));
  ASSERT_TRUE(tmux.wait_for_row(4, PAUSE)) << tmux.dump();
  EXPECT_EQ(tmux.row(1), "");
  EXPECT_TRUE(is_report_row(tmux.row(2), "Division by zero")) << tmux.dump();
  EXPECT_EQ(tmux.row(3), "");
  EXPECT_FALSE(tmux.wait_exit(300ms).has_value());
  // A special key: its whole sequence is taken, the first byte ends the wait.
  tmux.send_keys({"F1"});
  EXPECT_EQ(tmux.wait_exit(), 255);
  EXPECT_EQ(tmux.cursor().y, 5);
  EXPECT_EQ(tmux.stty_after(), tmux.stty_before());
}

class ending_signal : public testing::TestWithParam<int> {};

TEST_P(ending_signal, hands_the_terminal_back_then_ends_by_the_signal) {
  int signal_number = GetParam();
  const std::string quirk = lira_test::under_qemu_user(lira_test::qemu_quirk::real_time_signals);
  if (signal_number >= SIGRTMIN && !quirk.empty()) GTEST_SKIP() << quirk;
  lira_test::tmux_session tmux(driver("wait"));
  // READY is written after the signal handlers are installed; a signal sent earlier could end the
  // driver with the terminal still raw.
  ASSERT_TRUE(tmux.wait_for([&] { return tmux.row(0).rfind("READY ", 0) == 0; })) << tmux.dump();
  std::istringstream ready(tmux.row(0).substr(6));
  int pid = 0;
  std::string tty;
  ready >> pid >> tty;
  // Must stop the test: kill with zero or a negative pid would signal whole process groups.
  ASSERT_GT(pid, 0);
  // The driver's raw mode is on while it waits.
  std::string raw = stty_of(tty);
  // An empty text would mean that stty failed, and it would still pass the inequality below.
  EXPECT_FALSE(raw.empty());
  EXPECT_NE(raw, tmux.stty_before());
  ASSERT_EQ(kill(pid, signal_number), 0);
  // A death by signal is reported as 128 plus its number, so SIGTERM (15) gives 143.
  EXPECT_EQ(tmux.wait_exit(), 128 + signal_number);
  EXPECT_EQ(tmux.stty_after(), tmux.stty_before());
}

INSTANTIATE_TEST_SUITE_P(terminal, ending_signal,
                         // SIGFPE sent by a process is an ending signal too, not a fault.
                         testing::Values(SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGSEGV, SIGABRT,
                                         SIGFPE, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
                                         SIGXCPU, SIGXFSZ, SIGSYS, SIGTRAP, SIGSTKFLT, SIGPWR,
                                         SIGIO, SIGRTMIN, SIGRTMIN + 1, SIGRTMAX),
                         [](const testing::TestParamInfo<int>& param) {
                           // Real-time signals have no abbreviation and yield null; they are named
                           // by their distance from SIGRTMIN, so SIGRTMIN + 1 becomes RT1.
                           const char* name = sigabbrev_np(param.param);
                           return name != nullptr ? std::string(name)
                                                  : "RT" + std::to_string(param.param - SIGRTMIN);
                         });

class inherited_ignore : public testing::TestWithParam<int> {};

TEST_P(inherited_ignore, a_signal_ignored_at_start_stays_ignored) {
  const int signal_number = GetParam();
  const std::string name = sigabbrev_np(signal_number);
  // An ignored signal stays ignored across exec, and exec keeps the shell's process, so the driver
  // starts with the signal already ignored.
  lira_test::tmux_session tmux("sh -c \"trap '' " + name + "; exec " + driver("wait") + "\"");
  ASSERT_TRUE(tmux.wait_for([&] { return tmux.row(0).rfind("READY ", 0) == 0; })) << tmux.dump();
  // stoi stops at the space after the pid.
  const int pid = std::stoi(tmux.row(0).substr(6));
  ASSERT_EQ(kill(pid, signal_number), 0);
  EXPECT_FALSE(tmux.wait_exit(300ms).has_value());
  // A signal that was not ignored still ends the driver, which shows that its handlers were
  // installed and that it survived the first signal.
  ASSERT_EQ(kill(pid, SIGUSR1), 0);
  EXPECT_EQ(tmux.wait_exit(), 128 + SIGUSR1);
  EXPECT_EQ(tmux.stty_after(), tmux.stty_before());
}

INSTANTIATE_TEST_SUITE_P(terminal, inherited_ignore,
                         testing::Values(SIGHUP, SIGTERM, SIGQUIT, SIGPIPE),
                         [](const testing::TestParamInfo<int>& param) {
                           return std::string(sigabbrev_np(param.param));
                         });

}  // namespace
