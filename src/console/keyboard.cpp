#include "console/keyboard.hpp"

#include "console/console.hpp"
#include "console/hand_back.hpp"
#include "console/runtime.hpp"
#include "lifecycle/errors.hpp"

namespace lira {
namespace {

// Console input's keys; only asked for when input is the console.
console_keys& keys() {
  return *core().attached.keys;
}
// Redirected input's bytes; only asked for when input is redirected.
input_bytes& bytes() {
  return *core().attached.bytes;
}
keyboard_state& state() {
  return core().keyboard;
}

// The next key from the source, shown the screen first when it must wait.
key_event wait_for_key() {
  key_event key;
  // A key already waiting is returned without the cost of presenting the screen.
  if (keys().next_key(key, false)) return key;
  present();
  // A waiting call that comes back without a key is repeated, so the event returned is one that
  // next_key reported.
  while (!keys().next_key(key, true)) {
  }
  return key;
}

}  // namespace

void keyboard_start() {
  core().attached.input->start();
}

void keyboard_start_anew() {
  state() = keyboard_state{};
  keyboard_start();
}

void keyboard_end() {
  run_hand_back(undo_slot::keyboard, undo_slot::input_stream);
}

bool input_is_console() {
  return core().attached.keys != nullptr;
}

bool peek_key() {
  keyboard_state& keyboard = state();
  if (keyboard.has_lookahead) return true;
  if (!input_is_console()) return false;
  keyboard.has_lookahead = keys().next_key(keyboard.lookahead, false);
  return keyboard.has_lookahead;
}

key_event take_key() {
  keyboard_state& keyboard = state();
  if (keyboard.has_lookahead) {
    keyboard.has_lookahead = false;
    return keyboard.lookahead;
  }
  if (!input_is_console()) {
    const int byte = read_input_byte();
    // The test must precede the cast, which would turn -1 into the ordinary byte FFh.
    if (byte < 0) exit_program(0);
    return {static_cast<std::uint8_t>(byte), KEY_CODE_ORDINARY};
  }
  return wait_for_key();
}

void discard_keys() {
  state().has_lookahead = false;
  if (input_is_console()) keys().discard_keys();
}

// A parked key counts as the key waited for. Otherwise wait_for_key uses the key source directly,
// so input must be the console.
void wait_any_key() {
  if (state().has_lookahead) {
    state().has_lookahead = false;
    return;
  }
  wait_for_key();
}

int read_input_byte() {
  const int ahead = bytes().take_buffered_byte();
  if (ahead >= 0) return ahead;
  // A read that may wait shows what was written so far first.
  present();
  return bytes().next_byte();
}

std::span<const unsigned char> buffered_input_bytes() {
  return bytes().buffered_bytes();
}

void consume_input_bytes(std::size_t count) {
  bytes().consume_bytes(count);
}

namespace {

// The key poll's bytes (0, 1 or 2 of them) into `bytes`; their count.
std::size_t poll_key_bytes(unsigned char (&bytes)[2]) {
  if (!input_is_console()) {
    const int byte = read_input_byte();
    if (byte < 0) exit_program(0);
    bytes[0] = static_cast<unsigned char>(byte);
    return 1;
  }
  if (!peek_key()) {
    present();
    keys().wait_for_input();
    if (!peek_key()) return 0;
  }
  const key_event key = take_key();
  if (key.code == KEY_CODE_ORDINARY) {
    bytes[0] = key.character;
    return 1;
  }
  bytes[0] = 0;
  bytes[1] = key.character;
  return 2;
}

}  // namespace

string_value poll_key() {
  unsigned char bytes[2];
  const std::size_t length = poll_key_bytes(bytes);
  return string_value::temporary(bytes, length);
}

void poll_key_into(string_variable& destination) {
  unsigned char bytes[2];
  const std::size_t length = poll_key_bytes(bytes);
  assign_string_bytes(destination, bytes, length);
}

}  // namespace lira
