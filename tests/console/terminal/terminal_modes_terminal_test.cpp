// A terminal left in another charset or mode by whatever ran before (tmux,
// 80 x 25, UTF-8): the run draws as on a fresh terminal, and after it the
// shell gets the defaults back (tmux does not answer DECRQM, so nothing
// tells the modes found).
#include <gtest/gtest.h>

#include <string>

#include "program/cp857_text.hpp"
#include "support/tmux_session.hpp"

namespace lira_test {
namespace {

const std::string TL_ROW = "TL DEĞERİNİ GİRİNİZ :?";
const std::string YTL_ROW = "YTL DEĞERİNİ GİRİNİZ :?";

struct left_state_case {
  const char* what;
  const char* prepare;  // printf's format, written before the program starts
};

// What the shell writes after the program: with insert mode reset, X
// overwrites the a; in ASCII, the letters are letters; with origin mode and
// the scroll region reset, row 25 is the screen's last row.
const std::string AFTER_THE_RUN = "printf 'abc\\rX\\n\\033[25;1Hafter'";

// A conversion with an insert, the farewell, and the shell's text after it,
// on a terminal prepared by `c`.
void converts_and_hands_back_defaults(const left_state_case& c) {
  tmux_session tmux(std::string("printf '") + c.prepare + "'; " + LIRA_BINARY + "; " +
                    AFTER_THE_RUN);
  ASSERT_TRUE(tmux.wait_for_row(3, std::string(MENU_THREE))) << tmux.dump();
  EXPECT_EQ(tmux.row(0), TITLE);
  tmux.type("2");
  ASSERT_TRUE(tmux.wait_for_row(0, TL_ROW)) << tmux.dump();
  // 9 typed in insert mode before the last two digits.
  tmux.type("123456");
  tmux.send_keys({"Left", "Left", "IC"});
  tmux.type("9");
  ASSERT_TRUE(tmux.wait_for_row(0, TL_ROW + " 1234956")) << tmux.dump();
  tmux.send_keys({"Enter"});
  ASSERT_TRUE(tmux.wait_for_row(2, std::string(AFTER_RESULT))) << tmux.dump();
  EXPECT_EQ(tmux.row(1), result_line('2', "1234956"));
  EXPECT_EQ(tmux.styled_screen().find('\x0e'), std::string::npos) << "line drawing";
  tmux.type("3");
  ASSERT_TRUE(tmux.wait_for_row(24, "after")) << tmux.dump();
  EXPECT_EQ(tmux.row(0), TL_ROW + " 1234956");
  EXPECT_EQ(tmux.row(3), shown(FAREWELL));
  EXPECT_EQ(tmux.row(4), "Xbc");
  EXPECT_EQ(tmux.styled_screen().find('\x0e'), std::string::npos) << "line drawing after";
}

TEST(terminal_modes, a_terminal_left_in_another_state_is_drawn_as_a_fresh_one) {
  const left_state_case cases[] = {
      // What cat of a binary file leaves: G0 is DEC line drawing, where the
      // lower-case letters are box pieces.
      {"G0 line drawing", "\\033(0"},
      {"G1 line drawing shifted in", "\\033)0\\016"},
      // Insert mode: the editor's rewrite of a line's rest would push the
      // old rest right.
      {"insert mode", "\\033[4h"},
      // Origin mode in a scroll region: CUP would count from row 5.
      {"origin mode in a scroll region", "\\033[?6h\\033[5;15r"},
      {"all at once", "\\033(0\\033[4h\\033[?6h\\033[5;15r"},
  };
  for (const left_state_case& c : cases) {
    SCOPED_TRACE(c.what);
    converts_and_hands_back_defaults(c);
  }
}

// Auto-wrap found off: the run holds it on (the pending wrap after a row's
// last cell), the break after a full row starts the next row, and after the
// run the shell's long line wraps again.
TEST(terminal_modes, auto_wrap_found_off_is_on_for_the_run_and_after_it) {
  tmux_session tmux(std::string("printf '\\033[?7l'; ") + LIRA_BINARY +
                    "; printf '\\033[10;1H%081d'");
  ASSERT_TRUE(tmux.wait_for_row(3, std::string(MENU_THREE))) << tmux.dump();
  tmux.type("1");
  ASSERT_TRUE(tmux.wait_for_row(0, YTL_ROW)) << tmux.dump();
  const std::string digits(80 - 24, '7');  // to the row's end after the 24 columns of the prompt
  tmux.type(digits);
  ASSERT_TRUE(tmux.wait_for_row(0, YTL_ROW + " " + digits)) << tmux.dump();
  tmux.send_keys({"C-c"});
  ASSERT_TRUE(tmux.wait_for_row(2, "Hit any key to return to system")) << tmux.dump();
  EXPECT_EQ(tmux.row(0), YTL_ROW + " " + digits);
  EXPECT_EQ(tmux.row(1), "*Break*");
  tmux.type("x");
  // The shell's 81 digits from row 10 wrap onto row 11.
  ASSERT_TRUE(tmux.wait_for_row(10, "0")) << tmux.dump();
  EXPECT_EQ(tmux.row(9), std::string(80, '0'));
}

}  // namespace
}  // namespace lira_test
