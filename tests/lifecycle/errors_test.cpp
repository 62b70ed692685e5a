#include "lifecycle/errors.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Plays the line input's part: arms the recovery while it converts the items
// and takes the error it meets meanwhile; anything else is not its business.
std::optional<lira::run_time_error> convert_items(void (*conversion)()) {
  try {
    lira::recovery_guard armed;
    conversion();
  } catch (const lira::run_time_error& error) {
    return error;
  }
  return std::nullopt;
}

// The top level: whatever no recovery took.
std::optional<lira::run_time_error> top_level(void (*statement)()) {
  try {
    statement();
  } catch (const lira::run_time_error& error) {
    return error;
  }
  return std::nullopt;
}

void raise_overflow() {
  lira::raise_error(lira::ERROR_OVERFLOW);
}

TEST(raise_error, carries_the_number_and_the_statement_that_raised_it) {
  lira::set_statement(0x002A);
  auto error = top_level(raise_overflow);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->number(), 6);
  EXPECT_EQ(error->message_number(), 0x1006);
  EXPECT_EQ(error->offset(), 0x002A);
}

TEST(raise_error, message_numbers_stay_as_they_are) {
  lira::run_time_error error(0x9006, 1);
  EXPECT_EQ(error.message_number(), 0x9006);
  EXPECT_EQ(lira::run_time_error(0xFF, 1).message_number(), 0x10FF);
}

// What the statements below saw, for the assertions after them.
bool armed_inside = false;
std::optional<lira::run_time_error> recovered;
bool armed_after = true;

TEST(recovery, an_error_while_armed_goes_to_the_line_input) {
  auto top = top_level([] {
    lira::set_statement(0x0010);
    recovered = convert_items([] {
      armed_inside = lira::recovery_armed();
      lira::raise_error(lira::ERROR_TYPE_MISMATCH);
    });
  });
  EXPECT_FALSE(top.has_value());
  EXPECT_TRUE(armed_inside);
  ASSERT_TRUE(recovered.has_value());
  EXPECT_EQ(recovered->number(), lira::ERROR_TYPE_MISMATCH);
  EXPECT_EQ(recovered->offset(), 0x0010);
  EXPECT_FALSE(lira::recovery_armed());
}

TEST(recovery, an_error_outside_the_armed_span_reaches_the_top_level) {
  // Raised before arming, and after the conversion disarmed again.
  auto before = top_level([] {
    lira::set_statement(0x0011);
    lira::raise_error(lira::ERROR_INPUT_PAST_END);
  });
  ASSERT_TRUE(before.has_value());
  EXPECT_EQ(before->number(), lira::ERROR_INPUT_PAST_END);

  auto after = top_level([] {
    lira::set_statement(0x0012);
    recovered = convert_items([] {});
    armed_after = lira::recovery_armed();
    raise_overflow();
  });
  EXPECT_FALSE(recovered.has_value());
  EXPECT_FALSE(armed_after);
  ASSERT_TRUE(after.has_value());
  EXPECT_EQ(after->number(), lira::ERROR_OVERFLOW);
  EXPECT_EQ(after->offset(), 0x0012);
}

TEST(recovery, disarms_when_the_error_leaves_it) {
  convert_items(raise_overflow);
  EXPECT_FALSE(lira::recovery_armed());
}

}  // namespace
