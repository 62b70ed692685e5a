#include "console/keyboard.hpp"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>

#include "console/console.hpp"
#include "console/terminal/key_decoder.hpp"
#include "console/terminal/terminal.hpp"
#include "lifecycle/ending/program_end.hpp"
#include "lifecycle/startup/signals.hpp"

namespace lira {
namespace {

// The longest a menu's poll waits for a key before it reports none.
constexpr int MENU_WAIT_MS = 10;
constexpr std::size_t INPUT_BLOCK_SIZE = 4096;

enum class source { none, terminal, redirected, script, script_bytes };

source input = source::none;
std::uint8_t erase_character = 0x7F;
input_charset typed_charset;

bool has_lookahead = false;
key_event lookahead;
// When the bytes at the head of the terminal queue were first seen to begin
// a sequence whose rest had not come (-1: no such head).
long long sequence_since = -1;

std::span<const key_event> scripted_keys;
std::size_t next_scripted_key = 0;
std::string scripted_bytes;
std::size_t next_scripted_byte = 0;

// A regular file on standard input is read in blocks; its offset is put back
// to just after the last byte used at every ending.
bool input_seekable = false;
unsigned char input_block[INPUT_BLOCK_SIZE];
std::size_t input_block_at = 0;
std::size_t input_block_length = 0;
volatile off_t input_used_offset = 0;

bool escape_timed_out() {
  return sequence_since >= 0 && monotonic_ms() - sequence_since >= ESCAPE_TIMEOUT_MS;
}

// How long a wait may last so that a lone Esc still ends in time.
int wait_limit(int timeout_ms) {
  if (sequence_since < 0) return timeout_ms;
  long long left = sequence_since + ESCAPE_TIMEOUT_MS - monotonic_ms();
  if (left < 1) left = 1;
  if (timeout_ms >= 0 && timeout_ms < left) return timeout_ms;
  return static_cast<int>(left);
}

// Decodes the terminal's queued bytes into the look-ahead; never waits.
bool fill_lookahead_from_terminal() {
  if (terminal_signal_pending()) handle_terminal_signals();
  while (true) {
    const std::span<const unsigned char> pending = terminal_pending_input();
    if (pending.empty()) {
      if (!terminal_wait_input(0)) return false;
      continue;
    }
    const decoded_key decoded =
        decode_key(pending, erase_character, escape_timed_out(), typed_charset);
    if (decoded.status == decode_status::incomplete) {
      if (terminal_wait_input(0)) continue;
      if (sequence_since < 0) sequence_since = monotonic_ms();
      return false;
    }
    terminal_consume_input(decoded.length);
    sequence_since = -1;
    if (decoded.status == decode_status::key) {
      lookahead = decoded.event;
      has_lookahead = true;
      return true;
    }
  }
}

int read_pipe_byte() {
  present();
  unsigned char byte = 0;
  while (true) {
    pollfd ready = {STDIN_FILENO, POLLIN, 0};
    if (poll(&ready, 1, -1) < 0) {
      if (errno != EINTR) return -1;
      if (terminal_signal_pending()) handle_terminal_signals();
      continue;
    }
    const ssize_t got = read(STDIN_FILENO, &byte, 1);
    if (got == 1) return byte;
    if (got == 0) return -1;
    if (errno != EINTR && errno != EAGAIN) return -1;
  }
}

int read_file_byte() {
  if (input_block_at == input_block_length) {
    ssize_t got = 0;
    do {
      got = read(STDIN_FILENO, input_block, sizeof input_block);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) return -1;
    input_block_at = 0;
    input_block_length = static_cast<std::size_t>(got);
  }
  input_used_offset = input_used_offset + 1;
  return input_block[input_block_at++];
}

void put_input_offset_back() {
  if (input_seekable) lseek(STDIN_FILENO, input_used_offset, SEEK_SET);
}

void restore_keyboard_signal_safe() {
  terminal_restore_mode_signal_safe();
  put_input_offset_back();
}

void wait_key() {
  present();
  take_key();
}

void attach_keyboard() {
  console_link link;
  link.discard_keys = discard_keys;
  link.wait_key = wait_key;
  link.input_is_console = input_is_console;
  link.keyboard_end = keyboard_end;
  link.restore_keyboard_signal_safe = restore_keyboard_signal_safe;
  attach_console(link);
}

void reset_state(source from) {
  input = from;
  has_lookahead = false;
  sequence_since = -1;
  input_seekable = false;
  input_block_at = input_block_length = 0;
}

}  // namespace

void keyboard_start() {
  ignore_interrupt_signal();
  const bool console = is_controlling_terminal(STDIN_FILENO);
  reset_state(console ? source::terminal : source::redirected);
  if (terminal_fd() >= 0) {
    terminal_enter_raw_mode();
    erase_character = terminal_erase_character();
    typed_charset = input_charset::for_environment_locale();
    install_terminal_signals();
  }
  struct stat status {};
  if (!console && fstat(STDIN_FILENO, &status) == 0 && S_ISREG(status.st_mode)) {
    const off_t at = lseek(STDIN_FILENO, 0, SEEK_CUR);
    if (at >= 0) {
      input_used_offset = at;
      input_seekable = true;
    }
  }
  attach_keyboard();
}

void keyboard_end() {
  terminal_restore_mode();
  put_input_offset_back();
}

bool input_is_console() {
  return input == source::terminal || input == source::script;
}

bool peek_key() {
  if (has_lookahead) return true;
  switch (input) {
    case source::script:
      if (next_scripted_key == scripted_keys.size()) return false;
      lookahead = scripted_keys[next_scripted_key++];
      has_lookahead = true;
      return true;
    case source::terminal:
      return fill_lookahead_from_terminal();
    default:
      return false;
  }
}

key_event take_key() {
  if (has_lookahead) {
    has_lookahead = false;
    return lookahead;
  }
  switch (input) {
    case source::script:
      if (next_scripted_key == scripted_keys.size()) {
        throw std::runtime_error("take_key: the key script has ended");
      }
      return scripted_keys[next_scripted_key++];
    case source::terminal:
      while (!fill_lookahead_from_terminal()) {
        present();
        terminal_wait_input(wait_limit(-1));
      }
      has_lookahead = false;
      return lookahead;
    case source::redirected:
    case source::script_bytes: {
      const int byte = read_input_byte();
      if (byte < 0) exit_program(0);
      return {static_cast<std::uint8_t>(byte), KEY_CODE_ORDINARY};
    }
    case source::none:
      break;
  }
  throw std::runtime_error("take_key: the keyboard has not been started");
}

void discard_keys() {
  has_lookahead = false;
  if (input == source::script) next_scripted_key = scripted_keys.size();
  if (input == source::terminal) {
    terminal_discard_input();
    sequence_since = -1;
  }
}

int read_input_byte() {
  switch (input) {
    case source::script_bytes:
      if (next_scripted_byte == scripted_bytes.size()) return -1;
      return static_cast<unsigned char>(scripted_bytes[next_scripted_byte++]);
    case source::redirected:
      return input_seekable ? read_file_byte() : read_pipe_byte();
    default:
      return -1;
  }
}

std::span<const unsigned char> buffered_input_bytes() {
  switch (input) {
    case source::script_bytes:
      return {reinterpret_cast<const unsigned char*>(scripted_bytes.data()) + next_scripted_byte,
              scripted_bytes.size() - next_scripted_byte};
    case source::redirected:
      if (!input_seekable) return {};
      return {input_block + input_block_at, input_block_length - input_block_at};
    default:
      return {};
  }
}

void consume_input_bytes(std::size_t count) {
  if (input == source::script_bytes) {
    next_scripted_byte += count;
  } else if (input == source::redirected && input_seekable) {
    input_block_at += count;
    input_used_offset = input_used_offset + static_cast<off_t>(count);
  }
}

string_value poll_key() {
  if (input == source::redirected || input == source::script_bytes) {
    const int byte = read_input_byte();
    if (byte < 0) exit_program(0);
    const auto one = static_cast<unsigned char>(byte);
    return string_value::temporary(&one, 1);
  }
  if (!peek_key()) {
    if (input != source::terminal) return {};
    present();
    terminal_wait_input(wait_limit(MENU_WAIT_MS));
    if (!peek_key()) return {};
  }
  const key_event key = take_key();
  if (key.code == KEY_CODE_ORDINARY) return string_value::temporary(&key.character, 1);
  const unsigned char two[2] = {0, key.character};
  return string_value::temporary(two, 2);
}

void keyboard_start_scripted(std::span<const key_event> keys) {
  reset_state(source::script);
  scripted_keys = keys;
  next_scripted_key = 0;
  attach_keyboard();
}

void keyboard_start_redirected_bytes(const std::string& bytes) {
  reset_state(source::script_bytes);
  scripted_bytes = bytes;
  next_scripted_byte = 0;
  attach_keyboard();
}

}  // namespace lira
