// The keyboard layer: raw mode on the controlling terminal, key events with
// the one-key look-ahead, and redirected standard input taken byte by byte.
#pragma once

#include <span>
#include <string>

#include "console/key_event.hpp"
#include "console/strings.hpp"

namespace lira {

// Ignores SIGINT for the run, decides whether standard input is the console,
// and puts the terminal into raw mode when it is used.
void keyboard_start();
// Puts the terminal settings back exactly as keyboard_start found them.
void keyboard_end();

// Whether standard input is the console (the controlling terminal itself).
bool input_is_console();

// Whether a key event is available; never waits (console input only).
bool peek_key();
// The next key event; waits for one (console input only).
key_event take_key();
// Drops the look-ahead and every key waiting on the terminal.
void discard_keys();

// Redirected standard input: the next byte, waiting as a blocking read does,
// or -1 at the real end of input.
int read_input_byte();

// The menus' key poll: the empty string (no key), one byte, or two bytes
// (0 then the scan code, or 0 0 for Ctrl-Break). At the end of redirected
// input the program ends with status 0. May wait up to 10 ms for a key.
string_value poll_key();

// Redirected standard input already read ahead (a regular file's block, or
// the test seam's bytes): what read_input_byte would give next, without
// reading or waiting; empty when nothing is buffered. consume_input_bytes
// takes the first `count` of them as read.
std::span<const unsigned char> buffered_input_bytes();
void consume_input_bytes(std::size_t count);

// Test seams, no terminal involved. Console input from a script of key
// events: peek_key is true while events remain; take_key past the end throws
// std::runtime_error. Redirected input from a byte string: read_input_byte
// gives its bytes, then -1.
void keyboard_start_scripted(std::span<const key_event> keys);
void keyboard_start_redirected_bytes(const std::string& bytes);

}  // namespace lira
