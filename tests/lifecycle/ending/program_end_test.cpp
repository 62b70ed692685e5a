/*
 * Checks the normal end of a program: the order of its hand-backs in a driver process, and its
 * exit status in death tests, whose child process ends in place of the test.
 */
#include "lifecycle/ending/program_end.hpp"

#include <gtest/gtest.h>

#include <string>

#include "console/memory/memory_front_end.hpp"
#include "lifecycle/errors.hpp"
#include "support/process.hpp"

namespace {

TEST(exit_program, hands_back_in_order_and_puts_back_what_was_changed) {
  // Status 7 is the argument the driver gives to exit_program.
  auto result = lira_test::run_redirected({LIRA_LIFECYCLE_DRIVER, "exit-order"}, "");
  EXPECT_EQ(result.output, "console_end\nkeyboard_end\nfault routing back\nfloating point back\n");
  EXPECT_EQ(result.status, 7);
}

TEST(exit_program, ends_with_the_status_given) {
  lira::console_start_in_memory({});
  lira::keyboard_start_scripted({});
  lira::install_standard_ending();
  EXPECT_EXIT(lira::exit_program(255), testing::ExitedWithCode(255), "");
  EXPECT_EXIT(lira::end_program(), testing::ExitedWithCode(0), "");
}

}  // namespace
