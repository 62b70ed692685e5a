// The converter's main routine: one state machine over the main menu, the two
// conversion screens and the farewell.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lira {

// The start-up's zeroing of the variable area.
void zero_variables();
// Bytes of the variable area (for the data region's budget).
std::size_t variable_area_size();

// The offsets of one polling loop's statements.
struct polling_statements {
  std::uint16_t poll, if_one, if_two, if_three;
};
// One menu's polling loop: poll, keep the key in menu_key, and leave on 1, 2
// or 3 (which it returns). Nothing is drawn and nothing is left allocated by
// a pass.
int poll_menu_keys(const polling_statements& at);

// Entered once, in the Main menu state; never returns.
[[noreturn]] void main_routine();

}  // namespace lira
