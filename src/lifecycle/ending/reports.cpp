#include "lifecycle/ending/reports.hpp"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "lifecycle/messages.hpp"
#include "lifecycle/module_descriptor.hpp"
#include "lifecycle/ending/program_end.hpp"

namespace lira {
namespace {

// The empty loop of the end pause: 200 x 1000 passes. The counter is volatile
// so that the passes are really made; they take well under a millisecond.
constexpr int PAUSE_LOOP_OUTER = 200;
constexpr int PAUSE_LOOP_INNER = 1000;

// Message numbers from here on are start-up errors (no address, no pause),
// and from FIRST_FATAL on fatal reports.
constexpr std::uint16_t FIRST_STARTUP_MESSAGE = 0x9800;
constexpr std::uint16_t FIRST_FATAL_MESSAGE = 0x9A00;

// How long the rest of a key's sequence may take to arrive after its first byte.
constexpr int KEY_REST_MS = 30;

// Whether the console has been flushed for the raw output that followed it.
bool console_flushed = false;

void empty_loop() {
  volatile int passes = 0;
  for (int outer = 0; outer < PAUSE_LOOP_OUTER; ++outer)
    for (int inner = 0; inner < PAUSE_LOOP_INNER; ++inner) passes = passes + 1;
}

std::size_t append(unsigned char* out, std::size_t at, std::span<const unsigned char> bytes) {
  for (unsigned char byte : bytes) out[at++] = byte;
  return at;
}

std::size_t append_hex(unsigned char* out, std::size_t at, std::uint16_t value) {
  constexpr char DIGITS[] = "0123456789ABCDEF";
  for (int shift = 12; shift >= 0; shift -= 4)
    out[at++] = static_cast<unsigned char>(DIGITS[(value >> shift) & 0xF]);
  return at;
}

// Reads and drops the bytes of standard input that arrive within timeout_ms of each other.
void drop_input_within(int timeout_ms) {
  unsigned char byte = 0;
  struct pollfd waiting = {STDIN_FILENO, POLLIN, 0};
  while (poll(&waiting, 1, timeout_ms) > 0 && (waiting.revents & POLLIN) != 0 &&
         read(STDIN_FILENO, &byte, 1) == 1) {
  }
}

}  // namespace

void write_raw_signal_safe(const unsigned char* bytes, std::size_t length) {
  while (length > 0) {
    ssize_t written = write(STDOUT_FILENO, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // nowhere left to report to
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
}

void write_raw(const unsigned char* bytes, std::size_t length) {
  const console_link& link = attached_console();
  if (!console_flushed && link.flush != nullptr) {
    link.flush();
    console_flushed = true;
  }
  write_raw_signal_safe(bytes, length);
  if (link.raw_written != nullptr) link.raw_written();
}

void report_line_end() {
  write_raw(REPORT_LINE_END, sizeof REPORT_LINE_END);
  if (attached_console().report_line_end != nullptr) attached_console().report_line_end();
}

void reset_raw_output() {
  console_flushed = false;
}

bool on_console() {
  const console_link& link = attached_console();
  return link.input_is_console != nullptr && link.output_is_console != nullptr &&
         link.input_is_console() && link.output_is_console();
}

int report_exit_status(std::uint16_t message_number) {
  return message_number == MSG_STOP ? 0 : 255;
}

std::size_t compose_report_body(std::uint16_t message_number, std::uint16_t offset,
                                unsigned char (&out)[REPORT_BODY_CAPACITY]) {
  std::size_t at = append(out, 0, message_text(message_number));
  if (message_number >= FIRST_STARTUP_MESSAGE) return at;
  if (message_number < MSG_NO_LINE_NUMBER) at = append(out, at, message_text(MSG_IN));
  at = append(out, at, message_text(MSG_MODULE));
  at = append(out, at, main_module().name);
  at = append(out, at, message_text(MSG_AT_ADDRESS));
  at = append_hex(out, at, CODE_SEGMENT);
  out[at++] = ':';
  return append_hex(out, at, offset);
}

void report_error(const run_time_error& error) {
  std::uint16_t number = error.message_number();
  if (!program_running()) {
    if (number < FIRST_FATAL_MESSAGE) {
      write_message(number);
      exit_program(0);
    }
    write_message(MSG_FATAL_PREFIX);
    write_message(number);
    exit_program(255);
  }
  unsigned char body[REPORT_BODY_CAPACITY];
  std::size_t length = compose_report_body(number, error.offset(), body);
  report_line_end();
  write_raw(body, length);
  report_line_end();
  if (number < FIRST_STARTUP_MESSAGE && on_console()) end_pause();
  exit_program(report_exit_status(number));
}

void break_program() {
  if (attached_console().discard_keys != nullptr) attached_console().discard_keys();
  write_message(MSG_BREAK);
  if (on_console()) end_pause();
  exit_program(0);
}

void wait_key_signal_safe() {
  tcflush(STDIN_FILENO, TCIFLUSH);
  drop_input_within(0);
  unsigned char byte = 0;
  struct pollfd waiting = {STDIN_FILENO, POLLIN, 0};
  while (true) {
    int ready = poll(&waiting, 1, -1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return;
    ssize_t got = read(STDIN_FILENO, &byte, 1);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    break;  // a key, or nothing left to wait for
  }
  drop_input_within(KEY_REST_MS);  // the rest of a special key's sequence
}

void end_pause() {
  const console_link& link = attached_console();
  report_line_end();
  write_message(MSG_HIT_ANY_KEY);
  empty_loop();
  if (link.wait_key != nullptr) {
    if (link.discard_keys != nullptr) link.discard_keys();
    link.wait_key();
    if (link.discard_keys != nullptr) link.discard_keys();
  } else {
    wait_key_signal_safe();
  }
  report_line_end();
}

[[noreturn]] void run_top_level(void (*routine)()) {
  try {
    routine();
  } catch (const run_time_error& error) {
    report_error(error);
  }
  exit_program(0);
}

}  // namespace lira
