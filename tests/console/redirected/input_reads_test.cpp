// The one policy of a redirected input read in blocks, against a mock of the
// platform's read: short reads, the end, a read error; the bytes used and
// the offset kept for the put-back across refills.
#include "console/redirected/input_reads.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "console/memory/memory_front_end.hpp"
#include "support/child_run.hpp"

namespace lira_test {
namespace {

using lira::input_read;

// Each read gives the next scripted piece (cut to the capacity asked), then
// the end; a piece with an error fails with that code.
struct scripted_reads {
  using offset = long long;
  struct piece {
    std::string bytes;
    int error = 0;
  };
  std::vector<piece>* pieces;
  std::vector<std::size_t>* capacities;
  std::vector<offset>* seeks;

  lira::system_read read(unsigned char* into, std::size_t capacity) const {
    capacities->push_back(capacity);
    if (pieces->empty()) return {};
    piece next = pieces->front();
    pieces->erase(pieces->begin());
    if (next.error != 0) return {0, next.error};
    const std::size_t count = next.bytes.size() < capacity ? next.bytes.size() : capacity;
    std::memcpy(into, next.bytes.data(), count);
    return {count, 0};
  }
  void seek(offset at) const { seeks->push_back(at); }
};

struct mock_input {
  explicit mock_input(std::vector<scripted_reads::piece> script, long long start = 0)
      : pieces(std::move(script)), input({&pieces, &capacities, &seeks}, block.data(), start) {}

  // Every byte to the end, as a string.
  std::string all() {
    std::string bytes;
    unsigned char byte = 0;
    while (input.next_byte(byte) == input_read::byte) bytes += static_cast<char>(byte);
    return bytes;
  }

  std::vector<scripted_reads::piece> pieces;
  std::vector<std::size_t> capacities;
  std::vector<long long> seeks;
  std::vector<unsigned char> block = std::vector<unsigned char>(lira::INPUT_BLOCK_SIZE);
  lira::block_input<scripted_reads> input;
};

TEST(block_input, short_reads_give_every_byte_then_the_end) {
  mock_input file({{"ab"}, {"c"}, {"defg"}}, 100);
  EXPECT_EQ(file.all(), "abcdefg");
  EXPECT_EQ(file.input.used_offset(), 107);
  // One read a block, each of the whole block, and the one that found the end.
  EXPECT_EQ(file.capacities, std::vector<std::size_t>(4, lira::INPUT_BLOCK_SIZE));
}

TEST(block_input, the_end_stays_the_end) {
  mock_input file({});
  unsigned char byte = 0;
  EXPECT_EQ(file.input.next_byte(byte), input_read::end);
  EXPECT_EQ(file.input.next_byte(byte), input_read::end);
  EXPECT_EQ(file.input.used_offset(), 0);
}

TEST(block_input, bytes_taken_from_the_block_count_as_used) {
  mock_input file({{"12345"}, {"678"}}, 10);
  unsigned char byte = 0;
  ASSERT_EQ(file.input.next_byte(byte), input_read::byte);
  EXPECT_EQ(byte, '1');
  const auto ahead = file.input.buffered();
  EXPECT_EQ(std::string(ahead.begin(), ahead.end()), "2345");
  file.input.consume(3);
  EXPECT_EQ(file.input.used_offset(), 14);
  ASSERT_EQ(file.input.next_byte(byte), input_read::byte);
  EXPECT_EQ(byte, '5');
  EXPECT_TRUE(file.input.buffered().empty());  // a read is needed for more
  ASSERT_EQ(file.input.next_byte(byte), input_read::byte);
  EXPECT_EQ(byte, '6');
  EXPECT_EQ(file.input.used_offset(), 16);
  // Put back just after the '6', twice as an ending may.
  file.input.put_offset_back();
  file.input.put_offset_back();
  EXPECT_EQ(file.seeks, (std::vector<long long>{16, 16}));
}

// A byte taken when it is in the block is the byte next_byte would give,
// used as it would be; with the block used up it reads nothing and says so.
TEST(block_input, a_byte_read_ahead_is_taken_as_next_byte_takes_it) {
  mock_input file({{"123"}, {"45"}}, 20);
  EXPECT_EQ(file.input.take_buffered_byte(), -1) << "nothing read yet";
  EXPECT_TRUE(file.capacities.empty());
  unsigned char byte = 0;
  ASSERT_EQ(file.input.next_byte(byte), input_read::byte);
  EXPECT_EQ(file.input.take_buffered_byte(), '2');
  EXPECT_EQ(file.input.take_buffered_byte(), '3');
  EXPECT_EQ(file.input.used_offset(), 23);
  EXPECT_EQ(file.input.take_buffered_byte(), -1) << "a read is needed for more";
  EXPECT_EQ(file.capacities.size(), 1u);
  EXPECT_EQ(file.all(), "45");
  EXPECT_EQ(file.input.used_offset(), 25);
}

TEST(block_input, a_read_error_is_said_and_ends_the_run_with_255) {
  const child_run ran = run_in_child([] {
    lira::console_start_in_memory({80, 25, false});
    mock_input file({{"x"}, {"", EIO}});
    file.all();
  });
  EXPECT_EQ(ran.said, "lira: read error: Input/output error\n");
  ASSERT_TRUE(WIFEXITED(ran.status));
  EXPECT_EQ(WEXITSTATUS(ran.status), 255);
}

}  // namespace
}  // namespace lira_test
