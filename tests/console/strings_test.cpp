// String values: assignment, comparison, the temporaries' limit and the
// bounded, compacted string space.
#include "console/strings.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lifecycle/errors.hpp"
#include "support/raised_error.hpp"

namespace {

using lira::string_value;
using lira::string_variable;

// Copies by length, so zero bytes inside the value survive. It does not consume the value: a
// temporary passed in is still alive afterwards and has to be released or assigned.
std::string text(string_value value) {
  return {reinterpret_cast<const char*>(value.bytes().data()), value.length()};
}

// Whoever calls this owns the result and must assign, compare or release it, or it goes on holding
// one of the limited places. It raises 15 for a string that is too long, 16 when the places are
// used up and 14 when the space is full.
string_value temporary(const std::string& bytes) {
  return string_value::temporary(reinterpret_cast<const unsigned char*>(bytes.data()),
                                 bytes.size());
}
string_value constant(const std::string& bytes) {
  return string_value::constant(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// Takes a plain function pointer, so the lambdas passed in can capture nothing and build all they
// need themselves. The result is 0 when the step raises no error.
int error_number_of(void (*step)()) {
  return lira_test::raised_error(step);
}

class strings : public ::testing::Test {
 protected:
  // Tests that depend on a full space call string_space_init again with a size worked out from
  // their strings.
  void SetUp() override { lira::string_space_init(4096); }
};

TEST_F(strings, compare_orders_bytewise_then_by_length) {
  struct row {
    std::string first, second;
    int order;
  };
  // A string that begins another sorts before it, and the result is exactly -1, 0 or 1. Strings
  // with a zero byte are given their length, as the literal would otherwise end at that byte.
  const row rows[] = {
      {"1", "1", 0},
      {"", "1", -1},
      {"", "", 0},
      {std::string("\0;", 2), "1", -1},  // F1 before "1"
      {"12", "1", 1},
      {"1", "12", -1},
      {"\xff", "\x01", 1},  // unsigned bytes
      {std::string("a\0b", 3), std::string("a\0c", 3), -1},
      {"\x80", "\x7f", 1},
      {"2", "1", 1},
  };
  for (const row& r : rows) {
    EXPECT_EQ(lira::compare_strings(constant(r.first), constant(r.second)), r.order)
        << r.first << " / " << r.second;
    EXPECT_EQ(lira::compare_strings(temporary(r.first), constant(r.second)), r.order);
    EXPECT_EQ(lira::compare_strings(constant(r.first), temporary(r.second)), r.order);
    EXPECT_EQ(lira::string_temporaries_alive(), 0) << "compare consumes its temporaries";
  }
  EXPECT_EQ(lira::string_space_used(), 0u);
}

TEST_F(strings, assign_takes_the_bytes_and_releases_the_previous) {
  string_variable v;
  EXPECT_EQ(text(v.value()), "");
  assign_string(v, constant("abc"));
  EXPECT_EQ(text(v.value()), "abc");
  // Each stored string costs its bytes plus one header, here 3 and the header.
  EXPECT_EQ(lira::string_space_used(), 3 + lira::STRING_HEADER_SIZE);
  EXPECT_EQ(lira::string_temporaries_alive(), 0);

  // A temporary's storage passes over without copying.
  string_value t = temporary("xy");
  const unsigned char* storage = t.bytes().data();
  // The variable takes over the temporary's storage, hence the same address and no temporary left
  // alive. The space held by "abc" is given back, so only the two bytes and one header count.
  assign_string(v, t);
  EXPECT_EQ(text(v.value()), "xy");
  EXPECT_EQ(v.value().bytes().data(), storage);
  EXPECT_EQ(lira::string_space_used(), 2 + lira::STRING_HEADER_SIZE);
  EXPECT_EQ(lira::string_temporaries_alive(), 0);

  // The source is the variable's own storage; releasing the old value before the new one is
  // secured would lose the bytes.
  assign_string(v, v.value());  // from itself
  EXPECT_EQ(text(v.value()), "xy");
  EXPECT_EQ(lira::string_space_used(), 2 + lira::STRING_HEADER_SIZE);

  string_variable w;
  // "w" gets a copy of its own, so emptying "v" afterwards does not touch it. The empty constant
  // takes no space, which leaves one string of two bytes.
  assign_string(w, v.value());
  assign_string(v, string_value{});  // the empty constant
  EXPECT_EQ(text(v.value()), "");
  EXPECT_TRUE(v.value().empty());
  EXPECT_EQ(text(w.value()), "xy");
  EXPECT_EQ(lira::string_space_used(), 2 + lira::STRING_HEADER_SIZE);
}

TEST_F(strings, empty_results_are_the_shared_constant) {
  // An empty string takes neither a place among the temporaries nor any space, so nothing has to
  // be released here.
  string_value empty = temporary("");
  EXPECT_FALSE(empty.is_temporary());
  EXPECT_EQ(lira::string_temporaries_alive(), 0);
  EXPECT_EQ(lira::string_space_used(), 0u);
}

TEST_F(strings, twenty_temporaries_at_most) {
  std::vector<string_value> held;
  for (int i = 0; i < lira::STRING_MAX_TEMPORARIES; ++i) held.push_back(temporary("t"));
  EXPECT_EQ(lira::string_temporaries_alive(), 20);
  EXPECT_EQ(error_number_of([] { temporary("one too many"); }), 16);
  lira::release_string(held.back());
  held.pop_back();
  // With one released, 19 are alive and a new one is accepted. The step releases it again itself,
  // since nothing outside the lambda could reach it.
  EXPECT_EQ(error_number_of([] {
              string_value t = temporary("fits again");
              lira::release_string(t);
            }),
            0);
  for (string_value& t : held) lira::release_string(t);
  EXPECT_EQ(lira::string_temporaries_alive(), 0);
  EXPECT_EQ(lira::string_space_used(), 0u);
}

TEST_F(strings, bounded_string_space) {
  // Room for exactly five strings of one byte, each with its header, so the sixth fails for lack
  // of space and not for the number of temporaries.
  lira::string_space_init(5 * (1 + lira::STRING_HEADER_SIZE));
  std::vector<string_value> held;
  for (int i = 0; i < 5; ++i) held.push_back(temporary("x"));
  EXPECT_EQ(error_number_of([] { temporary("y"); }), 14);
  EXPECT_EQ(lira::string_temporaries_alive(), 5) << "a failed temporary leaves nothing";
  // The third of five leaves its gap between live strings, and "z" needs exactly that much room.
  lira::release_string(held[2]);
  string_value again = temporary("z");
  EXPECT_EQ(text(again), "z");
  lira::release_string(again);
  for (string_value& t : held) lira::release_string(t);
  // An assignment whose copy does not fit leaves the variable as it was.
  lira::string_space_init(4 + lira::STRING_HEADER_SIZE);
  string_variable v;
  assign_string(v, constant("abcd"));
  EXPECT_EQ(error_number_of([] {
              string_variable w;
              assign_string(w, constant("e"));
            }),
            14);
  EXPECT_EQ(text(v.value()), "abcd");
}

// The largest space, which a larger request gets: its whole budget of
// strings lives at once, and a churn through it (each string made anew five
// times, its old block released after the new one is made) fills the arena to
// its end before it compacts, every string keeping its bytes.
TEST_F(strings, the_largest_space_holds_its_whole_budget) {
  lira::string_space_init(2 * lira::STRING_SPACE_LIMIT);
  constexpr std::size_t LENGTH = 1000;
  constexpr std::size_t COUNT = lira::STRING_SPACE_LIMIT / (LENGTH + lira::STRING_HEADER_SIZE);
  // Odd rounds one byte shorter, so that every round's strings take new
  // blocks (bytes as long as the old ones would take their place).
  const auto bytes_of = [](std::size_t i, int round) {
    return std::string(LENGTH - static_cast<std::size_t>(round % 2),
                       static_cast<char>('a' + (i + static_cast<std::size_t>(round)) % 26));
  };
  std::vector<string_variable> held(COUNT);
  for (std::size_t i = 0; i < COUNT; ++i) assign_string(held[i], constant(bytes_of(i, 0)));
  EXPECT_EQ(error_number_of([] { temporary(std::string(LENGTH, 'x')); }), 14);
  assign_string(held[0], constant(""));  // room for a new block beside the old
  for (int round = 1; round <= 5; ++round) {
    for (std::size_t i = 1; i < COUNT; ++i) assign_string(held[i], constant(bytes_of(i, round)));
  }
  for (std::size_t i = 1; i < COUNT; ++i) {
    EXPECT_EQ(text(held[i].value()), bytes_of(i, 5)) << "string " << i;
  }
  EXPECT_EQ(lira::string_space_used(), (COUNT - 1) * (LENGTH - 1 + lira::STRING_HEADER_SIZE));
}

TEST_F(strings, compaction_keeps_every_live_string) {
  // A space just big enough for its live strings: churn forces compaction
  // again and again, and every handle still shows its bytes.
  lira::string_space_init(3 * (3 + lira::STRING_HEADER_SIZE));
  string_variable early;
  string_variable keep;
  string_variable churn;
  assign_string(early, constant("zzz"));
  assign_string(keep, constant("abc"));
  assign_string(early, string_value{});  // a hole below "keep"

  // The handle is held through all the moves while the address is noted just once. Bytes must be
  // asked for again through the handle, since an address kept from before may be out of date.
  const string_value keep_handle = keep.value();
  const unsigned char* first_place = keep_handle.bytes().data();
  bool moved = false;
  for (int i = 0; i < 1000; ++i) {
    assign_string(churn, churn.value());  // the copy's source lies in the space itself
    const std::string bytes = i % 2 == 0 ? "def" : "ghi";
    assign_string(churn, temporary(bytes));
    ASSERT_EQ(text(churn.value()), bytes);
    ASSERT_EQ(text(keep_handle), "abc");
    // One move in any of the 1000 rounds is enough, so the flag is never set back.
    moved = moved || keep_handle.bytes().data() != first_place;
  }
  string_variable filler;
  assign_string(filler, constant("jkl"));
  // "keep", "churn" and "filler" now fill the space to the last byte, which shows that the churn
  // left nothing behind.
  EXPECT_EQ(lira::string_space_used(), 3 * (3 + lira::STRING_HEADER_SIZE));
  EXPECT_EQ(text(keep.value()), "abc");
  EXPECT_EQ(text(filler.value()), "jkl");
  EXPECT_TRUE(moved) << "compaction slid the string down over the hole";
}

// The copy of a string in the space, when the copy needs compaction: the
// source slides down over a hole and the string after it slides into the
// source's old place. The copy is still the source's text.
TEST(strings_compaction, a_copy_reads_its_source_where_compaction_moved_it) {
  // Four strings of 3 bytes fit the budget; the arena (five times it) holds
  // as many blocks of 3 bytes behind their owner's pointer and a 16-bit
  // length as fit in it before it must compact: seven of 13 bytes with
  // 8-byte pointers, eleven of 9 with 4-byte ones. The churn fills all but
  // the first three.
  constexpr std::size_t BUDGET = 4 * (3 + lira::STRING_HEADER_SIZE);
  constexpr std::size_t BLOCKS = 5 * BUDGET / (sizeof(void*) + sizeof(std::uint16_t) + 3);
  lira::string_space_init(BUDGET);
  string_variable hole;
  string_variable source;
  string_variable after;
  string_variable churn;
  assign_string(hole, constant("xxx"));
  assign_string(source, constant("sss"));
  assign_string(after, constant("yyy"));
  assign_string(hole, string_value{});
  // Temporaries, each a block of its own (a copy as long as the old bytes
  // would take their place).
  for (std::size_t i = 3; i < BLOCKS; ++i) assign_string(churn, temporary("ttt"));
  const unsigned char* before = source.value().bytes().data();
  string_variable copy;
  assign_string(copy, source.value());
  ASSERT_NE(source.value().bytes().data(), before) << "the copy compacted the space";
  EXPECT_EQ(text(copy.value()), "sss");
  EXPECT_EQ(text(source.value()), "sss");
  EXPECT_EQ(text(after.value()), "yyy");
  EXPECT_EQ(text(churn.value()), "ttt");
}

TEST_F(strings, reinitialising_empties_what_lived) {
  string_variable v;
  assign_string(v, constant("old"));
  // The variable outlives the space its string lay in. It must then read as empty and not reach
  // for the old bytes.
  lira::string_space_init(64);
  EXPECT_TRUE(v.value().empty());
  EXPECT_EQ(lira::string_space_used(), 0u);
}

TEST_F(strings, too_long_is_refused) {
  // One byte over the limit. The string is built inside the step because the lambda cannot capture
  // it.
  EXPECT_EQ(error_number_of([] {
              std::string big(lira::STRING_MAX_LENGTH + 1, 'x');
              temporary(big);
            }),
            15);
}

// assign_string_bytes against the general path, a new temporary assigned:
// after every step of a churn through a small space (compactions, holes, a
// copy whose source lies in the space, empty strings, bytes as long as the
// old ones, a temporary alive meanwhile), the same texts, the same space in
// use and the same temporaries alive, which are all that decide what later
// steps may raise. Where the bytes lie in the arena is the space's own
// business: bytes as long as the old ones stay in the old ones' place.
struct space_state {
  std::size_t used;
  int alive;
  std::vector<std::string> texts;  // each variable's bytes
  bool operator==(const space_state&) const = default;
};

space_state state_of(const string_variable& probe, const std::vector<string_variable*>& variables) {
  space_state state{lira::string_space_used(), lira::string_temporaries_alive(), {}};
  state.texts.push_back(text(probe.value()));
  for (const string_variable* v : variables) state.texts.push_back(text(v->value()));
  return state;
}

TEST(strings_bytes, assign_string_bytes_leaves_the_space_as_a_new_temporary_assigned_does) {
  string_variable a;
  string_variable b;
  string_variable c;
  string_variable probe;
  const std::vector<string_variable*> variables = {&a, &b, &c};
  for (std::size_t budget : {std::size_t{26}, std::size_t{43}, std::size_t{4096}}) {
    for (bool with_temporary : {false, true}) {
      std::vector<std::vector<space_state>> runs;
      for (bool fast : {false, true}) {
        lira::string_space_init(budget);
        assign_string(probe, constant("p"));
        string_value alive = with_temporary ? temporary("t") : string_value{};
        std::vector<space_state> states;
        for (int i = 0; i < 200; ++i) {
          string_variable& destination = *variables[static_cast<std::size_t>(i % 3)];
          // Lengths that change from one step of a variable to its next
          // (the first 120 steps) or stay (the rest), over bytes that shift.
          const int length = i < 120 ? i * 7 % 4 : i / 6 % 4;
          std::string bytes =
              std::string("\0;xy\0;xy", 8)
                  .substr(static_cast<std::size_t>(i % 4), static_cast<std::size_t>(length));
          const unsigned char* source = reinterpret_cast<const unsigned char*>(bytes.data());
          if (i % 5 == 0 && !variables[static_cast<std::size_t>(i / 5 % 3)]->value().empty()) {
            // a source in the string space itself (a variable's, maybe the destination's)
            const auto held = variables[static_cast<std::size_t>(i / 5 % 3)]->value().bytes();
            source = held.data();
            bytes.resize(held.size());
          }
          if (fast) {
            lira::assign_string_bytes(destination, source, bytes.size());
          } else {
            assign_string(destination, string_value::temporary(source, bytes.size()));
          }
          states.push_back(state_of(probe, variables));
        }
        lira::release_string(alive);
        runs.push_back(states);
      }
      ASSERT_EQ(runs[0].size(), runs[1].size());
      for (std::size_t i = 0; i < runs[0].size(); ++i) {
        ASSERT_TRUE(runs[0][i] == runs[1][i]) << "budget " << budget << ", step " << i;
      }
    }
  }
}

TEST(strings_bytes, assign_string_bytes_raises_what_a_new_temporary_raises) {
  using step = void (*)();
  const std::pair<step, step> pairs[] = {
      // the space full
      {[] {
         lira::string_space_init(3 + lira::STRING_HEADER_SIZE);
         string_variable v;
         assign_string(v, constant("abc"));
         assign_string(v, temporary("d"));
       },
       [] {
         lira::string_space_init(3 + lira::STRING_HEADER_SIZE);
         string_variable v;
         assign_string(v, constant("abc"));
         lira::assign_string_bytes(v, reinterpret_cast<const unsigned char*>("d"), 1);
       }},
      // the space full, the new bytes as long as the old
      {[] {
         lira::string_space_init(3 + lira::STRING_HEADER_SIZE);
         string_variable v;
         assign_string(v, constant("abc"));
         assign_string(v, temporary("def"));
       },
       [] {
         lira::string_space_init(3 + lira::STRING_HEADER_SIZE);
         string_variable v;
         assign_string(v, constant("abc"));
         lira::assign_string_bytes(v, reinterpret_cast<const unsigned char*>("def"), 3);
       }},
      // one byte short of room for a key beside the old key
      {[] {
         lira::string_space_init(2 * (1 + lira::STRING_HEADER_SIZE) - 1);
         string_variable v;
         assign_string(v, constant("1"));
         assign_string(v, temporary("2"));
       },
       [] {
         lira::string_space_init(2 * (1 + lira::STRING_HEADER_SIZE) - 1);
         string_variable v;
         assign_string(v, constant("1"));
         lira::assign_string_bytes(v, reinterpret_cast<const unsigned char*>("2"), 1);
       }},
      // every temporary alive, the new bytes as long as the old
      {[] {
         lira::string_space_init(4096);
         string_variable v;
         assign_string(v, constant("c"));
         for (int i = 0; i < lira::STRING_MAX_TEMPORARIES; ++i) temporary("t");
         assign_string(v, temporary("d"));
       },
       [] {
         lira::string_space_init(4096);
         string_variable v;
         assign_string(v, constant("c"));
         for (int i = 0; i < lira::STRING_MAX_TEMPORARIES; ++i) temporary("t");
         lira::assign_string_bytes(v, reinterpret_cast<const unsigned char*>("d"), 1);
       }},
      // every temporary alive
      {[] {
         lira::string_space_init(4096);
         for (int i = 0; i < lira::STRING_MAX_TEMPORARIES; ++i) temporary("t");
         string_variable v;
         assign_string(v, temporary("d"));
       },
       [] {
         lira::string_space_init(4096);
         for (int i = 0; i < lira::STRING_MAX_TEMPORARIES; ++i) temporary("t");
         string_variable v;
         lira::assign_string_bytes(v, reinterpret_cast<const unsigned char*>("d"), 1);
       }},
      // too long
      {[] {
         std::string big(lira::STRING_MAX_LENGTH + 1, 'x');
         string_variable v;
         assign_string(v, temporary(big));
       },
       [] {
         std::string big(lira::STRING_MAX_LENGTH + 1, 'x');
         string_variable v;
         lira::assign_string_bytes(v, reinterpret_cast<const unsigned char*>(big.data()),
                                   big.size());
       }},
  };
  for (const auto& [general, fast] : pairs) {
    const int expected = error_number_of(general);
    EXPECT_NE(expected, 0);
    EXPECT_EQ(error_number_of(fast), expected);
  }
}

}  // namespace
