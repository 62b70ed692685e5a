// What the processor, or the emulator the tests run under, cannot do. A test
// that needs it is left out there with the reason (GTEST_SKIP), and runs as it
// is everywhere else: on the native build every such test runs.
#pragma once

#include <string>

namespace lira_test {

// Empty where an integer division by zero and an unmasked floating-point
// exception both end a process by SIGFPE (x86-64); otherwise the reason they
// do not (ARM and RISC-V give a quotient of zero and have no trapping
// exceptions). Probed once, in a child process.
const std::string& without_arithmetic_traps();

// What qemu-user (which runs the cross builds' tests) does unlike Linux.
enum class qemu_quirk {
  tcgetsid,             // returns garbage: with the keys from a pipe, the screen looks redirected
  real_time_signals,    // delivered shifted: a program ended by SIGRTMIN+n reports another number
  address_space_limit,  // ulimit -v below its 128 MiB code buffer: the program cannot start
};
// Empty natively; under qemu-user the quirk's description.
std::string under_qemu_user(qemu_quirk quirk);

}  // namespace lira_test
