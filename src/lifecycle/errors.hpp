// Run-time errors: one exception type carrying the number, raised by
// raise_error and caught in exactly two places: the line input's recovery
// while it converts items, and the top level (report_error).
#pragma once

#include <cstdint>

namespace lira {

// Run-time error numbers that this program raises.
inline constexpr std::uint16_t ERROR_OUT_OF_MEMORY = 7;
inline constexpr std::uint16_t ERROR_OVERFLOW = 6;
inline constexpr std::uint16_t ERROR_DIVISION_BY_ZERO = 11;
inline constexpr std::uint16_t ERROR_TYPE_MISMATCH = 13;
inline constexpr std::uint16_t ERROR_OUT_OF_STRING_SPACE = 14;
inline constexpr std::uint16_t ERROR_STRING_TOO_LONG = 15;
inline constexpr std::uint16_t ERROR_STRING_FORMULA_TOO_COMPLEX = 16;
inline constexpr std::uint16_t ERROR_INPUT_PAST_END = 62;

// The segment printed in reports: fixed for the run.
inline constexpr std::uint16_t CODE_SEGMENT = 0x1F4B;

// An error number's message: 1000h plus the number for numbers below 100h;
// message numbers stay as they are.
constexpr std::uint16_t message_number_of(std::uint16_t number) {
  return number < 0x100 ? static_cast<std::uint16_t>(0x1000 + number) : number;
}

class run_time_error {
 public:
  // number: an error number 1..255 or a message number of 9000h or above.
  run_time_error(std::uint16_t number, std::uint16_t offset) : number_(number), offset_(offset) {}
  std::uint16_t number() const { return number_; }
  std::uint16_t message_number() const { return message_number_of(number_); }
  // The failing point's offset: the main routine's statement that was running.
  std::uint16_t offset() const { return offset_; }

 private:
  std::uint16_t number_;
  std::uint16_t offset_;
};

// Throws run_time_error with the current statement's offset; never returns.
[[noreturn]] void raise_error(std::uint16_t number);

// The main routine names each statement before running it, so that a report
// tells which statement failed.
void set_statement(std::uint16_t offset);
std::uint16_t current_statement();

// The error mechanism's condition: false until the start-up enters the main routine.
void set_program_running();
bool program_running();

// Arms the line input's recovery for its lifetime (nesting is not needed).
class recovery_guard {
 public:
  recovery_guard();
  ~recovery_guard();
  recovery_guard(const recovery_guard&) = delete;
  recovery_guard& operator=(const recovery_guard&) = delete;
};
bool recovery_armed();

}  // namespace lira
