/*
 * Checks that errors, breaks and exits reach the installed ending, and how error numbers become
 * message numbers. The ending turns the method reached and its argument into an exit status, which
 * the death tests read from a child process.
 */
#include "lifecycle/errors.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// An ending that tells, by the exit status, which step reached it.
class status_ending final : public lira::program_ending {
 public:
  [[noreturn]] void report_error(std::uint16_t number) override { _exit(number & 0xFF); }
  [[noreturn]] void break_program() override { _exit(100); }
  // Adding 200 keeps exits apart from the break's 100: status 7 arrives as 207.
  [[noreturn]] void exit_program(int status) override { _exit(200 + status); }
};

status_ending ending;

TEST(raise_error, reaches_the_installed_ending_with_its_number) {
  lira::install_program_ending(ending);
  EXPECT_EXIT(lira::raise_error(lira::ERROR_OVERFLOW), testing::ExitedWithCode(6), "");
  EXPECT_EXIT(lira::raise_error(lira::ERROR_INPUT_PAST_END), testing::ExitedWithCode(62), "");
  EXPECT_EXIT(lira::break_program(), testing::ExitedWithCode(100), "");
  EXPECT_EXIT(lira::exit_program(7), testing::ExitedWithCode(207), "");
  EXPECT_EXIT(lira::end_program(), testing::ExitedWithCode(200), "");
}

// Numbers up to 0xFF gain 0x1000; 0x9006 passes unchanged.
TEST(raise_error, message_numbers_stay_as_they_are) {
  EXPECT_EQ(lira::message_number_of(6), 0x1006);
  EXPECT_EQ(lira::message_number_of(0xFF), 0x10FF);
  EXPECT_EQ(lira::message_number_of(0x9006), 0x9006);
}

}  // namespace
