// The filter's lines out of reads of any size: every split of the input into
// two or three reads gives the same lines, a line longer than an amount keeps
// only its head, and blanks and a CR before the LF are told apart.
#include "console/command_line/line_splitter.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lira_test {
namespace {

struct seen_line {
  std::string head;
  std::size_t length;
  bool blank;
  bool operator==(const seen_line&) const = default;
};

std::vector<seen_line> split_in_reads(const std::string& input,
                                      const std::vector<std::size_t>& cuts) {
  std::vector<seen_line> lines;
  auto take = [&lines](const lira::split_line& line) {
    lines.push_back({std::string(line.head), line.length, line.blank});
    return true;
  };
  lira::line_splitter splitter;
  std::size_t at = 0;
  for (std::size_t cut : cuts) {
    splitter.split(std::string_view(input).substr(at, cut - at), take);
    at = cut;
  }
  splitter.split(std::string_view(input).substr(at), take);
  splitter.finish(take);
  return lines;
}

const std::string LONG_SEVENS(300, '7');
const std::string AMOUNT_OF_255(255, '1');

struct split_case {
  std::string input;
  std::vector<seen_line> lines;
};

const split_case CASES[] = {
    {"2.5\r\n\n   \r\n1e9\nx\n-1",
     {{"2.5", 3, false},
      {"", 0, true},
      {"   ", 3, true},
      {"1e9", 3, false},
      {"x", 1, false},
      {"-1", 2, false}}},
    {"1\r\r\n", {{"1\r", 2, false}}},
    {"\r", {{"", 0, true}}},
    {" \r \r\n", {{" \r ", 3, false}}},
    // The longest amount, with and without its CR; one byte more is too long.
    {AMOUNT_OF_255 + "\r\n", {{AMOUNT_OF_255, 255, false}}},
    {AMOUNT_OF_255 + "1\n", {{AMOUNT_OF_255 + "1", 256, false}}},
    {LONG_SEVENS + "\r\n5\n", {{LONG_SEVENS, 300, false}, {"5", 1, false}}},
    {std::string(300, ' ') + "\r\n", {{std::string(300, ' '), 300, true}}},
    {std::string(299, ' ') + "x\n", {{std::string(300, ' ').replace(299, 1, "x"), 300, false}}},
};

// What a line spanning reads keeps: the head an amount can have and a CR.
seen_line as_kept(seen_line line) {
  if (line.head.size() > lira::AMOUNT_MAX_LENGTH + 1) line.head.resize(lira::AMOUNT_MAX_LENGTH + 1);
  return line;
}

TEST(line_splitter, every_split_into_reads_gives_the_same_lines) {
  for (const auto& c : CASES) {
    EXPECT_EQ(split_in_reads(c.input, {}), c.lines) << c.input;
    for (std::size_t first = 0; first <= c.input.size(); ++first) {
      for (std::size_t second = first; second <= c.input.size(); second += 7) {
        std::vector<seen_line> got = split_in_reads(c.input, {first, second});
        ASSERT_EQ(got.size(), c.lines.size()) << c.input << " cut at " << first << ", " << second;
        for (std::size_t i = 0; i < got.size(); ++i) {
          EXPECT_EQ(got[i].length, c.lines[i].length);
          EXPECT_EQ(got[i].blank, c.lines[i].blank);
          // A line seen whole is given whole; one kept across reads, its head.
          EXPECT_EQ(as_kept(got[i]).head, as_kept(c.lines[i]).head);
          EXPECT_EQ(got[i].head, c.lines[i].head.substr(0, got[i].head.size()));
        }
      }
    }
  }
}

TEST(line_splitter, a_line_of_any_length_across_many_reads_keeps_only_its_head) {
  lira::line_splitter splitter;
  std::vector<seen_line> lines;
  auto take = [&lines](const lira::split_line& line) {
    lines.push_back({std::string(line.head), line.length, line.blank});
    return true;
  };
  const std::string block(4096, '7');
  for (int i = 0; i < 10000; ++i) splitter.split(block, take);
  splitter.split("\n", take);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].length, 4096u * 10000u);
  EXPECT_EQ(lines[0].head, std::string(lira::AMOUNT_MAX_LENGTH + 1, '7'));
  EXPECT_FALSE(lines[0].blank);
}

TEST(line_splitter, a_refusal_to_go_on_stops_the_split) {
  lira::line_splitter splitter;
  int taken = 0;
  EXPECT_FALSE(
      splitter.split("1\n2\n3\n", [&taken](const lira::split_line&) { return ++taken < 2; }));
  EXPECT_EQ(taken, 2);
}

}  // namespace
}  // namespace lira_test
