// The start-up's steps that depend on the host. Each build of this room
// defines them for its own: native_start.cpp for a process on Linux,
// web_start.cpp for the module in the browser.
#pragma once

#include <cstddef>

namespace lira {

// The largest data region the host can give, at most DATA_REGION_LIMIT.
inline constexpr std::size_t DATA_REGION_LIMIT = 0x10000;
std::size_t data_region_size();

// Shows NO87's value (its bytes after the leading blanks, at least one) and
// a line end, at the cursor as found.
void show_no87(const unsigned char* value, std::size_t length);

// The operating system's interrupt request for the whole run: ignored, or
// the break where the host's keys leave it its signal.
void set_up_interrupt();
// Faults and floating-point exceptions become reports; the host's ending
// signals hand the console back first.
void route_faults_and_endings();

}  // namespace lira
