// The conversion screens on a real terminal (tmux, 80 x 25, UTF-8).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "program/cp857_text.hpp"
#include "support/process.hpp"
#include "support/tmux_session.hpp"

namespace lira_test {
namespace {

// The menu line under a result. With the amount typed on row 0, the result takes row 1 and this
// line row 2, so the tests wait for row 2 and then read row 1 without a further wait.
const std::string AFTER = std::string(AFTER_RESULT);
const std::string YTL_ROW = "YTL DEĞERİNİ GİRİNİZ :?";  // as shown, trailing blank trimmed
const std::string TL_ROW = "TL DEĞERİNİ GİRİNİZ :?";

// Polls because the program draws while the test runs. Columns and rows count from 0, so the last
// of the 25 rows is 24.
bool cursor_at(tmux_session& tmux, int x, int y) {
  return tmux.wait_for([&] { return tmux.cursor().x == x && tmux.cursor().y == y; });
}

// From a menu into a conversion screen by its key: its prompt on the top row.
bool enter_screen(tmux_session& tmux, char key) {
  // Only '1' and '2' make sense here: any key but '1' is expected to bring up the TL prompt.
  tmux.type(std::string(1, key));
  return tmux.wait_for_row(0, key == '1' ? YTL_ROW : TL_ROW);
}

// Row 3 holds the last menu entry. A failed ASSERT leaves only this helper, so the calling test
// still goes on to its next step.
void wait_menu(tmux_session& tmux) {
  ASSERT_TRUE(tmux.wait_for_row(3, std::string(MENU_THREE))) << tmux.dump();
}

TEST(conversion_screens, ytl_to_tl_worked_example) {
  tmux_session tmux(LIRA_BINARY);
  wait_menu(tmux);
  ASSERT_TRUE(enter_screen(tmux, '1')) << tmux.dump();
  EXPECT_TRUE(cursor_at(tmux, 24, 0)) << tmux.dump();
  EXPECT_TRUE(tmux.cursor_visible());
  for (int row = 1; row < 25; ++row) EXPECT_EQ(tmux.row(row), "");
  ASSERT_TRUE(tmux.enter_line("5", 2, AFTER)) << tmux.dump();
  EXPECT_EQ(tmux.row(0), "YTL DEĞERİNİ GİRİNİZ :? 5");
  EXPECT_EQ(tmux.row(1), result_line('1', "5"));
  EXPECT_TRUE(cursor_at(tmux, 0, 3)) << tmux.dump();
  EXPECT_FALSE(tmux.cursor_visible());
  tmux.type("3");
  ASSERT_TRUE(tmux.wait_for_row(3, shown(FAREWELL))) << tmux.dump();
  EXPECT_EQ(tmux.wait_exit(), 0);
  EXPECT_EQ(tmux.stty_before(), tmux.stty_after());
}

TEST(conversion_screens, tl_to_ytl_worked_example) {
  tmux_session tmux(LIRA_BINARY);
  wait_menu(tmux);
  ASSERT_TRUE(enter_screen(tmux, '2')) << tmux.dump();
  EXPECT_TRUE(cursor_at(tmux, 23, 0)) << tmux.dump();
  ASSERT_TRUE(tmux.enter_line("5000000", 2, AFTER)) << tmux.dump();
  EXPECT_EQ(tmux.row(0), "TL DEĞERİNİ GİRİNİZ :? 5000000");
  EXPECT_EQ(tmux.row(1), result_line('2', "5000000"));
  EXPECT_TRUE(cursor_at(tmux, 0, 3)) << tmux.dump();
  tmux.type("3");
  EXPECT_EQ(tmux.wait_exit(), 0);
}

struct typed_ahead_case {
  const char* settings;  // stty's, for the line mode the keys meet
  std::string typed;
  const char* amount;  // its result line is RESULT_LINES's
};

// Keys typed while the terminal was still in line mode, before the program
// started, are taken as they were typed: the terminal turned their Enter
// into LF (ICRNL), which the editor would take for Ctrl-J, and INLCR swaps
// the two. The wrapper sets the terminal, says so, and starts the program
// once the test has seen the terminal echo the keys, so they wait for it.
TEST(conversion_screens, keys_typed_before_the_start_keep_their_enter) {
  const typed_ahead_case cases[] = {
      {"icrnl -inlcr", "25000000\r", "5000000"},
      // A Ctrl-J typed there stays Ctrl-J, which the editor ignores.
      {"icrnl inlcr", "25000000\n9\r", "50000009"},
      {"-icrnl -inlcr", "25000000\r", "5000000"},
  };
  for (const typed_ahead_case& c : cases) {
    SCOPED_TRACE(c.settings);
    tmux_session tmux(std::string("stty ") + c.settings + " && touch \"${0%/*}/set\"; " +
                      "while [ ! -e \"${0%/*}/typed\" ]; do sleep 0.01; done; " + LIRA_BINARY);
    ASSERT_TRUE(tmux.wait_for([&] { return access(tmux.path_for("set").c_str(), F_OK) == 0; }));
    std::string hex;
    for (const char byte : c.typed) {
      char digits[4];
      std::snprintf(digits, sizeof digits, "%02x ", static_cast<unsigned char>(byte));
      hex += digits;
    }
    tmux.send_hex(hex);
    // The echo of the last key: a new line, or ^M where it stays CR.
    ASSERT_TRUE(tmux.wait_for([&] {
      const std::string top = tmux.row(0);
      return top.rfind("25000000", 0) == 0 &&
             (tmux.cursor().y == 1 || top.substr(top.size() - 2) == "^M");
    })) << tmux.dump();
    std::ofstream(tmux.path_for("typed")) << "";
    ASSERT_TRUE(tmux.wait_for_row(2, AFTER)) << tmux.dump();
    EXPECT_EQ(tmux.row(0), TL_ROW + " " + c.amount);
    EXPECT_EQ(tmux.row(1), result_line('2', c.amount));
    tmux.type("3");
    EXPECT_EQ(tmux.wait_exit(), 0);
  }
}

// One session runs all cases. The table shows the precision on each side: 0.1 YTL gives
// 100000.001490116 because the nearest single to 0.1 is about 0.100000001490116, while 123456789
// TL keeps all nine digits and only its YTL result is cut to seven.
TEST(conversion_screens, result_lines) {
  tmux_session tmux(LIRA_BINARY);
  wait_menu(tmux);
  for (const auto& c : RESULT_LINES) {
    SCOPED_TRACE(c.typed);
    // From the main menu into the screen; back to the main menu afterwards.
    ASSERT_TRUE(enter_screen(tmux, c.screen)) << tmux.dump();
    ASSERT_TRUE(tmux.enter_line(c.typed, 2, AFTER)) << tmux.dump();
    EXPECT_EQ(tmux.row(1), c.result_line);
    tmux.type("1");
    // The next case's key must reach the main menu: after a result, 1 means the main menu and 2
    // means ask again, not a choice of conversion.
    wait_menu(tmux);
  }
  tmux.type("3");
  EXPECT_EQ(tmux.wait_exit(), 0);
}

TEST(conversion_screens, keys_after_a_result) {
  tmux_session tmux(LIRA_BINARY);
  wait_menu(tmux);
  ASSERT_TRUE(enter_screen(tmux, '1')) << tmux.dump();
  ASSERT_TRUE(tmux.enter_line("5", 2, AFTER)) << tmux.dump();
  // Other keys leave the result as it is; 2 asks again on a cleared screen.
  tmux.type("x");
  tmux.send_keys({"F1"});
  tmux.type("2");
  ASSERT_TRUE(tmux.wait_for_row(0, YTL_ROW)) << tmux.dump();
  EXPECT_EQ(tmux.row(1), "");
  EXPECT_EQ(tmux.row(2), "");
  ASSERT_TRUE(tmux.enter_line("7", 1, result_line('1', "7"))) << tmux.dump();
  // 1 shows the main menu from a cleared screen.
  tmux.type("1");
  wait_menu(tmux);
  EXPECT_EQ(tmux.row(4), "");
  ASSERT_TRUE(enter_screen(tmux, '2')) << tmux.dump();
  ASSERT_TRUE(tmux.enter_line("1", 2, AFTER)) << tmux.dump();
  // 3 says farewell on the row below the menu line.
  tmux.type("3");
  ASSERT_TRUE(tmux.wait_for_row(3, shown(FAREWELL))) << tmux.dump();
  EXPECT_EQ(tmux.wait_exit(), 0);
  EXPECT_TRUE(cursor_at(tmux, 0, 4));
}

TEST(conversion_screens, not_a_number_is_asked_again) {
  tmux_session tmux(LIRA_BINARY);
  wait_menu(tmux);
  ASSERT_TRUE(enter_screen(tmux, '1')) << tmux.dump();
  ASSERT_TRUE(tmux.enter_line("abc", 3, YTL_ROW)) << tmux.dump();
  EXPECT_EQ(tmux.row(0), "YTL DEĞERİNİ GİRİNİZ :? abc");
  EXPECT_EQ(tmux.row(1), "");
  EXPECT_EQ(tmux.row(2), "Redo from start");
  EXPECT_TRUE(cursor_at(tmux, 24, 3)) << tmux.dump();
  ASSERT_TRUE(tmux.enter_line("2", 4, result_line('1', "2"))) << tmux.dump();
  EXPECT_EQ(tmux.row(5), AFTER);
  tmux.type("3");
  EXPECT_EQ(tmux.wait_exit(), 0);
}

// 1E45 TL divided by 1000000 is 1E39, above the largest single of about 3.4028E38, whereas 3.4E+44
// in the result table still fits.
TEST(conversion_screens, overflow_report_end_pause_and_status) {
  tmux_session tmux(LIRA_BINARY);
  wait_menu(tmux);
  ASSERT_TRUE(enter_screen(tmux, '2')) << tmux.dump();
  ASSERT_TRUE(tmux.enter_line("1E45", 4, "Hit any key to return to system")) << tmux.dump();
  EXPECT_EQ(tmux.row(0), "TL DEĞERİNİ GİRİNİZ :? 1E45");
  EXPECT_EQ(tmux.row(1), "");
  // The name is trimmed and then filled with blanks to eight columns, so its trimmed length must
  // not exceed 8 or the unsigned subtraction would wrap.
  EXPECT_EQ(tmux.row(2), "Overflow in module " + shown(LIRA_MODULE_NAME_PADDED_TEXT) +
                             std::string(8 - shown(LIRA_MODULE_NAME_PADDED_TEXT).size(), ' ') +
                             " at address 1F4B:0155");
  EXPECT_EQ(tmux.row(3), "");
  // The end pause blocks reading a key: the process goes to sleep and stays.
  const int pid = tmux.pid();
  // 'S' is the sleeping state in Linux; it is polled because the process may still be running just
  // after the message appears.
  EXPECT_TRUE(tmux.wait_for([&] { return process_state(pid) == 'S'; }))
      << "the end pause must wait for a key";
  tmux.type("q");
  EXPECT_EQ(tmux.wait_exit(), 255);
  EXPECT_EQ(tmux.stty_before(), tmux.stty_after());
  EXPECT_TRUE(tmux.cursor_visible());
}

TEST(conversion_screens, key_row_shown_by_ctrl_t_is_blank_after_the_end) {
  tmux_session tmux(LIRA_BINARY);
  wait_menu(tmux);
  ASSERT_TRUE(enter_screen(tmux, '1')) << tmux.dump();
  tmux.send_keys({"C-t"});
  // Ten labels starting eight columns apart span the 80-column row.
  const std::string key_row =
      "1       2       3       4       5       6       7       8       9       10";
  ASSERT_TRUE(tmux.wait_for_row(24, key_row)) << tmux.dump();
  ASSERT_TRUE(tmux.enter_line("5", 2, AFTER)) << tmux.dump();
  // The key row stays on across screens: the main menu's clearing redraws it.
  tmux.type("1");
  wait_menu(tmux);
  EXPECT_EQ(tmux.row(24), key_row);
  tmux.type("3");
  // The exit must come first, since the key row is still on screen while the program runs.
  ASSERT_EQ(tmux.wait_exit(), 0);
  EXPECT_EQ(tmux.row(24), "");
  // Leaving from the main menu puts the farewell under its last entry on row 3, hence row 4; after
  // a first result it is row 3.
  EXPECT_EQ(tmux.row(4), shown(FAREWELL));
}

}  // namespace
}  // namespace lira_test
