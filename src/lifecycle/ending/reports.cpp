/*
 * Turns an error number into the bytes of a report and the exit status that goes with it. The
 * report is sent through the three functions of a report_path, so the composing code is the same
 * whichever way the bytes leave. What is written depends on whether the main routine has been
 * entered: before that a bare message or a prefixed fatal one, afterwards a body with the module
 * and the failing statement's address. Both an error and a break finish in exit_program, which
 * does not return.
 */
#include "lifecycle/ending/reports.hpp"

#include <span>

#include "console/console.hpp"
#include "console/keyboard.hpp"
#include "lifecycle/errors.hpp"
#include "lifecycle/messages.hpp"
#include "lifecycle/module_descriptor.hpp"

namespace lira {
namespace {

// The empty loop of the end pause: 200 x 1000 passes. The counter is volatile
// so that the passes are really made; they take well under a millisecond.
constexpr int PAUSE_LOOP_OUTER = 200;
constexpr int PAUSE_LOOP_INNER = 1000;

void empty_loop() {
  volatile int passes = 0;
  for (int outer = 0; outer < PAUSE_LOOP_OUTER; ++outer)
    for (int inner = 0; inner < PAUSE_LOOP_INNER; ++inner) passes = passes + 1;
}

// Returns the index after the last byte, which the next append takes as its start. The room left
// in out is not checked here, so the caller's buffer must hold the whole sum.
std::size_t append(unsigned char* out, std::size_t at, std::span<const unsigned char> bytes) {
  for (unsigned char byte : bytes) out[at++] = byte;
  return at;
}

// Four digits with leading zeros, highest first: 0x0040 is shifted by 12, 8, 4 and 0 and gives
// "0040".
std::size_t append_hex(unsigned char* out, std::size_t at, std::uint16_t value) {
  constexpr char DIGITS[] = "0123456789ABCDEF";
  for (int shift = 12; shift >= 0; shift -= 4)
    out[at++] = static_cast<unsigned char>(DIGITS[(value >> shift) & 0xF]);
  return at;
}

}  // namespace

void write_raw(const unsigned char* bytes, std::size_t length) {
  write_raw_output(bytes, length);
}

void write_message(std::uint16_t number) {
  auto text = message_text(number);
  write_raw(text.data(), text.size());
}

void report_line_end() {
  write_raw(REPORT_LINE_END, sizeof REPORT_LINE_END);
  raw_line_end_written();
}

bool on_console() {
  return input_is_console() && output_is_console();
}

int report_exit_status(std::uint16_t message_number) {
  return message_number == MSG_STOP ? 0 : 255;
}

int startup_exit_status(std::uint16_t message_number) {
  // Memory can run out under two numbers: 9802h, and run-time error 7, which becomes 1007h.
  const bool out_of_memory = message_number == MSG_STARTUP_OUT_OF_MEMORY ||
                             message_number == message_number_of(ERROR_OUT_OF_MEMORY);
  return out_of_memory ? 255 : 0;
}

std::size_t compose_report_body(std::uint16_t message_number, std::uint16_t offset,
                                unsigned char (&out)[REPORT_BODY_CAPACITY]) {
  std::size_t at = append(out, 0, message_text(message_number));
  // Error 11 arrives as 100Bh, below both limits, so it gets " in " and the address; 9400h up to
  // 97FFh loses only the " in ".
  if (message_number >= FIRST_STARTUP_MESSAGE) return at;
  if (message_number < MSG_NO_LINE_NUMBER) at = append(out, at, message_text(MSG_IN));
  at = append(out, at, message_text(MSG_MODULE));
  at = append(out, at, main_module().name);
  at = append(out, at, message_text(MSG_AT_ADDRESS));
  at = append_hex(out, at, CODE_SEGMENT);
  out[at++] = ':';
  return append_hex(out, at, offset);
}

namespace {

void write_text(const report_path& path, std::uint16_t number) {
  const auto text = message_text(number);
  path.write(text.data(), text.size());
}

// The key source's wait: the empty loop, then a key, with the keys typed
// before and after it dropped.
void wait_key_of_the_main_flow() {
  empty_loop();
  // A key typed ahead would otherwise end the pause at once.
  discard_keys();
  wait_any_key();
  discard_keys();
}

}  // namespace

const report_path MAIN_FLOW_REPORT = {write_raw, report_line_end, wait_key_of_the_main_flow};

int write_error_report(std::uint16_t number, const report_path& path) {
  if (!program_running()) {
    if (number < FIRST_FATAL_MESSAGE) {
      write_text(path, number);
      return startup_exit_status(number);
    }
    write_text(path, MSG_FATAL_PREFIX);
    write_text(path, number);
    return 255;
  }
  // On the stack, so that a report of exhausted memory allocates nothing here.
  unsigned char body[REPORT_BODY_CAPACITY];
  const std::size_t length = compose_report_body(number, current_statement(), body);
  path.line_end();
  path.write(body, length);
  path.line_end();
  if (number < FIRST_STARTUP_MESSAGE && on_console()) end_pause(path);
  return report_exit_status(number);
}

void report_error_and_end(std::uint16_t error_number) {
  exit_program(write_error_report(message_number_of(error_number), MAIN_FLOW_REPORT));
}

void break_and_end() {
  discard_keys();
  write_message(MSG_BREAK);
  if (on_console()) end_pause();
  exit_program(0);
}

void end_pause(const report_path& path) {
  // In a run-time error report the cursor is already on a new line, so this leaves a blank one
  // before the prompt.
  path.line_end();
  write_text(path, MSG_HIT_ANY_KEY);
  path.wait_key();
  path.line_end();
}

}  // namespace lira
