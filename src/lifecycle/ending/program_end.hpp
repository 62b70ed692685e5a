// The single end step: every ending, normal or early, passes through
// exit_program, which hands the console and the keyboard back and lets the
// host end the process.
#pragma once

namespace lira {

// Installs the ending that reports errors, ends on a break and exits as
// above; the start-up calls it before its first step.
void install_standard_ending();

// The exit status of a run whose output or input was lost.
inline constexpr int STREAM_ERROR_STATUS = 255;
// After a write error on standard output or a read error on standard input,
// which the front end has said on standard error: the normal ending at once,
// with no end pause and status 255. Met while the ending is under way, it
// lets the ending go on and only sets the status.
void end_after_stream_error();

}  // namespace lira
