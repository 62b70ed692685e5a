// The single end step: every ending, normal or early, passes through
// exit_program, which hands the console and the keyboard back and lets the
// host end the process.
#pragma once

namespace lira {

// Installs the ending that reports errors, ends on a break and exits as
// above; the start-up calls it before its first step.
void install_standard_ending();

}  // namespace lira
