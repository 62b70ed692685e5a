// The host of a native process on Linux: the terminal's or the redirected
// streams' front ends, the data region in the program's static storage, NO87
// on the terminal or standard output, the signal routing; at the end the
// ending signals held back while the console is handed back, then the fault
// routing, the floating-point environment and the ending signals put back as
// found, and the process ended.
#pragma once

#include <cstddef>
#include <span>

#include "lifecycle/startup/start_host.hpp"

namespace lira {

class native_host final : public start_host {
 public:
  void attach_front_ends() override;
  std::size_t data_region_size() override;
  void draw_no87(std::span<const unsigned char> value) override;
  void set_up_interrupt() override;
  void route_faults_and_endings() override;

  void ending_begins() override;
  [[noreturn]] void exit(int status) override;
};

}  // namespace lira
