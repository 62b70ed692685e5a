// Reports written raw to standard output: the run-time error report, the
// start-up form, the fatal report, the break ending and the end pause.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lira {

// Raw write to standard output. The screen is written out before the first
// raw write; from then on the raw bytes follow the display's cursor.
void write_raw(const unsigned char* bytes, std::size_t length);
// message_text(number), raw.
void write_message(std::uint16_t number);
// The line end the reports write.
inline constexpr unsigned char REPORT_LINE_END[] = {0x0D, 0x0A};
// 0Dh 0Ah, then the print position moves as a report line end moves it.
void report_line_end();
// Whether standard input and standard output are both the console.
bool on_console();

// How a report reaches standard output and how its end pause waits for a
// key. The main flow's way writes through the console (the screen written
// out before the first raw byte, the print position moved by a line end)
// and waits on the key source, with the empty loop and the discards around
// the key; a signal handler's writes straight to the descriptor and waits on
// it, with async-signal-safe calls only. The report itself is the same.
struct report_path {
  void (*write)(const unsigned char* bytes, std::size_t length);
  void (*line_end)();
  void (*wait_key)();
};
// The main flow's path: write_raw, report_line_end, and the key source's wait.
extern const report_path MAIN_FLOW_REPORT;

// The report of the error with that message number on that path: the
// start-up form or fatal report before the program runs, else the run-time
// error report with the failing statement's address and the end pause on the
// console. Returns the exit status. Needs no memory.
int write_error_report(std::uint16_t number, const report_path& path);

// An error that nothing took back: its report on the main flow's path and
// exit_program.
[[noreturn]] void report_error_and_end(std::uint16_t number);

// The break ending: "*Break*", the end pause on the console, status 0.
[[noreturn]] void break_and_end();

// The end pause (console only; callers check).
void end_pause(const report_path& path = MAIN_FLOW_REPORT);

// Exit status after the report of that message number: 255, 0 for "STOP".
int report_exit_status(std::uint16_t message_number);
// Exit status after a start-up form: 255 for "Out of memory", a failure
// (not the 0 of the run-time this program imitates), else 0.
int startup_exit_status(std::uint16_t message_number);

// Message numbers from here on are start-up errors (no address, no pause),
// and from FIRST_FATAL on fatal reports.
inline constexpr std::uint16_t FIRST_STARTUP_MESSAGE = 0x9800;
inline constexpr std::uint16_t FIRST_FATAL_MESSAGE = 0x9A00;

// The run-time error report between its two line ends: the message, " in "
// (below 9400h), "module ", the module name, " at address ", SSSS:OOOO; from
// 9800h on the message alone. Needs no memory, so the fault handler uses it
// too. Returns the length written to out.
inline constexpr std::size_t REPORT_BODY_CAPACITY = 128;
std::size_t compose_report_body(std::uint16_t message_number, std::uint16_t offset,
                                unsigned char (&out)[REPORT_BODY_CAPACITY]);

}  // namespace lira
