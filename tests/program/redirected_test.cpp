// The program scripted through files and pipes: raw code page 857 bytes out,
// lines ended by 13 10, input taken byte for byte. Every run is in a new
// session, so none touches the terminal the tests were started from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/cp857_text.hpp"
#include "support/process.hpp"

namespace lira_test {
namespace {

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
  const result_case& tl = RESULT_LINES[std::size(RESULT_LINES) - 1];
  ASSERT_EQ(tl.screen, '2');
  constexpr int CONVERSIONS = 30000;  // about 300 KB of keys
  std::string input = "2", expected = menu();
  for (int i = 0; i < CONVERSIONS; ++i) {
    input += std::string(tl.typed) + "\r" + (i + 1 < CONVERSIONS ? "2" : "3");
    expected +=
        cp857(TL_PROMPT) + std::string(tl.typed) + CRLF + line(tl.result_line) + line(AFTER_RESULT);
  }
  input += "rest";
  expected += line(FAREWELL) + "rest";
  ASSERT_GT(input.size(), 4u << 16);
  auto from_file = run_shell("{ " + std::string(LIRA_BINARY) + "; cat; }", input);
  EXPECT_EQ(from_file.status, 0);
  EXPECT_EQ(from_file.output, expected);
}

// One process, many conversions: each amount entered, then 2 for the same
// screen again, 1 and the other key to change screens, 3 at the end.
TEST(redirected, many_conversions_in_one_process) {
  std::string input, expected = menu();
  char current = 0;
  for (int round = 0; round < 20; ++round) {
    for (const auto& c : RESULT_LINES) {
      if (current == 0) {
        input += c.screen;
      } else if (current == c.screen) {
        input += '2';
      } else {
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
  for (const char* blank : {"NO87=", "NO87=   "}) {
    auto quiet = run("x", {blank});
    EXPECT_EQ(quiet.output, menu()) << blank;
  }
}

TEST(redirected, end_of_input_inside_an_amount_is_error62) {
  auto result = run("2");
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.output, menu() + cp857(TL_PROMPT) + report("Unprintable error", "1F4B:013D"));
  auto partial = run("112");
  EXPECT_EQ(partial.status, 255);
  EXPECT_EQ(partial.output, menu() + cp857(YTL_PROMPT) + report("Unprintable error", "1F4B:00A5"));
}

TEST(redirected, tl_amount_too_large_for_a_single_is_overflow) {
  for (const char* amount : {"1E45", "3.4028235677973366E+44", "-3.4028235677973366E+44"}) {
    auto result = run(std::string("2") + amount + "\r3");
    EXPECT_EQ(result.status, 255) << amount;
    EXPECT_EQ(result.output,
              menu() + cp857(TL_PROMPT) + amount + CRLF + report("Overflow", "1F4B:0155"))
        << amount;
  }
}

TEST(redirected, break_byte_inside_an_amount) {
  auto result =
      run("212\x03"
          "3");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, menu() + cp857(TL_PROMPT) + "*Break*");
}

TEST(redirected, a_non_blocking_pipe_read_slowly_gets_every_byte) {
  std::string input = "1";
  for (int round = 0; round < 10000; ++round) input += "5\r2";
  input += "5\r3";
  const process_result blocking = run(input);
  ASSERT_GT(blocking.output.size(), 1000000u);
  run_options slow_reader;
  slow_reader.nonblocking_output = true;
  slow_reader.read_pause_us = 100;
  const process_result slow = run_process({LIRA_BINARY}, input, slow_reader);
  EXPECT_EQ(slow.status, 0);
  EXPECT_EQ(slow.output.size(), blocking.output.size());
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
  };
  for (const error_case& c : cases) {
    auto result = run_shell(c.command + "; echo $?", "3");
    EXPECT_EQ(result.output, c.message + "255\n") << c.command;
  }
}

TEST(redirected, broken_pipe_with_sigpipe_ignored_is_a_write_error) {
  run_options reader_gone;
  reader_gone.reader_gone = true;
  const process_result result = run_process({LIRA_BINARY}, "3", reader_gone);
  EXPECT_EQ(result.status, 255);
}

}  // namespace
}  // namespace lira_test
