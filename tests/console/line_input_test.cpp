// The input statement: prompt, editing, split at commas, conversion, and the
// "Redo from start" dialogue, with redirected input or scripted keys on the
// in-memory console, and the break and end-of-input endings in a real process.
#include "console/line_input.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "console/keyboard.hpp"
#include "console/memory/memory_front_end.hpp"
#include "lifecycle/errors.hpp"
#include "support/memory_exit.hpp"
#include "support/process.hpp"
#include "support/raised_error.hpp"

namespace lira_test {
namespace {

using lira::key_event;
using lira::screen_position;

// "YTL DEĞERİNİ GİRİNİZ :" in code page 857 (Ğ A6h, İ 98h): 22 bytes.
const std::string PROMPT =
    "YTL DE\xA6"
    "ER\x98N\x98 G\x98R\x98N\x98Z :";

const std::vector<unsigned char> ONE_SINGLE = {0x02, 0x00, 0x00, 0x04};
const std::vector<unsigned char> ONE_DOUBLE = {0x02, 0x00, 0x00, 0x08};
const std::vector<unsigned char> TWO_SINGLES = {0x03, 0x00, 0x00, 0x04, 0x04};
const std::vector<unsigned char> SINGLE_THEN_DOUBLE = {0x03, 0x00, 0x00, 0x04, 0x08};
// Flags 1 and 2: no "? " after the prompt, no line end after the line.
const std::vector<unsigned char> BARE_DOUBLE = {0x02, 0x00, 0x03, 0x08};

lira::string_value text(const std::string& bytes) {
  return lira::string_value::constant(reinterpret_cast<const unsigned char*>(bytes.data()),
                                      bytes.size());
}

// One whole statement: input_begin, a delivery per item, input_end. Singles
// come back widened; a variable that a step left alone stays at -1.
std::vector<double> run_statement(const std::vector<unsigned char>& items,
                                  const std::string& prompt = PROMPT) {
  lira::input_begin(text(prompt), items);
  std::vector<double> values;
  for (std::size_t i = 3; i < items.size(); ++i) {
    if (items[i] == lira::INPUT_ITEM_SINGLE) {
      float single = -1;
      lira::input_single(single);
      values.push_back(single);
    } else {
      double value = -1;
      lira::input_double(value);
      values.push_back(value);
    }
  }
  lira::input_end();
  return values;
}

std::string asked(const std::string& line) {
  return PROMPT + "? " + line + "\r\n";
}
const std::string REDO = "\r\nRedo from start\r\n";

struct transcript_case {
  const char* name;
  std::string input;
  std::vector<unsigned char> items;
  std::string transcript;
  std::vector<double> values;
};

// Both standard streams redirected: the editor draws nothing, and the
// transcript is the prompt, the line once, and the dialogue's texts.
TEST(line_input, redirected_transcripts) {
  const std::string max_line = "1" + std::string(254, '0');
  const std::string kept = "1" + std::string(239, '0');
  const std::vector<transcript_case> cases = {
      {"a number", "5\r", ONE_SINGLE, asked("5"), {5}},
      {"not a number", "abc\r5\r", ONE_SINGLE, asked("abc") + REDO + asked("5"), {5}},
      {"a second item where the list has one",
       "1,2\r3\r",
       ONE_SINGLE,
       asked("1,2") + REDO + asked("3"),
       {3}},
      {"overflow of a single",
       "1e40\r7\r",
       ONE_SINGLE,
       asked("1e40") + "\r\nOverflow" + REDO + asked("7"),
       {7}},
      {"1e40 fits a double", "1e40\r", ONE_DOUBLE, asked("1e40"), {1e40}},
      {"a suffix that does not fit",
       "1.5%\r2\r",
       ONE_SINGLE,
       asked("1.5%") + "\r\nType mismatch" + REDO + asked("2"),
       {2}},
      {"a suffix that fits", "5%\r", ONE_SINGLE, asked("5%"), {5}},
      {"an empty line gives 0", "\r", ONE_SINGLE, asked(""), {0}},
      {"blanks around and inside", "  1 000 000  \r", ONE_DOUBLE, asked("  1 000 000  "), {1e6}},
      {"a line feed is ignored", "\n-5\n\r\n", ONE_SINGLE, asked("-5"), {-5}},
      {"a quotation mark ends the number",
       "1\"\r2\r",
       ONE_SINGLE,
       asked("1\"") + REDO + asked("2"),
       {2}},
      {"Backspace",
       "12\x08"
       "3\r",
       ONE_SINGLE,
       asked("13"),
       {13}},
      {"Esc",
       "99\x1b"
       "5\r",
       ONE_SINGLE,
       asked("5"),
       {5}},
      {"Tab", "1\t2\r", ONE_SINGLE, asked("1       2"), {12}},
      {"Ctrl-K and Ctrl-R insert at the start",
       "123\x0b\x12"
       "9\r",
       ONE_DOUBLE,
       asked("9123"),
       {9123}},
      {"Ctrl-K alone overwrites",
       "123\x0b"
       "9\r",
       ONE_DOUBLE,
       asked("923"),
       {923}},
      {"Ctrl-\\ at the end adds a blank", "12\x1c\r", ONE_SINGLE, asked("12 "), {12}},
      {"255 characters are kept", max_line + "\r", ONE_DOUBLE, asked(max_line), {1e254}},
      // Redirected input enters 16 at a time: the batch holding the 256th
      // character is refused as a whole.
      {"a 256th character drops its batch", max_line + "0\r", ONE_DOUBLE, asked(kept), {1e239}},
      {"two items", "1 , 2\r", TWO_SINGLES, asked("1 , 2"), {1, 2}},
      {"too few items", "1\r3,4\r", TWO_SINGLES, asked("1") + REDO + asked("3,4"), {3, 4}},
      {"a failed line's values are discarded",
       "7,abc\r8,9\r",
       TWO_SINGLES,
       asked("7,abc") + REDO + asked("8,9"),
       {8, 9}},
      {"a wrong separator", "1;2\r1,2\r", TWO_SINGLES, asked("1;2") + REDO + asked("1,2"), {1, 2}},
      {"each item in its own type",
       "1e40,1e40\r1,1e40\r",
       SINGLE_THEN_DOUBLE,
       asked("1e40,1e40") + "\r\nOverflow" + REDO + asked("1,1e40"),
       {1, 1e40}},
      {"flags: no question mark, no line end",
       "x\r5\r",
       BARE_DOUBLE,
       PROMPT + "x" + REDO + PROMPT + "5",
       {5}},
  };
  for (const transcript_case& c : cases) {
    SCOPED_TRACE(c.name);
    lira::console_start_in_memory({80, 25, false});
    lira::keyboard_start_redirected_bytes(c.input);
    EXPECT_EQ(run_statement(c.items), c.values);
    EXPECT_EQ(lira::take_redirected_output(), c.transcript);
  }
}

// A line already read ahead goes out with its prompt and line end at once;
// a line feed before its carriage return leaves the same line to the editor,
// which writes the prompt first and the line after it. Both must give the
// same bytes and write them out at the same points, about the output
// buffer's 64 KB (filled with as much first), with the constant prompt and
// the string one, with and without the question mark, for lines short and
// long enough for each way of moving them, and for a line refused.
constexpr std::string_view CONSTANT_PROMPT =
    "TL DE\xA6"
    "ER\x98N\x98 G\x98R\x98N\x98Z :";
const std::vector<unsigned char> NO_QUESTION_MARK = {0x02, 0x00, 0x01, 0x08};

TEST(line_input, a_line_read_ahead_is_written_where_the_editor_writes_it) {
  struct written {
    std::string bytes;
    int writes = 0;
    std::size_t at_last_write = 0;
    std::vector<double> values;
    bool operator==(const written&) const = default;
  };
  const std::string lines[] = {"",
                               "5",
                               "12345678",
                               "123456789012345",
                               "1234567890123456",
                               "12345678901234567",
                               "1234567890.1234567890123",
                               "abc",
                               std::string(40, '7')};
  for (const std::string& line : lines) {
    for (const std::vector<unsigned char>* items : {&ONE_DOUBLE, &NO_QUESTION_MARK}) {
      for (bool constant : {true, false}) {
        for (std::size_t fill = 65536 - 140; fill <= 65536 + 4; ++fill) {
          SCOPED_TRACE(::testing::Message() << "line \"" << line << "\", filled " << fill
                                            << (constant ? ", constant prompt" : "")
                                            << (items == &ONE_DOUBLE ? "" : ", no question mark"));
          written got[2];
          for (int way = 0; way < 2; ++way) {
            lira::console_start_in_memory({80, 25, false});
            // An invalid line is asked again; the 5 after it is read ahead.
            lira::keyboard_start_redirected_bytes(line + (way == 0 ? "\r" : "\n\r") + "5\r");
            const std::string before(fill, 'x');
            lira::put_chars(reinterpret_cast<const unsigned char*>(before.data()), before.size());
            double value = -1;
            if (constant) {
              lira::input_begin(lira::text_item<CONSTANT_PROMPT>(), *items);
            } else {
              lira::input_begin(text(std::string(CONSTANT_PROMPT)), *items);
            }
            lira::input_double(value);
            lira::input_end();
            lira::present();
            const lira::memory_display& display = lira::memory_display_record();
            got[way] = {lira::take_redirected_output(),
                        display.writes,
                        display.written_at_last_write,
                        {value}};
          }
          ASSERT_TRUE(got[0] == got[1])
              << got[0].writes << " writes, the last at " << got[0].at_last_write
              << "; the editor's " << got[1].writes << ", " << got[1].at_last_write;
        }
      }
    }
  }
}

TEST(line_input, an_empty_prompt_writes_only_the_question_mark) {
  lira::console_start_in_memory({80, 25, false});
  lira::keyboard_start_redirected_bytes("5\r");
  EXPECT_EQ(run_statement(ONE_SINGLE, ""), std::vector<double>{5});
  EXPECT_EQ(lira::take_redirected_output(), "? 5\r\n");
}

TEST(line_input, values_not_taken_are_dropped_at_the_end) {
  lira::console_start_in_memory({80, 25, false});
  lira::keyboard_start_redirected_bytes("1,2\r3\r");
  lira::input_begin(text(PROMPT), TWO_SINGLES);
  float first = -1;
  lira::input_single(first);
  lira::input_end();
  EXPECT_EQ(first, 1.0f);
  EXPECT_EQ(run_statement(ONE_SINGLE), std::vector<double>{3});
}

TEST(line_input, the_end_of_input_inside_a_line_is_error_62) {
  for (const std::string input : {"", "12", "abc\r"}) {
    SCOPED_TRACE(input);
    lira::console_start_in_memory({80, 25, false});
    lira::keyboard_start_redirected_bytes(input);
    EXPECT_EQ(lira_test::raised_error([] { lira::input_begin(text(PROMPT), ONE_SINGLE); }),
              lira::ERROR_INPUT_PAST_END);
  }
}

// Redirected input with the console as output: the dialogue on the screen.
TEST(line_input, dialogue_rows_on_the_screen) {
  struct dialogue_case {
    const char* name;
    std::string input;
    std::vector<unsigned char> items;
    std::vector<std::string> rows;
    screen_position cursor;
  };
  const std::string p = PROMPT + "? ";
  const std::vector<dialogue_case> cases = {
      {"a number", "5\r", ONE_SINGLE, {p + "5", ""}, {2, 1}},
      {"abc", "abc\r5\r", ONE_SINGLE, {p + "abc", "", "Redo from start", p + "5"}, {5, 1}},
      {"1e40 for a single",
       "1e40\r7\r",
       ONE_SINGLE,
       {p + "1e40", "", "Overflow", "Redo from start", p + "7"},
       {6, 1}},
      // 56 characters fill row 1 to the margin; the cursor was shown on row
      // 2, so the line end leaves row 2 empty.
      {"a line to the margin",
       std::string(56, '1') + "\r",
       ONE_DOUBLE,
       {p + std::string(56, '1'), "", ""},
       {3, 1}},
      {"a wrapped line",
       std::string(60, '0') + "\x0b"
                              "5\r",
       ONE_DOUBLE,
       {p + "5" + std::string(55, '0'), "0000", ""},
       {3, 1}},
  };
  for (const dialogue_case& c : cases) {
    SCOPED_TRACE(c.name);
    lira::console_start_in_memory({80, 25, true});
    lira::keyboard_start_redirected_bytes(c.input);
    run_statement(c.items);
    const lira::screen_model& screen = lira::console_screen();
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      std::string row = screen.row_text(static_cast<int>(i) + 1);
      EXPECT_EQ(row.substr(0, row.find_last_not_of(' ') + 1), c.rows[i]) << "row " << i + 1;
    }
    EXPECT_EQ(screen.cursor(), c.cursor);
    EXPECT_EQ(lira::take_redirected_output(), "");
  }
}

// Keys from the keyboard: edited on the screen, delivered after Enter.
TEST(line_input, typed_keys_on_the_screen) {
  lira::console_start_in_memory({80, 25, true});
  const std::vector<key_event> keys = {{'1', 0},
                                       {'2', 0},
                                       {'3', 0},
                                       lira::special_key(lira::scan::HOME),
                                       lira::special_key(lira::scan::INS),
                                       {'9', 0},
                                       {0x0D, 0}};
  lira::keyboard_start_scripted(keys);
  EXPECT_EQ(run_statement(ONE_SINGLE), std::vector<double>{9123});
  EXPECT_EQ(lira::console_screen().row_text(1).substr(0, 29), PROMPT + "? 9123 ");
  EXPECT_EQ(lira::console_screen().cursor(), (screen_position{2, 1}));
}

// Keyboard input with standard output redirected: the typing is echoed on
// the screen only; at Enter the line goes to standard output once and is
// written on the screen once more from where the line ended, the cursor is
// set back and the line end goes to both.
TEST(line_input, redirected_output_with_keyboard_input) {
  lira::console_start_in_memory({80, 25, false});
  const std::vector<key_event> keys = {{'4', 0}, {'2', 0}, {0x08, 0}, {'5', 0}, {0x0D, 0}};
  lira::keyboard_start_scripted(keys);
  EXPECT_EQ(run_statement(ONE_SINGLE), std::vector<double>{45});
  EXPECT_EQ(lira::take_redirected_output(), asked("45"));
  EXPECT_EQ(lira::console_screen().row_text(1).substr(0, 5), "4545 ");
  EXPECT_EQ(lira::console_screen().cursor(), (screen_position{2, 1}));
}

#ifdef LINE_INPUT_FIXTURE
// The fixture as a real process with both streams redirected.
TEST(line_input_process, endings_with_redirected_streams) {
  process_result accepted = run_redirected({LINE_INPUT_FIXTURE}, "5\r");
  EXPECT_EQ(accepted.output.substr(0, asked("5").size() + 4), asked("5") + " 5 \r");

  process_result broken = run_redirected({LINE_INPUT_FIXTURE},
                                         "12\x03"
                                         "4\r");
  EXPECT_EQ(broken.output, PROMPT + "? *Break*");
  EXPECT_EQ(broken.status, 0);

  process_result ended = run_redirected({LINE_INPUT_FIXTURE}, "12");
  const std::string report = PROMPT + "? \r\nUnprintable error in module ";
  EXPECT_EQ(ended.output.substr(0, report.size()), report);
  EXPECT_EQ(ended.status, 255);
}
#endif

TEST(line_input_break, a_03h_byte_from_redirected_input_breaks) {
  EXPECT_EXIT(
      {
        expect_output_at_exit(PROMPT + "? *Break*");
        lira::console_start_in_memory({80, 25, false});
        lira::keyboard_start_redirected_bytes("12\x03");
        run_statement(ONE_SINGLE);
      },
      testing::ExitedWithCode(0), "");
}

// Ctrl-C typed in the line on the console: "*Break*" after the typed text,
// then the end pause.
void ctrl_c_in_the_line_on_the_console() {
  expect_output_at_exit("*Break*" + PAUSE_LINE);
  lira::console_start_in_memory({80, 25, true});
  const std::vector<key_event> keys = {{'1', 0}, {'2', 0}, {0x03, 0}};
  lira::keyboard_start_scripted(keys);
  const std::vector<key_event> at_the_wait = {{'k', 0}};
  lira::keyboard_script_typed_at_the_wait(at_the_wait);
  run_statement(ONE_SINGLE);
}

TEST(line_input_break, ctrl_c_on_the_console_says_break_and_pauses) {
  EXPECT_EXIT(ctrl_c_in_the_line_on_the_console(), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace lira_test
