// One table of hard amounts, each typed on the conversion screen (a redirected
// run of the interactive program) and given to the command line: both accept
// or refuse it alike, and an accepted amount's result is the same text.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "console/command_line/cli_process.hpp"
#include "support/process.hpp"

namespace lira_test {
namespace {

struct outcome {
  std::string kind;  // "converted", "not a number", "out of range", "too large to convert"
  std::string text;  // the result when converted
};

std::string trimmed(std::string s) {
  while (!s.empty() && s.front() == ' ') s.erase(0, 1);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The screen's answer to one typed line; `separator` and `tail` frame the
// result on the result line (" TL = ", " YTL YE" on the TL screen).
outcome on_screen(char screen, const std::string& amount, const std::string& separator,
                  const std::string& tail) {
  std::string output = run_redirected({LIRA_BINARY}, screen + amount + "\r3").output;
  if (output.find("Redo from start") != std::string::npos) {
    bool overflow = output.find("Overflow\r\nRedo from start") != std::string::npos;
    return {overflow ? "out of range" : "not a number", ""};
  }
  if (output.find("Overflow in module") != std::string::npos) return {"too large to convert", ""};
  std::size_t start = output.find(separator);
  std::size_t end = output.find(tail, start);
  if (start == std::string::npos || end == std::string::npos) return {"no result", output};
  start += separator.size();
  return {"converted", trimmed(output.substr(start, end - start))};
}

outcome on_command_line(const std::string& option, const std::string& amount) {
  cli_result result = run_cli({option, amount});
  if (result.status == 0 && !result.output.empty() && result.output.back() == '\n') {
    return {"converted", result.output.substr(0, result.output.size() - 1)};
  }
  std::string message = result.errors;
  std::size_t colon = message.rfind("': ");
  if (result.status != 1 || colon == std::string::npos) return {"no result", message};
  return {message.substr(colon + 3, message.size() - colon - 4), ""};
}

// Hard cases for number entry, display and the two conversions.
const std::vector<std::string> AMOUNTS = {
    "123456789",
    "-5",
    "12345678000000",
    "0.1",
    "2.5",
    "1e9",
    "",
    "   ",
    " -1.5 ",  // blanks around the item
    "1 2",
    "1 . 5",  // blanks inside a number
    "1,2",
    "abc",
    "1e",
    "e5",
    "1.2.3",
    "+3",
    "-0",
    "--1",
    "1-",
    "1e40",
    "1e38",
    "3.4028235E+38",
    "3.4028236E+38",
    "1e999",
    "1E45",
    "1D+45",
    "1e-46",
    "1e-39",
    "4.9D-324",
    "1.7976931348623157D+308",
    "1.8D+308",
    "&HFF",
    "&O17",
    "&H",
    "&HFFFFFFFF",
    "&H1FFFFFFFF",
    "70000%",
    "32767%",
    "1.5!",
    "1.5#",
    "2@",
    "1.23456@",
    "1d",
    "1D+15",
    ".000001",
    "9999999.5",
    "99999995",
    "0.00000005",
    "12345678901234567890",
    "0.000000000000000000001",
    "1E+",
    "1e+-5",
    "123456789012345678901234567890123456789012345678901234567890",
    std::string(250, ' ') + "12345",  // the longest line the editor holds
    "1\xe9",                          // a byte from 80h up
    "\t5",                            // the Tab key's blanks where a blank may stand
    "5\t",
    "\t",
    "1\t2",
    " \t-1.5\t ",
    "1.5\te\t3",
    "5\t%",
    "1e40\t",
    "1\t,2",  // and where one may not
    "&H\tFF",
    std::string(31, '\t') + "1234567",  // 248 blanks and 7 digits: the longest line
};

TEST(same_results, command_line_agrees_with_the_screens) {
  std::set<std::string> kinds;
  for (const auto& amount : AMOUNTS) {
    outcome tl_screen = on_screen('2', amount, " TL = ", " YTL YE");
    outcome tl_line = on_command_line("--tl-to-ytl", amount);
    EXPECT_EQ(tl_line.kind, tl_screen.kind) << "TL '" << amount << "' " << tl_screen.text;
    EXPECT_EQ(tl_line.text, tl_screen.text) << "TL '" << amount << "'";
    outcome ytl_screen = on_screen('1', amount, " YTL = ", " TL YE");
    outcome ytl_line = on_command_line("--ytl-to-tl", amount);
    EXPECT_EQ(ytl_line.kind, ytl_screen.kind) << "YTL '" << amount << "' " << ytl_screen.text;
    EXPECT_EQ(ytl_line.text, ytl_screen.text) << "YTL '" << amount << "'";
    kinds.insert(tl_screen.kind);
    kinds.insert(ytl_screen.kind);
  }
  // The table reaches every answer of the screens, and each run was read.
  EXPECT_EQ(kinds, (std::set<std::string>{"converted", "not a number", "out of range",
                                          "too large to convert"}));
}

}  // namespace
}  // namespace lira_test
