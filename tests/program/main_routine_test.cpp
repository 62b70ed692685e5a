// The main routine's own polling loop, driven through the memory front end:
// a pass allocates nothing, whether a key came, none waited, or redirected
// input gave a byte.
#include "program/main_routine.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "console/keyboard.hpp"
#include "console/memory/memory_front_end.hpp"
#include "console/strings.hpp"
#include "program/statements.hpp"

namespace {

std::atomic<long> allocations{0};

}  // namespace

// Every allocation of this test binary is counted.
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  std::abort();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

constexpr lira::polling_statements MAIN_MENU = {
    lira::statement::MENU_POLL, lira::statement::MENU_IF_ONE, lira::statement::MENU_IF_TWO,
    lira::statement::MENU_IF_THREE};
constexpr int PASSES = 100000;

class main_routine : public ::testing::Test {
 protected:
  void SetUp() override {
    lira::string_space_init(4096);
    lira::console_start_in_memory({});
  }
};

TEST_F(main_routine, polling_allocates_nothing_per_pass) {
  // Keys that are no menu key, then 2: the loop leaves on the 2.
  std::vector<lira::key_event> keys(PASSES - 1, lira::special_key(lira::scan::F1));
  keys.push_back({'2', 0});
  lira::keyboard_start_scripted(std::vector<lira::key_event>{{'x', 0}, {'1', 0}});
  EXPECT_EQ(lira::poll_menu_keys(MAIN_MENU), 1);  // the first use may set things up
  lira::keyboard_start_scripted(keys);
  long before = allocations.load();
  EXPECT_EQ(lira::poll_menu_keys(MAIN_MENU), 2);
  EXPECT_EQ(allocations.load() - before, 0);
  EXPECT_LE(lira::string_space_used(), 1 + lira::STRING_HEADER_SIZE);
  EXPECT_EQ(lira::string_temporaries_alive(), 0);

  // No key waiting: a pass finds none, waits, wakes with none there and keeps
  // the empty string; the next wait ends the run. Nothing allocated or held.
  for (int run = 0; run < 100; ++run) {
    lira::keyboard_start_scripted({});
    before = allocations.load();
    EXPECT_FALSE(lira::run_until_keys_run_out([] { lira::poll_menu_keys(MAIN_MENU); }));
    ASSERT_EQ(allocations.load() - before, 0);
  }
  EXPECT_EQ(lira::string_space_used(), 0u);

  // Redirected input: one byte a pass, the last one 3.
  lira::keyboard_start_redirected_bytes(std::string(PASSES - 1, 'x') + "3");
  before = allocations.load();
  EXPECT_EQ(lira::poll_menu_keys(MAIN_MENU), 3);
  EXPECT_EQ(allocations.load() - before, 0);
  EXPECT_EQ(lira::string_temporaries_alive(), 0);
}

}  // namespace
