// 20 000 usual amounts through the command-line filter and through the
// conversion screens (one redirected run each), every result compared with
// what the general path of number entry, conversion and display gives, with
// none of their short ways: the fast paths change no result.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "console/command_line/cli_process.hpp"
#include "numbers/conversions.hpp"
#include "numbers/number_text.hpp"
#include "numbers/parse_number.hpp"
#include "support/process.hpp"

namespace lira_test {
namespace {

// Each test draws this many amounts and wants exactly as many results back, so a lost or extra
// line fails before any text is compared.
constexpr int AMOUNT_COUNT = 20000;

// Three quarters integers from 1 to `largest`, one quarter with two decimals.
std::vector<std::string> amounts(std::uint64_t largest, unsigned seed) {
  // The C++ standard fixes this engine's sequence, and plain remainders are used instead of a
  // library distribution, so a seed gives the same list everywhere and a failing amount comes back
  // on the next run.
  std::mt19937_64 random(seed);
  std::vector<std::string> list;
  for (int i = 0; i < AMOUNT_COUNT; ++i) {
    std::string text = std::to_string(1 + random() % largest);
    // 10 + 0..89 is always two digits, so no padding is needed, and a tail such as .05 never
    // occurs. The tail is drawn only for the chosen quarter, so a change to this condition shifts
    // all later amounts of the list.
    if (random() % 4 == 0) text += "." + std::to_string(10 + random() % 90);
    list.push_back(text);
  }
  return list;
}

// The value comes back as a double for either item type, and callers that want a single narrow it
// themselves. A parse error is only recorded, since the fatal ASSERT forms need a function
// returning void.
double entered(const std::string& amount, lira::item_type type) {
  const auto* line = reinterpret_cast<const unsigned char*>(amount.c_str());
  lira::parse_result item = lira::parse_number_general(line, 0, type);
  EXPECT_EQ(item.error, 0) << amount;
  return item.value;
}

// The general path's number text without its sign blank.
std::string shown(double value, lira::number_kind kind) {
  lira::number_text_buffer text = lira::number_text_general(value, kind);
  std::string s(reinterpret_cast<const char*>(text.bytes), text.length);
  return s.substr(s.front() == ' ' ? 1 : 0);
}

std::string tl_shown(const std::string& amount) {
  return shown(entered(amount, lira::item_type::double_item), lira::number_kind::double_precision);
}
// Entry is in double precision and the result in single: 123456789 TL is 123.456789 YTL, shown as
// 123.4568. An empty conversion is recorded as a failure and then shown as 0, so the empty
// optional is never read.
std::string ytl_of_tl(const std::string& amount) {
  std::optional<float> ytl = lira::tl_to_ytl_general(entered(amount, lira::item_type::double_item));
  EXPECT_TRUE(ytl.has_value()) << amount;
  return shown(lira::widen_single(ytl.value_or(0)), lira::number_kind::single_precision);
}
std::string ytl_shown(const std::string& amount) {
  auto ytl = static_cast<float>(entered(amount, lira::item_type::single_item));
  return shown(lira::widen_single(ytl), lira::number_kind::single_precision);
}
// The amount must become a single before it is converted, because the TL text shows that rounding:
// 0.1 YTL gives 100000.001490116, where a double 0.1 would give 100000.
std::string tl_of_ytl(const std::string& amount) {
  auto ytl = static_cast<float>(entered(amount, lira::item_type::single_item));
  return shown(lira::ytl_to_tl(ytl), lira::number_kind::double_precision);
}

// A final LF adds no empty line, so the number of lines can be compared with the number of
// amounts. The CR of a CR LF pair stays at the end of its line.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string joined(const std::vector<std::string>& list, const std::string& before,
                   const std::string& after) {
  std::string out;
  for (const auto& amount : list) out += before + amount + after;
  return out;
}

// All blanks give an empty text; without that case substr would be called with npos and throw.
std::string trimmed(const std::string& s) {
  std::size_t first = s.find_first_not_of(' ');
  std::size_t last = s.find_last_not_of(' ');
  return first == std::string::npos ? "" : s.substr(first, last - first + 1);
}

// The two numbers of each result line "<amount> <separator> <result> <tail>".
struct result_line {
  std::string amount;
  std::string result;
};
std::vector<result_line> results_on_screen(const std::string& output, const std::string& separator,
                                           const std::string& tail) {
  std::vector<result_line> results;
  for (const std::string& line : lines_of(output)) {
    std::size_t middle = line.find(separator);
    std::size_t end = line.find(tail);
    // Menu and prompt lines lack one of the two marks and are passed over. A tail found before the
    // separator is passed over too, as the length end - start would wrap around.
    if (middle == std::string::npos || end == std::string::npos || end < middle) continue;
    std::size_t start = middle + separator.size();
    results.push_back({trimmed(line.substr(0, middle)), trimmed(line.substr(start, end - start))});
  }
  return results;
}

TEST(unchanged_results, command_line_filter_tl_to_ytl) {
  const std::vector<std::string> list = amounts(1000000000000ULL, 1);
  cli_result run = run_cli({"--tl-to-ytl"}, joined(list, "", "\n"));
  ASSERT_EQ(run.status, 0) << run.errors;
  std::vector<std::string> results = lines_of(run.output);
  // This has to stop the test on a mismatch, since the loop indexes both lists together and pairs
  // result i with amount i.
  ASSERT_EQ(results.size(), list.size());
  for (std::size_t i = 0; i < list.size(); ++i)
    ASSERT_EQ(results[i], ytl_of_tl(list[i])) << list[i];
}

TEST(unchanged_results, command_line_filter_ytl_to_tl) {
  // Near 1000000 neighbouring singles lie 0.0625 apart, so two decimals are often rounded on
  // entry, and the filter has to round them as the general path does.
  const std::vector<std::string> list = amounts(1000000, 2);
  cli_result run = run_cli({"--ytl-to-tl"}, joined(list, "", "\n"));
  ASSERT_EQ(run.status, 0) << run.errors;
  std::vector<std::string> results = lines_of(run.output);
  ASSERT_EQ(results.size(), list.size());
  for (std::size_t i = 0; i < list.size(); ++i)
    ASSERT_EQ(results[i], tl_of_ytl(list[i])) << list[i];
}

// The TL screen again and again: 2 at the main menu and after each result,
// the amount and CR.
TEST(unchanged_results, tl_screen) {
  const std::vector<std::string> list = amounts(1000000000000ULL, 3);
  process_result run = run_redirected({LIRA_BINARY}, joined(list, "2", "\r") + "3");
  std::vector<result_line> results = results_on_screen(run.output, " TL = ", " YTL YE");
  ASSERT_EQ(results.size(), list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    // The screen shows the entered value, not the typed characters (7.50 and 7.5 look alike), so
    // the expected text goes through entry and display as well.
    ASSERT_EQ(results[i].amount, tl_shown(list[i])) << list[i];
    ASSERT_EQ(results[i].result, ytl_of_tl(list[i])) << list[i];
  }
}

// For the amounts 5 and 6 the keys are 1, 5, CR, 2, 6, CR, 3. joined puts a 2 before both amounts,
// and the first 2 is swapped for the 1 that opens this screen from the main menu.
TEST(unchanged_results, ytl_screen) {
  const std::vector<std::string> list = amounts(1000000, 4);
  // 1 at the main menu, then 2 after each result for the same screen.
  process_result run = run_redirected({LIRA_BINARY}, "1" + joined(list, "2", "\r").substr(1) + "3");
  std::vector<result_line> results = results_on_screen(run.output, " YTL = ", " TL YE");
  ASSERT_EQ(results.size(), list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    ASSERT_EQ(results[i].amount, ytl_shown(list[i])) << list[i];
    ASSERT_EQ(results[i].result, tl_of_ytl(list[i])) << list[i];
  }
}

}  // namespace
}  // namespace lira_test
