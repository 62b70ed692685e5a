// The terminal's answers to the start's queries (the cursor position, the
// cursor style, the modes), found among typed bytes or at their start, and
// the style put back at the end and on a stop.
#include "console/terminal/sequences/terminal_answers.hpp"

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "console/terminal/sequences/renderer.hpp"

namespace lira_test {
namespace {

using lira::answer_kind;
using lira::answer_status;
using lira::awaited_answers;

std::span<const unsigned char> bytes_of(const std::string& text) {
  return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

struct find_case {
  std::string bytes;
  answer_kind kind;
  bool found;
  std::size_t start;
  std::size_t length;
  int style;        // of a style answer
  int row, column;  // of a position answer
};

const find_case FOUND[] = {
    {"\x1bP1$r2 q\x1b\\", answer_kind::style, true, 0, 10, 2, 0, 0},
    {"\x1bP1$r0 q\x1b\\", answer_kind::style, true, 0, 10, 0, 0, 0},
    {"\x1bP1$r6 q\x1b\\", answer_kind::style, true, 0, 10, 6, 0, 0},
    // Older xterms say 0 for valid; the text decides.
    {"\x1bP0$r4 q\x1b\\", answer_kind::style, true, 0, 10, 4, 0, 0},
    // No style to give: answered, nothing to put back.
    {"\x1bP0$r\x1b\\", answer_kind::style, true, 0, 7, -1, 0, 0},
    {"\x1bP1$r7 q\x1b\\", answer_kind::style, true, 0, 10, -1, 0, 0},
    {"\x1bP1$r2 m\x1b\\", answer_kind::style, true, 0, 10, -1, 0, 0},
    // The 8-bit controls DCS and ST, as bytes, UTF-8 encoded, or mixed with
    // the 7-bit ones.
    {"\x90"
     "1$r2 q\x9c",
     answer_kind::style, true, 0, 8, 2, 0, 0},
    {"\xc2\x90"
     "1$r3 q\xc2\x9c",
     answer_kind::style, true, 0, 10, 3, 0, 0},
    {"\x1bP1$r5 q\xc2\x9c", answer_kind::style, true, 0, 10, 5, 0, 0},
    {"\x90"
     "1$r1 q\x1b\\",
     answer_kind::style, true, 0, 9, 1, 0, 0},
    // Typed keys around it stay.
    {"ab\x1bP1$r1 q\x1b\\c", answer_kind::style, true, 2, 10, 1, 0, 0},
    {"\x1b[A\x1bP1$r3 q\x1b\\", answer_kind::style, true, 3, 10, 3, 0, 0},
    // Not (yet) complete, or not this answer.
    {"\x1bP1$r2 q", answer_kind::style, false, 0, 0, -1, 0, 0},
    {"\x1bP1$r2 q\x1b", answer_kind::style, false, 0, 0, -1, 0, 0},
    {"\x1bP1$r2 q\xc2", answer_kind::style, false, 0, 0, -1, 0, 0},
    {"\x1bP1$r2 q\x1bx", answer_kind::style, false, 0, 0, -1, 0, 0},
    {"\x1bP1$x2 q\x1b\\", answer_kind::style, false, 0, 0, -1, 0, 0},
    {"\x1bP1$r" + std::string(40, '1') + "\x1b\\", answer_kind::style, false, 0, 0, -1, 0, 0},
    {"\x1b[1;1R", answer_kind::style, false, 0, 0, -1, 0, 0},
    {"", answer_kind::style, false, 0, 0, -1, 0, 0},
    // The cursor position report, 7-bit and 8-bit.
    {"\x1b[12;34R", answer_kind::position, true, 0, 8, -1, 12, 34},
    {"\x9b"
     "5;6R",
     answer_kind::position, true, 0, 5, -1, 5, 6},
    {"\xc2\x9b"
     "25;80R",
     answer_kind::position, true, 0, 8, -1, 25, 80},
    {"ab\x1b[1;1Rc", answer_kind::position, true, 2, 6, -1, 1, 1},
    {"\x1bP1$r2 q\x1b\\\x1b[3;4R", answer_kind::position, true, 10, 6, -1, 3, 4},
    {"\x1b[12;R", answer_kind::position, false, 0, 0, -1, 0, 0},
    {"\x1b[;1R", answer_kind::position, false, 0, 0, -1, 0, 0},
    {"\x1b[123456;1R", answer_kind::position, false, 0, 0, -1, 0, 0},
    {"\x1b[1;1", answer_kind::position, false, 0, 0, -1, 0, 0},
    {"\x1b[2;5~", answer_kind::position, false, 0, 0, -1, 0, 0},
};

TEST(terminal_answers, an_answer_among_typed_bytes) {
  for (const find_case& c : FOUND) {
    const lira::found_answer got = lira::find_answer(bytes_of(c.bytes), c.kind);
    EXPECT_EQ(got.found, c.found) << ::testing::PrintToString(c.bytes);
    if (!c.found) continue;
    EXPECT_EQ(got.start, c.start) << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(got.length, c.length) << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(got.answer.kind, c.kind) << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(got.answer.style, c.style) << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(got.answer.row, c.row) << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(got.answer.column, c.column) << ::testing::PrintToString(c.bytes);
  }
}

constexpr awaited_answers NONE{false, false};
constexpr awaited_answers POSITION{true, false};
constexpr awaited_answers STYLE{false, true};
constexpr awaited_answers BOTH{true, true};

struct match_case {
  std::string bytes;
  awaited_answers awaited;
  bool no_more_bytes;
  answer_status status;
  std::size_t length;
  answer_kind kind;
};

// What begins the bytes: an answer, the start of one, or keys.
const match_case MATCHES[] = {
    // A position report looks like a modified F3 (Shift+F3 in xterm): an
    // answer only while one is awaited.
    {"\x1b[1;2R", NONE, false, answer_status::no, 0, answer_kind::none},
    {"\x1b[1;2R", STYLE, false, answer_status::no, 0, answer_kind::none},
    {"\x1b[1;2R", POSITION, false, answer_status::answer, 6, answer_kind::position},
    {"\x9b"
     "1;2R",
     POSITION, false, answer_status::answer, 5, answer_kind::position},
    {"\x1b[1;2", POSITION, false, answer_status::incomplete, 0, answer_kind::none},
    {"\x1b[1;2", POSITION, true, answer_status::no, 0, answer_kind::none},
    {"\xc2\x9b", POSITION, false, answer_status::incomplete, 0, answer_kind::none},
    {"\x1b[A", POSITION, false, answer_status::no, 0, answer_kind::none},
    // A style answer is one whenever it comes: no key starts so.
    {"\x1bP1$r2 q\x1b\\", NONE, false, answer_status::answer, 10, answer_kind::style},
    {"\x1bP1$r2 q\x1b\\5", BOTH, true, answer_status::answer, 10, answer_kind::style},
    // ESC P alone is Alt+Shift+P, unless a style answer may still come.
    {"\x1bP", NONE, false, answer_status::no, 0, answer_kind::none},
    {"\x1bP", STYLE, false, answer_status::incomplete, 0, answer_kind::none},
    {"\x1bP", STYLE, true, answer_status::no, 0, answer_kind::none},
    {"\x90", STYLE, false, answer_status::incomplete, 0, answer_kind::none},
    {"\xc2\x90", STYLE, false, answer_status::incomplete, 0, answer_kind::none},
    {"\xc2\x90", NONE, false, answer_status::no, 0, answer_kind::none},
    {"\x1bPx", STYLE, false, answer_status::no, 0, answer_kind::none},
    // Cut before "$ r" it may still be keys; after it, it is an answer.
    {"\x1bP1$", NONE, false, answer_status::incomplete, 0, answer_kind::none},
    {"\x1bP1$", NONE, true, answer_status::no, 0, answer_kind::none},
    {"\x1bP1$r2 q", NONE, false, answer_status::incomplete, 0, answer_kind::none},
    {"\x1bP1$r2 q\x1b", NONE, false, answer_status::incomplete, 0, answer_kind::none},
    {"\x1bP1$r2 q", NONE, true, answer_status::answer, 8, answer_kind::none},
    // Broken by another sequence, which starts afresh.
    {"\x1bP1$r2 q\x1b[A", NONE, false, answer_status::answer, 8, answer_kind::none},
    {"\x1bP1$r" + std::string(40, '1'), NONE, false, answer_status::answer, 22, answer_kind::none},
    {"1", BOTH, false, answer_status::no, 0, answer_kind::none},
    {"", BOTH, false, answer_status::no, 0, answer_kind::none},
};

TEST(terminal_answers, an_answer_at_the_start_of_the_bytes) {
  for (const match_case& c : MATCHES) {
    const lira::answer_match got =
        lira::match_answer(bytes_of(c.bytes), c.awaited, c.no_more_bytes);
    const std::string what = ::testing::PrintToString(c.bytes) + " awaited " +
                             std::to_string(c.awaited.position) + std::to_string(c.awaited.style) +
                             (c.no_more_bytes ? " no more bytes" : "");
    EXPECT_EQ(got.status, c.status) << what;
    EXPECT_EQ(got.length, c.length) << what;
    EXPECT_EQ(got.answer.kind, c.kind) << what;
  }
}

// A terminal answers in order: the position ends the wait for the style too.
TEST(terminal_answers, what_is_awaited_after_an_answer) {
  using lira::terminal_answer;
  const terminal_answer position{answer_kind::position, 1, 1, -1};
  const terminal_answer style{answer_kind::style, 0, 0, 2};
  const terminal_answer broken{answer_kind::none, 0, 0, -1};
  const struct {
    awaited_answers before;
    terminal_answer came;
    awaited_answers after;
  } cases[] = {
      {BOTH, style, POSITION},     {BOTH, position, NONE}, {POSITION, position, NONE},
      {STYLE, style, NONE},        {BOTH, broken, BOTH},   {STYLE, position, NONE},
      {POSITION, style, POSITION},
  };
  for (const auto& c : cases) {
    const awaited_answers got = lira::after_answer(c.before, c.came);
    EXPECT_EQ(got.position, c.after.position) << static_cast<int>(c.came.kind);
    EXPECT_EQ(got.style, c.after.style) << static_cast<int>(c.came.kind);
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
