// Reports written raw to standard output: the run-time error report, the
// start-up form, the fatal report, the break ending and the end pause.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lifecycle/errors.hpp"

namespace lira {

// Raw write to standard output. The console is flushed before the first raw
// write after it was attached; from then on the raw bytes follow the
// terminal's cursor (see console_link).
void write_raw(const unsigned char* bytes, std::size_t length);
// A console attached anew: flush it again before the next raw write.
void reset_raw_output();
// The line end the reports write.
inline constexpr unsigned char REPORT_LINE_END[] = {0x0D, 0x0A};
// 0Dh 0Ah, then the print position moves as a report line end moves it.
void report_line_end();
// Whether standard input and standard output are both the console (as the
// attached console answers; false before one is attached). Async-signal-safe.
bool on_console();

// The top level's handling of an error that nothing recovered: the start-up
// form or fatal report before the program runs, else the run-time error
// report, the end pause on the console, and exit_program.
[[noreturn]] void report_error(const run_time_error& error);

// The break ending: "*Break*", the end pause on the console, status 0.
[[noreturn]] void break_program();

// The end pause (console only; callers check).
void end_pause();

// The top level: runs the routine; an error that nothing recovered is
// handed to report_error. A routine that returns ends with status 0.
[[noreturn]] void run_top_level(void (*routine)());

// Exit status after the report of that message number: 255, 0 for "STOP".
int report_exit_status(std::uint16_t message_number);

// The run-time error report between its two line ends: the message, " in "
// (below 9400h), "module ", the module name, " at address ", SSSS:OOOO; from
// 9800h on the message alone. Needs no memory, so the fault handler uses it
// too. Returns the length written to out.
inline constexpr std::size_t REPORT_BODY_CAPACITY = 128;
std::size_t compose_report_body(std::uint16_t message_number, std::uint16_t offset,
                                unsigned char (&out)[REPORT_BODY_CAPACITY]);

// Writes all bytes to standard output, retrying interrupted and short writes,
// without the console: async-signal-safe.
void write_raw_signal_safe(const unsigned char* bytes, std::size_t length);
// The end pause's key wait straight on fd 0 (the terminal in raw mode):
// discard, wait for one byte, discard what follows it. Async-signal-safe.
void wait_key_signal_safe();

}  // namespace lira
