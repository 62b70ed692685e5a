// Key polling over the attached key source: the one-key look-ahead, the
// menus' poll, and redirected standard input taken byte by byte.
#pragma once

#include <span>

#include "console/key_event.hpp"
#include "console/strings.hpp"

namespace lira {

// Takes the keyboard over (raw mode on a terminal).
void keyboard_start();
// The same with the keyboard's state made anew, as before the run.
void keyboard_start_anew();
// Puts the keyboard's settings back exactly as keyboard_start found them,
// and standard input's place: the hand-back's keyboard and input slots.
// Async-signal-safe and safe to run more than once, so that an ending by
// signal runs it too.
void keyboard_end();

// Whether standard input is the console.
bool input_is_console();

// Whether a key event is available; never waits (console input only).
bool peek_key();
// The next key event; waits for one. Redirected, the next byte as an
// ordinary key, and the end of input ends the program with status 0.
key_event take_key();
// Drops the look-ahead and every key waiting.
void discard_keys();
// The end pause's wait: one key, any key, nothing drawn.
void wait_any_key();

// Redirected standard input: the next byte, waiting as a blocking read does,
// or -1 at the real end of input.
int read_input_byte();

// The menus' key poll: the empty string (no key), one byte, or two bytes
// (0 then the scan code, or 0 0 for Ctrl-Break). At the end of redirected
// input the program ends with status 0. On the console a pass with no key
// waits until input comes first: a pass that found none changes nothing
// that anyone can see, so the menus' loop need not spin meanwhile.
string_value poll_key();
// assign_string(destination, poll_key()), the key's bytes going straight
// into the variable (assign_string_bytes): the menus' loop.
void poll_key_into(string_variable& destination);

// Redirected standard input already read ahead: what read_input_byte would
// give next, without reading or waiting; empty when nothing is buffered.
// consume_input_bytes takes the first `count` of them as read.
std::span<const unsigned char> buffered_input_bytes();
void consume_input_bytes(std::size_t count);

}  // namespace lira
