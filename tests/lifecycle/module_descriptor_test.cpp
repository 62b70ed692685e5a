/*
 * Checks the descriptor of the main module, the list that holds it and the check made over that
 * list. The list has no separate count in its data: an empty entry ends it, and check_modules
 * looks at the flags of the entries before that one. Test lists are made from copies of the real
 * descriptor, so only the flags differ.
 */
#include "lifecycle/module_descriptor.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(module_descriptor, describes_the_main_module) {
  const auto& module = lira::main_module();
  EXPECT_EQ(std::string(module.name.begin(), module.name.end()), LIRA_MODULE_NAME_PADDED_TEXT);
  EXPECT_EQ(module.line_number_table, 0);
  // Bits 12, 7 and 2 are set, so this value passes the flag check tested below.
  EXPECT_EQ(module.option_flags, 0x1084);
  EXPECT_EQ(module.local_frame_size, 0);
  EXPECT_LT(module.variable_area_start, module.variable_area_end);
  // The lower area is empty: it ends where the variable area starts.
  EXPECT_EQ(module.lower_area_start, module.variable_area_start);
  EXPECT_FALSE(lira::is_empty_entry(module));
}

TEST(module_descriptor, list_holds_the_main_module_then_the_empty_entry) {
  auto list = lira::module_list();
  ASSERT_EQ(list.size(), 2u);
  // Compares addresses: the list must refer to the same object, not to an equal copy.
  EXPECT_EQ(&list[0], &lira::main_module());
  EXPECT_TRUE(lira::is_empty_entry(list[1]));
  EXPECT_TRUE(lira::check_modules(list));
}

TEST(module_descriptor, flag_check_wants_bit_2_and_neither_bit_1_nor_bit_9) {
  struct flag_case {
    std::uint16_t flags;
    bool valid;
  };
  const flag_case cases[] = {
      {0x1084, true},  {0x0004, true},  {0xFDFD, true},  // every bit but 1 and 9
      {0x1080, false},                                   // bit 2 missing
      {0x1086, false},                                   // bit 1 set
      {0x1284, false},                                   // bit 9 set
      {0x0000, false}, {0xFFFF, false},
  };
  for (const auto& c : cases) EXPECT_EQ(lira::module_flags_valid(c.flags), c.valid) << c.flags;
}

TEST(module_descriptor, check_walks_the_list_up_to_the_empty_entry) {
  lira::module_descriptor good = lira::main_module();
  lira::module_descriptor lacking_bit_2 = good;
  lacking_bit_2.option_flags = 0x1080;
  lira::module_descriptor empty{};
  // The bad entry comes second, so a check that stopped after the first would wrongly succeed.
  EXPECT_FALSE(lira::check_modules(std::vector{good, lacking_bit_2, empty}));
  EXPECT_FALSE(lira::check_modules(std::vector{lacking_bit_2, empty}));
  // What follows the empty entry is not part of the list.
  EXPECT_TRUE(lira::check_modules(std::vector{good, empty, lacking_bit_2}));
}

}  // namespace
