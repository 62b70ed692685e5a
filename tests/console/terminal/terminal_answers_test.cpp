// The terminal's answers to DECRQSS for the cursor style and to DECRQM for
// the modes, found among typed bytes, and the style put back at the end and
// on a stop.
#include "console/terminal/sequences/terminal_answers.hpp"

#include <gtest/gtest.h>

#include <string>

#include "console/terminal/sequences/renderer.hpp"

namespace lira_test {
namespace {

struct answer_case {
  std::string bytes;
  bool found;
  std::size_t start;
  std::size_t length;
  int style;
};

const answer_case ANSWERS[] = {
    {"\x1bP1$r2 q\x1b\\", true, 0, 10, 2},
    {"\x1bP1$r0 q\x1b\\", true, 0, 10, 0},
    {"\x1bP1$r6 q\x1b\\", true, 0, 10, 6},
    // Older xterms say 0 for valid; the text decides.
    {"\x1bP0$r4 q\x1b\\", true, 0, 10, 4},
    // No style to give: answered, nothing to put back.
    {"\x1bP0$r\x1b\\", true, 0, 7, -1},
    {"\x1bP1$r7 q\x1b\\", true, 0, 10, -1},
    {"\x1bP1$r2 m\x1b\\", true, 0, 10, -1},
    // Typed keys around it stay.
    {"ab\x1bP1$r1 q\x1b\\c", true, 2, 10, 1},
    {"\x1b[A\x1bP1$r3 q\x1b\\", true, 3, 10, 3},
    // Not (yet) complete, or not this answer.
    {"\x1bP1$r2 q", false, 0, 0, -1},
    {"\x1bP1$r2 q\x1b", false, 0, 0, -1},
    {"\x1bP1$r2 q\x1bx", false, 0, 0, -1},
    {"\x1bP1$x2 q\x1b\\", false, 0, 0, -1},
    {"\x1bP1$r" + std::string(40, '1') + "\x1b\\", false, 0, 0, -1},
    {"\x1b[1;1R", false, 0, 0, -1},
    {"", false, 0, 0, -1},
};

TEST(terminal_answers, the_cursor_style_answer_among_typed_bytes) {
  for (const auto& c : ANSWERS) {
    const auto* data = reinterpret_cast<const unsigned char*>(c.bytes.data());
    const lira::found_answer got = lira::find_cursor_style_answer({data, c.bytes.size()});
    EXPECT_EQ(got.found, c.found) << ::testing::PrintToString(c.bytes);
    if (!c.found) continue;
    EXPECT_EQ(got.start, c.start) << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(got.length, c.length) << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(got.style, c.style) << ::testing::PrintToString(c.bytes);
  }
}

TEST(terminal_answers, the_request_is_decrqss_for_the_cursor_style) {
  EXPECT_EQ(std::string(lira::CURSOR_STYLE_REQUEST), "\x1bP$q q\x1b\\");
}

struct mode_report_case {
  std::string bytes;
  bool found;
  std::size_t start;
  std::size_t length;
  std::size_t mode;  // the row of TERMINAL_MODES
  bool known;
  bool set;
};

const mode_report_case MODE_REPORTS[] = {
    {"\x1b[4;1$y", true, 0, 7, 0, true, true},
    {"\x1b[4;2$y", true, 0, 7, 0, true, false},
    {"\x1b[?6;1$y", true, 0, 8, 1, true, true},
    {"\x1b[?7;2$y", true, 0, 8, 2, true, false},
    {"\x1b[?69;1$y", true, 0, 9, 3, true, true},
    // Permanently set or reset: as set or reset.
    {"\x1b[?7;3$y", true, 0, 8, 2, true, true},
    {"\x1b[4;4$y", true, 0, 7, 0, true, false},
    // Not recognised: taken out, the default kept.
    {"\x1b[?6;0$y", true, 0, 8, 1, false, false},
    {"\x1b[?69;7$y", true, 0, 9, 3, false, false},
    // Typed keys around it stay.
    {"1\x1b[?6;2$y2", true, 1, 8, 1, true, false},
    {"\x1b[A\x1b[4;1$y", true, 3, 7, 0, true, true},
    // An ANSI mode is not the private one of that number, nor the other way.
    {"\x1b[6;1$y", false, 0, 0, 0, false, false},
    {"\x1b[?4;1$y", false, 0, 0, 0, false, false},
    // Not a mode asked for, not complete, or not this answer.
    {"\x1b[?25;1$y", false, 0, 0, 0, false, false},
    {"\x1b[?6;1$", false, 0, 0, 0, false, false},
    {"\x1b[?6;1y", false, 0, 0, 0, false, false},
    {"\x1b[?6;12$y", false, 0, 0, 0, false, false},
    {"\x1b[?6$y", false, 0, 0, 0, false, false},
    {"\x1b[1;1R", false, 0, 0, 0, false, false},
    {"", false, 0, 0, 0, false, false},
};

TEST(terminal_answers, a_mode_report_among_typed_bytes) {
  for (const auto& c : MODE_REPORTS) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    const auto* data = reinterpret_cast<const unsigned char*>(c.bytes.data());
    const lira::found_mode_report got = lira::find_mode_report({data, c.bytes.size()});
    EXPECT_EQ(got.found, c.found);
    if (!c.found) continue;
    EXPECT_EQ(got.start, c.start);
    EXPECT_EQ(got.length, c.length);
    EXPECT_EQ(got.mode, c.mode);
    EXPECT_EQ(got.known, c.known);
    if (c.known) {
      EXPECT_EQ(got.set, c.set);
    }
  }
}

TEST(terminal_answers, the_mode_requests_are_decrqm_for_each_mode) {
  char out[lira::MODE_REQUESTS_CAPACITY];
  EXPECT_EQ(std::string(out, lira::compose_mode_requests(out)),
            "\x1b[4$p\x1b[?6$p\x1b[?7$p\x1b[?69$p");
}

// The hand-backs from a signal put back the style found.
TEST(terminal_answers, the_signal_hand_backs_put_back_the_style_found) {
  char out[lira::HAND_BACK_CAPACITY];
  for (int style : {0, 1, 2, 6}) {
    const std::string shape = "\x1b[" + std::to_string(style) + " q";
    lira::display_hand_back view;
    view.found_shape = style;
    EXPECT_EQ(std::string(out, lira::compose_stop_hand_back(view, out)), shape + "\x1b[?25h");
    view.move_cursor = 0;
    view.shape_changed = 1;
    view.found_shape = style;
    EXPECT_EQ(std::string(out, lira::compose_hand_back(view, out)), shape + "\x1b[?25h");
    view.shape_changed = 0;
    EXPECT_EQ(std::string(out, lira::compose_hand_back(view, out)), "\x1b[?25h");
  }
}

// The end puts back the style found once a shape was set, and only then.
TEST(terminal_answers, the_end_puts_back_the_style_found) {
  lira::glyph_table glyphs;
  for (int style : {0, 2, 5}) {
    lira::screen_model model;
    lira::renderer painter(80, 25, glyphs);
    painter.set_found_shape(style);
    model.clear();
    painter.render(model, lira::cursor_shape::underline);
    painter.clear_output();
    painter.finish(model);
    const std::string shape = "\x1b[" + std::to_string(style) + " q";
    const std::string& bytes = painter.output();
    ASSERT_GE(bytes.size(), shape.size() + 6);
    EXPECT_EQ(bytes.substr(bytes.size() - shape.size() - 6), shape + "\x1b[?25h");
  }
  lira::screen_model model;
  lira::renderer painter(80, 25, glyphs);
  painter.set_found_shape(2);
  model.clear();
  painter.render(model, lira::cursor_shape::hidden);
  painter.clear_output();
  painter.finish(model);
  EXPECT_EQ(painter.output().find(" q"), std::string::npos) << painter.output();
}

}  // namespace
}  // namespace lira_test
