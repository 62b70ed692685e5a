// The host a start-up runs on, as one interface: the front ends it attaches,
// the data region it can give, how NO87 is drawn on its console, its
// signals, and (as the core's `host`) how the run ends. A native process,
// the module in the browser and a Windows console process each implement
// it; CMake builds the one the edition needs.
#pragma once

#include <cstddef>
#include <span>

#include "console/front_end.hpp"

namespace lira {

// The data region never exceeds this.
inline constexpr std::size_t DATA_REGION_LIMIT = 0x10000;

class start_host : public host {
 public:
  // Attaches this host's front ends, with itself as the core's host.
  virtual void attach_front_ends() = 0;
  // The largest data region the host can give, at most DATA_REGION_LIMIT.
  virtual std::size_t data_region_size() = 0;
  // Draws NO87's value (its bytes after the leading blanks, at least one, as
  // the host's environment gives them) at the console's cursor as found,
  // each character as its code page 857 glyph, control bytes included, so
  // that nothing of it acts as a control; then a line end. All of it, in one
  // write. Asked only when output is the console (startup.cpp's show_no87).
  virtual void draw_no87(std::span<const unsigned char> value) = 0;
  // The operating system's interrupt request for the whole run: ignored, or
  // the break where the host's keys leave it its signal.
  virtual void set_up_interrupt() {}
  // Faults and floating-point exceptions become reports; the host's ending
  // signals hand the console back first.
  virtual void route_faults_and_endings() {}

 protected:
  ~start_host() = default;
};

}  // namespace lira
