// The converter's main routine: one state machine over the main menu, the two
// conversion screens and the farewell.
#pragma once

#include <cstddef>

#include "console/strings.hpp"

namespace lira {

// The program's variables, alive for the whole run.
struct program_variables {
  string_variable menu_key;
  float ytl_amount = 0;
  double tl_amount = 0;
};
program_variables& variables();
// The start-up's zeroing of the variable area.
void zero_variables();
// Bytes of the variable area (for the data region's budget).
std::size_t variable_area_size();

// Entered once, in the Main menu state; never returns.
[[noreturn]] void main_routine();

}  // namespace lira
