// The host of a native run: the ending signals held back while the console
// is handed back, then the fault routing, the floating-point environment and
// the ending signals put back as found, and the process ended.
#pragma once

#include "console/front_end.hpp"

namespace lira {

class native_host final : public host {
 public:
  void ending_begins() override;
  [[noreturn]] void exit(int status) override;
};

}  // namespace lira
