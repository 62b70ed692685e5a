#include "lifecycle/ending/reports.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "console/console.hpp"
#include "console/keyboard.hpp"
#include "console/memory/memory_front_end.hpp"
#include "support/process.hpp"
#include "support/target_quirks.hpp"

namespace {

const std::string NAME = LIRA_MODULE_NAME_PADDED_TEXT;

// The composer fills the caller's buffer and returns the length, which alone marks the end of the
// text.
std::string body_of(std::uint16_t number, std::uint16_t offset) {
  unsigned char out[lira::REPORT_BODY_CAPACITY];
  std::size_t length = lira::compose_report_body(number, offset, out);
  return std::string(out, out + length);
}

// The offset is printed as four upper-case hex digits, so 0x0F0A becomes 0F0A, after the fixed
// segment 1F4B. 0x103E stands for a number that has no text of its own.
TEST(report_body, names_message_module_and_failing_point) {
  struct body_case {
    std::uint16_t number;
    std::uint16_t offset;
    std::string body;
  };
  const body_case cases[] = {
      {0x1006, 0x0012, "Overflow in module " + NAME + " at address 1F4B:0012"},
      {0x103E, 0xABCD, "Unprintable error in module " + NAME + " at address 1F4B:ABCD"},
      {0x100D, 0x0000, "Type mismatch in module " + NAME + " at address 1F4B:0000"},
      {0x100B, 0x0F0A, "Division by zero in module " + NAME + " at address 1F4B:0F0A"},
      {0x9007, 0x00FF, "Out of stack space in module " + NAME + " at address 1F4B:00FF"},
      // From 9400h on no " in ": the text itself leads into "module ".
      {0x9400, 0x1000, "No line number in module " + NAME + " at address 1F4B:1000"},
      // Start-up errors carry no address.
      {0x9801, 0x0001, "Error during run-time initialization"},
      {0x9802, 0x0001, "Out of memory"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(body_of(c.number, c.offset), c.body) << std::hex << c.number;
}

// Tries all 256 low bytes in each of the four ranges, 1024 numbers in all, so that a text that
// grows too long for the capacity is noticed here.
TEST(report_body, longest_texts_fit_the_buffer) {
  for (std::uint16_t range :
       {std::uint16_t{0x1000}, std::uint16_t{0x8000}, std::uint16_t{0x9000}, std::uint16_t{0x9400}})
    for (std::uint16_t low = 0; low < 0x100; ++low)
      ASSERT_LE(body_of(static_cast<std::uint16_t>(range + low), 0xFFFF).size(),
                lira::REPORT_BODY_CAPACITY);
}

// 0x9006 is the number of STOP, which ends with status 0 though it prints a report like an error.
TEST(report_exit_status, is_255_except_for_stop) {
  EXPECT_EQ(lira::report_exit_status(0x1006), 255);
  EXPECT_EQ(lira::report_exit_status(0x103E), 255);
  EXPECT_EQ(lira::report_exit_status(0x9006), 0);
}

// Redirected output collected before a report goes out first, once; the
// report's line end moves the print position as it moves the cursor.
TEST(write_raw, writes_collected_output_out_before_the_first_raw_bytes) {
  // The third field says whether output goes to the console. With false, put_chars collects its
  // text for standard output; with true the text goes to the screen, and only raw bytes reach the
  // redirected output.
  lira::console_start_in_memory({80, 25, false});
  lira::keyboard_start_redirected_bytes("");
  static const unsigned char collected[] = {'x', 'y'};
  lira::put_chars(collected, sizeof collected);
  static const unsigned char text[] = {'a', 'b'};
  lira::write_raw(text, sizeof text);
  lira::report_line_end();
  lira::write_raw(text, 1);
  EXPECT_EQ(lira::take_redirected_output(), "xyab\r\na");

  lira::console_start_in_memory({80, 25, true});
  lira::put_chars(collected, sizeof collected);
  lira::report_line_end();
  EXPECT_EQ(lira::take_redirected_output(), "\r\n");
  // The two characters leave the print position in row 1, column 3; the raw line end must take it
  // to row 2, column 1, so that later output starts where the real cursor is.
  EXPECT_EQ(lira::console_screen().cursor(), (lira::screen_position{2, 1}));
  // The screen was shown once, the real cursor at the print position, before
  // the raw bytes; each raw write then told the display.
  EXPECT_EQ(lira::memory_display_record().presents, 1);
  EXPECT_TRUE(lira::memory_display_record().cursor_placed);
  EXPECT_EQ(lira::memory_display_record().raw_writes, 1);
  // A second raw write is counted, but must not show the screen again, as nothing was put on it in
  // between.
  lira::write_raw(text, sizeof text);
  EXPECT_EQ(lira::memory_display_record().presents, 1);
  EXPECT_EQ(lira::memory_display_record().raw_writes, 2);
}

// The end pause drops the keys typed before it, waits for one, and drops
// those that came with that one: none is left for whoever reads next.
TEST(end_pause, discards_the_keys_typed_ahead_and_those_after_its_key) {
  lira::console_start_in_memory({80, 25, true});
  const lira::key_event ahead[] = {{'a', 0}, {'b', 0}, {'c', 0}};
  lira::keyboard_start_scripted(ahead);
  const lira::key_event at_the_wait[] = {{'k', 0}, {'x', 0}, {'y', 0}};
  lira::keyboard_script_typed_at_the_wait(at_the_wait);
  ASSERT_TRUE(lira::run_until_keys_run_out([] { lira::end_pause(); }));
  EXPECT_EQ(lira::take_redirected_output(), "\r\nHit any key to return to system\r\n");
  EXPECT_FALSE(lira::run_until_keys_run_out([] { lira::wait_any_key(); })) << "a key was left over";
}

// What write_message sends to standard output.
std::string written_by_write_message(std::uint16_t number) {
  // A fresh console for each number keeps the text of one message out of the next.
  lira::console_start_in_memory({80, 25, false});
  lira::write_message(number);
  return lira::take_redirected_output();
}

// No line end is added after the text; the CR LF in 0x9A04 is part of the message. 62 and 0x4242
// have no text and share the fallback.
TEST(write_message, writes_the_text_alone_without_its_zero_byte) {
  EXPECT_EQ(written_by_write_message(0x800D), "*Break*");
  EXPECT_EQ(written_by_write_message(0x9A04), "R6004\r\n- DOS 2.10 or later required");
  EXPECT_EQ(written_by_write_message(62), "Unprintable error");
  EXPECT_EQ(written_by_write_message(0x4242), "Unprintable error");
}

// The driver run with redirected standard input and output.
struct driver_case {
  std::vector<std::string> arguments;
  std::string output;
  int status;
  std::string input = "";
};

// The label joins the arguments, so a failure names its row. Both checks are non-fatal, so a wrong
// output does not hide a wrong status.
void expect_driver(const driver_case& c) {
  std::vector<std::string> argv = {LIRA_LIFECYCLE_DRIVER};
  argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
  auto result = lira_test::run_redirected(argv, c.input);
  std::string label;
  for (const auto& a : c.arguments) label += a + " ";
  EXPECT_EQ(result.output, c.output) << label;
  EXPECT_EQ(result.status, c.status) << label;
}

// The driver reads its numbers as decimal or hex, so offset 7 is printed as 0007. The small error
// numbers go through raise_error, while 0x9006 and 0x9400 are already full message numbers.
TEST(run_time_error_report, redirected_bytes_and_status) {
  const driver_case cases[] = {
      {{"report", "6", "0x0012"},
       "\r\nOverflow in module " + NAME + " at address 1F4B:0012\r\n",
       255},
      {{"report", "62", "0xABCD"},
       "\r\nUnprintable error in module " + NAME + " at address 1F4B:ABCD\r\n",
       255},
      {{"report", "13", "7"},
       "\r\nType mismatch in module " + NAME + " at address 1F4B:0007\r\n",
       255},
      {{"report", "0x9400", "0x10"},
       "\r\nNo line number in module " + NAME + " at address 1F4B:0010\r\n",
       255},
      {{"report", "0x9006", "0x20"}, "\r\nSTOP in module " + NAME + " at address 1F4B:0020\r\n", 0},
      {{"report", "0x9801", "0x20"}, "\r\nError during run-time initialization\r\n", 255},
  };
  for (const auto& c : cases) expect_driver(c);
}

TEST(run_time_error_report, before_the_program_runs) {
  const driver_case cases[] = {
      // The start-up form: the text alone; too little memory is a failure.
      {{"startup", "7"}, "Out of memory", 255},
      {{"startup", "0x9801"}, "Error during run-time initialization", 0},
      {{"startup", "0x9802"}, "Out of memory", 255},
      // The fatal report.
      {{"startup", "0x9A02"}, "\r\nrun-time error R6002\r\n- floating point not loaded\r\n", 255},
      {{"startup", "0x9A04"}, "\r\nrun-time error R6004\r\n- DOS 2.10 or later required", 255},
  };
  for (const auto& c : cases) expect_driver(c);
}

TEST(run_time_error_report, recovered_error_goes_on_and_the_next_one_ends_the_program) {
  // The line input takes its Overflow back ("Redo from start"); the next
  // error, outside it, ends the program.
  expect_driver({{"recover"},
                 "? 1e40\r\n\r\nOverflow\r\nRedo from start\r\n? 5\r\n\r\nOverflow in module " +
                     NAME + " at address 1F4B:0004\r\n",
                 255,
                 "1e40\r5\r"});
}

TEST(break_program, redirected_writes_break_alone_with_status_0) {
  expect_driver({{"break"}, "*Break*", 0});
}

TEST(fault_routing, sigfpe_becomes_the_report_of_error_11_or_6) {
  if (!lira_test::without_arithmetic_traps().empty())
    GTEST_SKIP() << lira_test::without_arithmetic_traps();
  const std::string at = " in module " + NAME + " at address 1F4B:0021\r\n";
  const driver_case cases[] = {
      {{"fault-int"}, "\r\nDivision by zero" + at, 255},
      {{"fault-float-div"}, "\r\nDivision by zero" + at, 255},
      {{"fault-overflow"}, "\r\nOverflow" + at, 255},
      // Before the program runs: the start-up form.
      {{"fault-int", "startup"}, "Division by zero", 0},
  };
  for (const auto& c : cases) expect_driver(c);
}

}  // namespace
