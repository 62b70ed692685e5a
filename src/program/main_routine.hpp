// The converter's main routine: one state machine over the main menu, the two
// conversion screens and the farewell.
#pragma once

#include <cstddef>

namespace lira {

// The start-up's zeroing of the variable area.
void zero_variables();
// Bytes of the variable area (for the data region's budget).
std::size_t variable_area_size();

// Entered once, in the Main menu state; never returns.
[[noreturn]] void main_routine();

}  // namespace lira
