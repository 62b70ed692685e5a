// The endings on a real terminal (tmux, UTF-8): a report and the end pause
// survive every repaint, the break says "*Break*" and pauses, and a stream
// error's message stays readable after the end.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>

#include "program/cp857_text.hpp"
#include "support/tmux_session.hpp"

namespace lira_test {
namespace {

using namespace std::chrono_literals;

const std::string PAUSE = "Hit any key to return to system";
const std::string TL_ROW = "TL DEĞERİNİ GİRİNİZ :?";
const std::string YTL_ROW = "YTL DEĞERİNİ GİRİNİZ :?";
const std::string KEY_ROW =
    "1       2       3       4       5       6       7       8       9       10";

std::string overflow_row() {
  const std::string name = shown(LIRA_MODULE_NAME_PADDED_TEXT);
  return "Overflow in module " + name + std::string(8 - name.size(), ' ') + " at address 1F4B:0155";
}

void wait_menu(tmux_session& tmux) {
  ASSERT_TRUE(tmux.wait_for_row(3, std::string(MENU_THREE))) << tmux.dump();
}

void expect_overflow_report(tmux_session& tmux, const char* after) {
  ASSERT_TRUE(tmux.wait_for_row(4, PAUSE)) << after << "\n" << tmux.dump();
  EXPECT_EQ(tmux.row(0), TL_ROW + " 1e50") << after;
  EXPECT_EQ(tmux.row(1), "") << after;
  EXPECT_EQ(tmux.row(2), overflow_row()) << after;
  EXPECT_EQ(tmux.row(3), "") << after;
}

// A resize, or a stop and a continue, repaints the screen from its model;
// the report and the pause line, written raw, are written again.
TEST(ending_terminal, a_report_and_its_pause_survive_a_resize_and_a_stop) {
  tmux_session tmux(LIRA_BINARY);
  wait_menu(tmux);
  tmux.type("2");
  ASSERT_TRUE(tmux.wait_for_row(0, TL_ROW)) << tmux.dump();
  tmux.type("1e50");
  tmux.send_keys({"Enter"});
  expect_overflow_report(tmux, "the report");
  tmux.resize(100, 30);
  ASSERT_TRUE(tmux.wait_for([&] { return tmux.pane_format("#{pane_width}") == "100"; }));
  expect_overflow_report(tmux, "a resize");
  ASSERT_EQ(kill(tmux.pid(), SIGTSTP), 0);
  ASSERT_EQ(kill(tmux.pid(), SIGCONT), 0);
  expect_overflow_report(tmux, "a stop and a continue");
  // Still the pause: a key ends it.
  EXPECT_FALSE(tmux.wait_exit(200ms).has_value());
  tmux.type("q");
  EXPECT_EQ(tmux.wait_exit(), 255);
  EXPECT_EQ(tmux.stty_before(), tmux.stty_after());
}

TEST(ending_terminal, the_break_and_its_pause_survive_a_resize) {
  tmux_session tmux(LIRA_BINARY);
  wait_menu(tmux);
  tmux.type("1");
  ASSERT_TRUE(tmux.wait_for_row(0, YTL_ROW)) << tmux.dump();
  tmux.type("12");
  ASSERT_TRUE(tmux.wait_for_row(0, YTL_ROW + " 12")) << tmux.dump();
  tmux.send_keys({"C-c"});
  ASSERT_TRUE(tmux.wait_for_row(1, PAUSE)) << tmux.dump();
  EXPECT_EQ(tmux.row(0), YTL_ROW + " 12*Break*");
  tmux.resize(70, 20);
  ASSERT_TRUE(tmux.wait_for([&] { return tmux.pane_format("#{pane_width}") == "70"; }));
  // Redrawn: the model's row, then the break's bytes again after it.
  ASSERT_TRUE(tmux.wait_for_row(1, PAUSE)) << tmux.dump();
  EXPECT_EQ(tmux.row(0), YTL_ROW + " 12*Break*");
  EXPECT_FALSE(tmux.wait_exit(200ms).has_value());
  tmux.type("q");
  EXPECT_EQ(tmux.wait_exit(), 0);
  EXPECT_EQ(tmux.stty_before(), tmux.stty_after());
}

// An ending signal during the end pause hands the terminal back with the
// cursor where the pause left it, after the pause line, whether or not the
// key row shows (then it is erased first).
TEST(ending_terminal, an_ending_signal_in_the_pause_leaves_the_cursor_after_the_pause_line) {
  for (const bool key_row : {false, true}) {
    SCOPED_TRACE(key_row ? "key row shown" : "no key row");
    // The wrapper's word on the signal would move the cursor: its standard
    // error goes to /dev/null. The program writes its pid where the session
    // looks for it (beside the wrapper, $0).
    tmux_session tmux(std::string("{ sh -c 'echo $$ > \"$1\"; exec \"$2\"' sh \"${0%/*}/pid\" ") +
                      LIRA_BINARY + "; } 2>/dev/null");
    wait_menu(tmux);
    tmux.type("2");
    ASSERT_TRUE(tmux.wait_for_row(0, TL_ROW)) << tmux.dump();
    if (key_row) {
      tmux.send_keys({"C-t"});
      ASSERT_TRUE(tmux.wait_for_row(24, KEY_ROW)) << tmux.dump();
    }
    tmux.type("1e50");
    tmux.send_keys({"Enter"});
    expect_overflow_report(tmux, "the report");
    const cursor_position paused = tmux.cursor();
    EXPECT_EQ(paused.y, 4) << tmux.dump();
    EXPECT_EQ(paused.x, static_cast<int>(PAUSE.size())) << tmux.dump();
    ASSERT_EQ(kill(tmux.pid(), SIGTERM), 0);
    EXPECT_EQ(tmux.wait_exit(), 128 + SIGTERM);
    EXPECT_EQ(tmux.row(24), "") << tmux.dump();
    expect_overflow_report(tmux, "the hand-back");
    EXPECT_EQ(tmux.cursor().y, paused.y) << tmux.dump();
    EXPECT_EQ(tmux.cursor().x, paused.x) << tmux.dump();
    EXPECT_TRUE(tmux.cursor_visible());
    EXPECT_EQ(tmux.stty_before(), tmux.stty_after());
  }
}

// Standard output fails at the first write, before any frame: the message
// on the terminal is not drawn over by the end.
TEST(ending_terminal, a_write_error_before_the_first_frame_stays_readable) {
  tmux_session tmux(std::string(LIRA_BINARY) + " > /dev/full; echo rc=$?");
  ASSERT_TRUE(tmux.wait_for([&] {
    for (const std::string& row : tmux.screen()) {
      if (row == "rc=255") return true;
    }
    return false;
  })) << tmux.dump();
  const auto rows = tmux.screen();
  int message_row = -1;
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    if (rows[static_cast<std::size_t>(i)] == "lira: write error: No space left on device")
      message_row = i;
  }
  ASSERT_GE(message_row, 0) << tmux.dump();
  EXPECT_EQ(rows[static_cast<std::size_t>(message_row) + 1], "rc=255") << tmux.dump();
}

}  // namespace
}  // namespace lira_test
