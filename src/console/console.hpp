// The print statement's steps and the screen's take-over and hand-back.
// Standard output is either the console (the in-memory screen, rendered on
// the controlling terminal) or redirected (raw code page 857 bytes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "console/screen.hpp"
#include "console/strings.hpp"
#include "numbers/number_text.hpp"

namespace lira {

// Takes the screen over as found (size, cursor) and decides whether standard
// output is the console; registers the console link with the lifecycle.
void console_start();
// Switches a key row that is on off, shows the cursor again with the
// terminal's default shape at the print position, writes out collected output.
void console_end();

bool output_is_console();

void clear_screen();
void print_string(string_value text);
void print_string_line(string_value text);
// One print item by the fit rule (the string items use it).
void print_item(const unsigned char* bytes, std::size_t length);
// The number items: number text plus one blank, as one item.
void print_single(float value);
void print_double(double value);
// Their common step: a number text already made, plus one blank.
void print_number_text(const number_text_buffer& text);

void put_char(std::uint8_t byte);
// put_char of each byte in turn; a redirected output takes runs at once.
void put_chars(const unsigned char* bytes, std::size_t length);
void put_char_screen(std::uint8_t byte);
void new_line();
void toggle_key_row();

// What the line editor needs beyond put_char_screen.
enum class cursor_shape { hidden, underline, block };
// Shows the text cursor with that shape at the print position (or hides it);
// every output step hides it again.
void set_cursor_shape(cursor_shape shape);
screen_position cursor_position();
void set_cursor_position(screen_position position);
int screen_width();
int screen_height();
// Sounds the terminal's beep (byte 7 on the terminal).
void beep();

// Writes out what the current step changed: on the terminal one write of
// escape sequences; redirected, the collected bytes. Every wait for input
// calls it first.
void present();

// Draws the whole screen anew on the terminal (after SIGCONT or a resize).
void console_redraw();

// Test seams: an in-memory console of the given size, never touching a
// terminal. With output_is_console false, put_char's bytes are collected and
// taken with take_redirected_output instead of being written to fd 1.
struct in_memory_console {
  int width = 80;
  int height = 25;
  bool output_is_console = true;
};
void console_start_in_memory(const in_memory_console& setup);
const screen_model& console_screen();
std::string take_redirected_output();

}  // namespace lira
