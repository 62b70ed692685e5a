// The main menu on a real terminal (tmux, 80 x 25, UTF-8).
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>

#include "program/cp857_text.hpp"
#include "support/process.hpp"
#include "support/target_quirks.hpp"
#include "support/tmux_session.hpp"

namespace lira_test {
namespace {

void expect_menu(tmux_session& tmux) {
  ASSERT_TRUE(tmux.wait_for_row(3, std::string(MENU_THREE))) << tmux.dump();
  EXPECT_EQ(tmux.row(0), TITLE);
  EXPECT_EQ(tmux.row(1), MENU_ONE);
  EXPECT_EQ(tmux.row(2), MENU_TWO);
  EXPECT_EQ(tmux.row(3), MENU_THREE);
  for (int row = 4; row < 25; ++row) EXPECT_EQ(tmux.row(row), "") << "row " << row + 1;
}

TEST(main_menu, draws_title_and_menu_with_cursor_hidden_below) {
  tmux_session tmux(LIRA_BINARY);
  expect_menu(tmux);
  EXPECT_TRUE(tmux.wait_for([&] { return tmux.cursor().y == 4 && tmux.cursor().x == 0; }))
      << tmux.dump();
  EXPECT_FALSE(tmux.cursor_visible());
  tmux.type("3");
  EXPECT_EQ(tmux.wait_exit(), 0);
}

TEST(main_menu, other_keys_change_nothing_and_three_says_farewell) {
  tmux_session tmux(LIRA_BINARY);
  expect_menu(tmux);
  for (const char* key : {"a", "Enter", "Escape", "Space", "F1", "Up", "Down", "Left", "Right",
                          "Home", "C-c", "BSpace", "Tab", "F12", "PPage"})
    tmux.send_keys({key});
  tmux.type("3");
  ASSERT_TRUE(tmux.wait_for_row(4, shown(FAREWELL))) << tmux.dump();
  ASSERT_EQ(tmux.wait_exit(), 0);
  EXPECT_EQ(tmux.row(0), TITLE);
  EXPECT_EQ(tmux.row(1), MENU_ONE);
  EXPECT_EQ(tmux.row(2), MENU_TWO);
  EXPECT_EQ(tmux.row(3), MENU_THREE);
  for (int row = 5; row < 25; ++row) EXPECT_EQ(tmux.row(row), "") << "row " << row + 1;
  // The terminal is handed back as found: settings, and a visible cursor
  // at the start of the row below the farewell.
  EXPECT_EQ(tmux.stty_before(), tmux.stty_after());
  EXPECT_TRUE(tmux.cursor_visible());
  EXPECT_EQ(tmux.cursor().y, 5);
}

TEST(main_menu, keypad_digit_in_application_mode_acts_like_the_digit) {
  tmux_session tmux(LIRA_BINARY);
  expect_menu(tmux);
  tmux.send_hex("1b 4f 73");  // keypad 3 in application keypad mode
  ASSERT_TRUE(tmux.wait_for_row(4, shown(FAREWELL))) << tmux.dump();
  EXPECT_EQ(tmux.wait_exit(), 0);
}

TEST(main_menu, keys_typed_ahead_are_taken_in_order) {
  tmux_session tmux(LIRA_BINARY);
  tmux.type("x3");
  ASSERT_TRUE(tmux.wait_for_row(4, shown(FAREWELL))) << tmux.dump();
  EXPECT_EQ(tmux.wait_exit(), 0);
  EXPECT_EQ(tmux.row(0), TITLE);
}

TEST(main_menu, title_wraps_on_a_forty_column_screen) {
  tmux_session tmux(LIRA_BINARY, 40, 25);
  ASSERT_TRUE(tmux.wait_for_row(4, std::string(MENU_THREE))) << tmux.dump();
  EXPECT_EQ(tmux.row(0), "BU PROGRAM ESKİ-YENİ LİRA HESAPLAMASINI");
  EXPECT_EQ(tmux.row(1), "YAPAR");
  EXPECT_EQ(tmux.row(2), MENU_ONE);
  EXPECT_EQ(tmux.row(3), MENU_TWO);
  tmux.type("3");
  ASSERT_TRUE(tmux.wait_for_row(5, shown(FAREWELL))) << tmux.dump();
  EXPECT_EQ(tmux.wait_exit(), 0);
}

TEST(main_menu, termination_signal_puts_the_terminal_back) {
  tmux_session tmux(LIRA_BINARY);
  expect_menu(tmux);
  tmux.send_keys({"C-z"});  // a byte in raw mode, not a stop: nothing happens
  ASSERT_EQ(kill(tmux.pid(), SIGTERM), 0);
  auto status = tmux.wait_exit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 128 + 15);
  EXPECT_EQ(tmux.stty_before(), tmux.stty_after());
  EXPECT_TRUE(tmux.cursor_visible());
}

TEST(main_menu, floating_point_signal_sent_by_another_process_ends_by_that_signal) {
  tmux_session tmux(LIRA_BINARY);
  expect_menu(tmux);
  ASSERT_EQ(kill(tmux.pid(), SIGFPE), 0);
  EXPECT_EQ(tmux.wait_exit(), 128 + SIGFPE) << tmux.dump();
  EXPECT_EQ(tmux.dump().find("Overflow"), std::string::npos);  // nothing overflowed
  EXPECT_EQ(tmux.stty_before(), tmux.stty_after());
  EXPECT_TRUE(tmux.cursor_visible());
}

// Whether this test runs under AddressSanitizer, which reserves far more
// address space than any limit below.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool ADDRESS_SANITIZER = true;
#else
constexpr bool ADDRESS_SANITIZER = false;
#endif

TEST(main_menu, a_huge_terminal_is_used_in_its_top_left_part) {
  // 200 MB of address space: far less than a 65535 x 65535 screen would need
  // (no limit where the sanitizer's or the emulator's own needs exceed it).
  const bool unlimited =
      ADDRESS_SANITIZER || !under_qemu_user(qemu_quirk::address_space_limit).empty();
  const std::string limit = unlimited ? "" : "ulimit -v 200000; ";
  tmux_session tmux("stty rows 65535 cols 65535; " + limit + LIRA_BINARY);
  expect_menu(tmux);
  tmux.type("3");
  ASSERT_TRUE(tmux.wait_for_row(4, shown(FAREWELL))) << tmux.dump();
  EXPECT_EQ(tmux.wait_exit(), 0);
}

TEST(main_menu, esc_then_a_digit_in_a_later_write_is_two_keys) {
  tmux_session tmux(LIRA_BINARY);
  expect_menu(tmux);
  tmux.send_keys({"Escape"});
  tmux.type("1");  // a separate write, well within the wait for a sequence
  const std::string prompt(YTL_PROMPT.substr(0, YTL_PROMPT.size() - 1));  // less its blank
  EXPECT_TRUE(tmux.wait_for_row(0, prompt)) << tmux.dump();
}

TEST(main_menu, terminal_controls_in_no87_are_drawn_not_sent) {
  // A title change, then the alternate screen switched on.
  tmux_session tmux(LIRA_BINARY, 80, 25, {"NO87='\x1b]0;pwned\x07\x1b[?1049h'"});
  expect_menu(tmux);
  tmux.type("3");
  EXPECT_EQ(tmux.wait_exit(), 0);
  EXPECT_EQ(tmux.pane_format("#{alternate_on}"), "0");
  EXPECT_NE(tmux.pane_format("#{pane_title}"), "pwned");
  EXPECT_EQ(tmux.row(0), TITLE);
}

bool some_row_has(tmux_session& tmux, const std::string& text) {
  for (const std::string& row : tmux.screen())
    if (row.find(text) != std::string::npos) return true;
  return false;
}

// The screen on the terminal, the keys from a pipe: Ctrl-C keeps its signal
// and breaks the run, also when it ends the pipe's writer at the same time.
TEST(main_menu, ctrl_c_breaks_when_the_keys_come_from_a_pipe) {
  if (!under_qemu_user(qemu_quirk::tcgetsid).empty())
    GTEST_SKIP() << under_qemu_user(qemu_quirk::tcgetsid);
  for (const std::string writer : {"tail -f /dev/null", "cat"}) {
    tmux_session tmux(writer + " | " + LIRA_BINARY);
    expect_menu(tmux);
    tmux.type("xyz");  // stray typing stays off the drawn screen
    tmux.send_keys({"C-c"});
    EXPECT_EQ(tmux.wait_exit(), 128 + SIGINT) << writer << "\n" << tmux.dump();
    EXPECT_EQ(tmux.row(4), "*Break*") << writer << "\n" << tmux.dump();
    EXPECT_FALSE(some_row_has(tmux, "xyz")) << tmux.dump();
    EXPECT_EQ(tmux.stty_after(), tmux.stty_before()) << writer;
    EXPECT_TRUE(tmux.cursor_visible());
  }
}

// The screen on the terminal and standard input closed: the menu, then the
// read error under it, status 255, the terminal as it was.
TEST(main_menu, a_closed_standard_input_is_a_read_error) {
  if (!under_qemu_user(qemu_quirk::tcgetsid).empty())
    GTEST_SKIP() << under_qemu_user(qemu_quirk::tcgetsid);
  tmux_session tmux(std::string(LIRA_BINARY) + " <&-");
  EXPECT_EQ(tmux.wait_exit(), 255) << tmux.dump();
  EXPECT_EQ(tmux.row(3), MENU_THREE) << tmux.dump();
  EXPECT_EQ(tmux.row(4), "lira: read error: Bad file descriptor") << tmux.dump();
  EXPECT_EQ(tmux.stty_after(), tmux.stty_before());
  EXPECT_TRUE(tmux.cursor_visible());
}

// With the keys from a file or a pipe the terminal stays in line mode, where
// the answer to a query would wait for the next reader of a line: the shell
// after the end. What the terminal holds then is read at once by od.
TEST(main_menu, keys_from_a_file_or_a_pipe_leave_nothing_in_the_terminals_input) {
  const std::string lira = LIRA_BINARY;
  for (const std::string& run :
       {"keys=$(mktemp); printf 3 > $keys; " + lira + " < $keys; rm $keys", "printf 3 | " + lira}) {
    tmux_session tmux(run + "; stty -icanon min 0 time 3; od -An -c; echo PENDING-END");
    ASSERT_TRUE(tmux.wait_for([&] { return some_row_has(tmux, "PENDING-END"); })) << run << "\n"
                                                                                  << tmux.dump();
    // The farewell, then od's end at once: od read nothing.
    EXPECT_EQ(tmux.row(4), "IYI GUNLER") << run << "\n" << tmux.dump();
    EXPECT_EQ(tmux.row(5), "PENDING-END") << run << "\n" << tmux.dump();
  }
}

// Ignored by whoever started it, SIGINT stays ignored; Ctrl-\\ still ends
// it as the ending signals do, the terminal put back first.
TEST(main_menu, ctrl_c_ignored_at_start_stays_ignored_and_ctrl_backslash_ends) {
  if (!under_qemu_user(qemu_quirk::tcgetsid).empty())
    GTEST_SKIP() << under_qemu_user(qemu_quirk::tcgetsid);
  tmux_session tmux(std::string("trap '' INT; tail -f /dev/null | ") + LIRA_BINARY);
  expect_menu(tmux);
  tmux.send_keys({"C-c"});
  EXPECT_FALSE(tmux.wait_exit(std::chrono::milliseconds(300)).has_value());
  tmux.send_keys({"C-\\"});
  EXPECT_EQ(tmux.wait_exit(), 128 + SIGQUIT) << tmux.dump();
  EXPECT_EQ(tmux.stty_after(), tmux.stty_before());
  EXPECT_TRUE(tmux.cursor_visible());
}

// An interactive shell with job control in the pane, its prompt "$ ".
void start_shell(tmux_session& tmux) {
  ASSERT_TRUE(tmux.wait_for([&] { return tmux.row(0).rfind("$", 0) == 0; })) << tmux.dump();
}

TEST(main_menu, ctrl_z_stops_it_when_the_keys_come_from_a_pipe_and_fg_goes_on) {
  if (!under_qemu_user(qemu_quirk::tcgetsid).empty())
    GTEST_SKIP() << under_qemu_user(qemu_quirk::tcgetsid);
  tmux_session tmux("bash --norc --noprofile -i", 80, 25, {"PS1='$ '"});
  start_shell(tmux);
  tmux.type(std::string("tail -f /dev/null | ") + LIRA_BINARY);
  tmux.send_keys({"Enter"});
  expect_menu(tmux);
  tmux.send_keys({"C-z"});
  ASSERT_TRUE(tmux.wait_for([&] { return some_row_has(tmux, "Stopped"); })) << tmux.dump();
  tmux.type("fg");
  tmux.send_keys({"Enter"});
  expect_menu(tmux);
  tmux.send_keys({"C-c"});
  EXPECT_TRUE(tmux.wait_for([&] { return some_row_has(tmux, "*Break*"); })) << tmux.dump();
}

// Stopped, the program has handed the terminal back; ended there by a
// signal, it writes nothing to the terminal the shell now owns.
TEST(main_menu, an_ending_while_stopped_writes_nothing_to_the_terminal) {
  tmux_session tmux("bash --norc --noprofile -i", 80, 25, {"PS1='$ '"});
  start_shell(tmux);
  const std::string pid_file = tmux.path_for("lira.pid");
  tmux.type("sh -c 'echo $$ > " + pid_file + "; exec " + LIRA_BINARY + "'");
  tmux.send_keys({"Enter"});
  expect_menu(tmux);
  const int pid = std::stoi(read_file(pid_file));
  kill(pid, SIGTSTP);  // Ctrl-Z is a key in raw mode
  ASSERT_TRUE(tmux.wait_for([&] { return some_row_has(tmux, "Stopped"); })) << tmux.dump();
  const std::string written = tmux.path_for("written");
  tmux.record_output(written);
  // What a shell's kill does to a stopped job: the signal, then a continue
  // (in the background: the shell keeps the terminal).
  kill(pid, SIGTERM);
  kill(pid, SIGCONT);
  tmux.type("wait %1; echo ended $?");
  tmux.send_keys({"Enter"});
  std::string bytes;
  ASSERT_TRUE(tmux.wait_for([&] {
    bytes = read_file(written);
    return bytes.find("ended 143\r\n") != std::string::npos;
  })) << tmux.dump();
  EXPECT_EQ(bytes.find("\x1b[?25h"), std::string::npos) << bytes;
  EXPECT_EQ(bytes.find("\x1b[0 q"), std::string::npos) << bytes;
}

// A terminal on standard input that controls no process of ours is the
// keyboard all the same: Enter ends the amount, and the settings come back.
TEST(main_menu, a_standard_input_terminal_that_controls_nothing_is_the_keyboard) {
  tmux_session tmux(std::string("setsid -w ") + LIRA_BINARY);
  expect_menu(tmux);
  tmux.type("1");
  tmux.type("2.5");
  tmux.send_keys({"Enter"});
  EXPECT_TRUE(tmux.wait_for([&] { return some_row_has(tmux, "2500000"); })) << tmux.dump();
  tmux.type("3");
  EXPECT_EQ(tmux.wait_exit(), 0) << tmux.dump();
  EXPECT_EQ(tmux.stty_after(), tmux.stty_before());
}

}  // namespace
}  // namespace lira_test
