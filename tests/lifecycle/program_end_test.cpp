/*
 * Checks how the program ends and how console parts are registered. The order of the ending steps
 * is read from the output of a separate driver process, because exit_program does not return.
 */
#include "lifecycle/ending/program_end.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/process.hpp"

namespace {

TEST(exit_program, hands_back_in_order_and_puts_back_what_was_changed) {
  // The console's and the keyboard's parts are attached separately.
  auto result = lira_test::run_redirected({LIRA_LIFECYCLE_DRIVER, "exit-order"}, "");
  // Both front-end parts end before the fault routing and the rounding mode are put back.
  EXPECT_EQ(result.output, "console_end\nkeyboard_end\nfault routing back\nfloating point back\n");
  EXPECT_EQ(result.status, 7);
}

TEST(exit_program, ends_with_the_status_given) {
  // EXPECT_EXIT runs the statement in a child process, so the test program itself goes on.
  EXPECT_EXIT(lira::exit_program(255), testing::ExitedWithCode(255), "");
  EXPECT_EXIT(lira::end_program(), testing::ExitedWithCode(0), "");
}

TEST(attach_console, merges_the_parts_registered) {
  lira::console_link screen;
  screen.console_end = [] {};
  screen.output_is_console = [] { return true; };
  lira::attach_console(screen);
  lira::console_link keyboard;
  keyboard.keyboard_end = [] {};
  keyboard.input_is_console = [] { return false; };
  lira::attach_console(keyboard);
  const auto& link = lira::attached_console();
  EXPECT_EQ(link.console_end, screen.console_end);
  EXPECT_EQ(link.keyboard_end, keyboard.keyboard_end);
  ASSERT_NE(link.output_is_console, nullptr);
  EXPECT_TRUE(link.output_is_console());
  ASSERT_NE(link.input_is_console, nullptr);
  EXPECT_FALSE(link.input_is_console());
  // Neither registration sets flush, so merging must leave it null.
  EXPECT_EQ(link.flush, nullptr);
}

}  // namespace
