// Reports written raw to standard output: the run-time error report, the
// start-up form, the fatal report, the break ending and the end pause.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lifecycle/errors.hpp"

namespace lira {

// Raw write to standard output (after the console's collected output).
void write_raw(const unsigned char* bytes, std::size_t length);
// 0Dh 0Ah, then the print position moves as a report line end moves it.
void report_line_end();

// The top level's handling of an error that nothing recovered: the start-up
// form or fatal report before the program runs, else the run-time error
// report, the end pause on the console, and exit_program.
[[noreturn]] void report_error(const run_time_error& error);

// The break ending: "*Break*", the end pause on the console, status 0.
[[noreturn]] void break_program();

// The end pause (console only; callers check).
void end_pause();

}  // namespace lira
