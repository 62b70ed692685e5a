// The floating-point environment of the run. The number conversions compute
// with integers and raise their own errors, so the set-up only brings the
// host's environment to a known state (flags clear, round to nearest, no
// traps) and marks it changed; exit_program puts the saved one back.
#pragma once

namespace lira {

// Safe to call again: only the first call saves the environment as found.
void set_up_floating_point();
// The environment as found, if set_up_floating_point changed it.
void restore_floating_point();

}  // namespace lira
