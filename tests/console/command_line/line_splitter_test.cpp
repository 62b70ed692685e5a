// The filter's lines out of reads of any size: every split of the input into
// two or three reads gives the same lines, a line longer than an amount keeps
// only its head, and blanks and a CR before the LF are told apart.
#include "console/command_line/line_splitter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace lira_test {
namespace {

struct seen_line {
  std::string head;
  std::size_t length;
  bool blank;
  bool operator==(const seen_line&) const = default;
};

// Each read lands at the start of one reused buffer, as the filter's reads
// do: what a line keeps across reads the splitter must hold itself, since the
// buffer is overwritten, and the byte before the buffer is no CR.
std::vector<seen_line> split_in_reads(const std::string& input,
                                      const std::vector<std::size_t>& cuts) {
  std::vector<seen_line> lines;
  std::string buffer(input.size() + 1, 'x');
  char* const reads = buffer.data() + 1;
  std::size_t read_size = 0;
  auto take = [&](const lira::split_line& line) {
    lines.push_back({std::string(line.head), line.length, line.blank});
    // A line given in place is all there, in this read, its CR or LF after it.
    if (line.in_place) {
      const auto at = static_cast<std::size_t>(line.head.data() - reads);
      EXPECT_EQ(line.head.size(), line.length);
      EXPECT_LT(at + line.length, read_size);
      const char after = reads[at + line.length];
      EXPECT_TRUE(after == '\n' || (after == '\r' && reads[at + line.length + 1] == '\n'));
      const bool control = std::any_of(line.head.begin(), line.head.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 32; });
      EXPECT_EQ(line.control_free, !control) << lira::escaped_amount(line.head);
    }
    return true;
  };
  lira::line_splitter splitter;
  auto read = [&](std::size_t from, std::size_t to) {
    input.copy(reads, to - from, from);
    read_size = to - from;
    splitter.split(std::string_view(reads, to - from), take);
  };
  std::size_t at = 0;
  for (std::size_t cut : cuts) {
    read(at, cut);
    at = cut;
  }
  read(at, input.size());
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
    // CR LF and LF ends mixed, empty CR LF lines among them: every cut
    // between a CR and its LF ends a read there.
    {"1\r\n\r\n22\n\r\n333\r\n\n4\r\n",
     {{"1", 1, false},
      {"", 0, true},
      {"22", 2, false},
      {"", 0, true},
      {"333", 3, false},
      {"", 0, true},
      {"4", 1, false}}},
    {"1\r\r\n", {{"1\r", 2, false}}},
    {"\r", {{"", 0, true}}},
    {" \r \r\n", {{" \r ", 3, false}}},
    // The longest amount, with and without its CR; one byte more is too long.
    {AMOUNT_OF_255 + "\r\n", {{AMOUNT_OF_255, 255, false}}},
    {AMOUNT_OF_255 + "1\n", {{AMOUNT_OF_255 + "1", 256, false}}},
    {LONG_SEVENS + "\r\n5\n", {{LONG_SEVENS, 300, false}, {"5", 1, false}}},
    {std::string(300, ' ') + "\r\n", {{std::string(300, ' '), 300, true}}},
    // A TAB is a blank too; a CR is not.
    {"\t \t\r\n\t5\n\t\r\t\n", {{"\t \t", 3, true}, {"\t5", 2, false}, {"\t\r\t", 3, false}}},
    {std::string(300, '\t') + " \r\n", {{std::string(300, '\t') + " ", 301, true}}},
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
    // Every pair of cuts of a short input, of a long one every seventh.
    const std::size_t step = c.input.size() <= 40 ? 1 : 7;
    for (std::size_t first = 0; first <= c.input.size(); ++first) {
      for (std::size_t second = first; second <= c.input.size(); second += step) {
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

// A line read whole is given where it lies, and said whether a control byte
// is in it; one that spans reads, or the last without its LF, is not.
TEST(line_splitter, lines_read_whole_are_given_in_place) {
  lira::line_splitter splitter;
  std::vector<std::pair<bool, bool>> seen;  // in place, control-free
  auto take = [&seen](const lira::split_line& line) {
    seen.emplace_back(line.in_place, line.control_free);
    return true;
  };
  splitter.split("2.5\r\n\t5\n1\x01\n \r\n7\n8", take);
  splitter.split("9\n", take);
  splitter.split("6", take);
  splitter.finish(take);
  const std::vector<std::pair<bool, bool>> expected = {{true, true},  {true, false}, {true, false},
                                                       {true, true},  {true, true},  {false, false},
                                                       {false, false}};
  EXPECT_EQ(seen, expected);
}

// Every line of up to 40 bytes with one byte of each kind at each place
// among digits: blank only when that byte is a blank and the line has no
// other, control-free exactly when it is no control byte. (The usual line
// is told eight bytes at a time: this holds the words' edges to the rule.)
TEST(line_splitter, one_blank_or_control_byte_anywhere_in_a_line_is_seen) {
  const unsigned char kinds[] = {0x00, 0x01, 0x09, 0x0B, 0x1F, 0x20, 0x21,
                                 0x30, 0x7F, 0x80, 0xA0, 0xA1, 0xDF, 0xFF};
  for (std::size_t length = 1; length <= 40; ++length) {
    for (std::size_t at = 0; at < length; ++at) {
      for (unsigned char kind : kinds) {
        if (kind == '\r' || kind == '\n') continue;
        std::string line(length, '5');
        line[at] = static_cast<char>(kind);
        lira::line_splitter splitter;
        lira::split_line seen;
        splitter.split(line + "\n", [&seen](const lira::split_line& l) {
          seen = l;
          return true;
        });
        const bool blank = length == 1 && (kind == ' ' || kind == '\t');
        EXPECT_EQ(seen.blank, blank) << length << " " << at << " " << int{kind};
        EXPECT_EQ(seen.control_free, kind >= 0x20) << length << " " << at << " " << int{kind};
        EXPECT_TRUE(seen.in_place);
      }
    }
  }
}

// A read that ends between a CR and its LF: the line is the one the CR
// ended, and an empty one stays blank.
TEST(line_splitter, a_read_ending_after_the_cr_keeps_the_line) {
  struct cut_case {
    std::string input;
    std::vector<std::size_t> cuts;
    std::vector<seen_line> lines;
  };
  const cut_case cases[] = {
      {"2.5\r\n", {4}, {{"2.5", 3, false}}},
      {"\r\n", {1}, {{"", 0, true}}},
      {"\r\n\r\n5\r\n", {1, 3, 6}, {{"", 0, true}, {"", 0, true}, {"5", 1, false}}},
      {"7\r\n8\r\n", {2, 5}, {{"7", 1, false}, {"8", 1, false}}},
      // Its CR read alone, after the line's other bytes.
      {"12345\r\n", {5, 6}, {{"12345", 5, false}}},
  };
  for (const auto& c : cases) EXPECT_EQ(split_in_reads(c.input, c.cuts), c.lines) << c.input;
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
