// The print statement's steps and the screen's take-over and hand-back.
// Standard output is either the console (the in-memory screen, rendered on
// the controlling terminal) or redirected (raw code page 857 bytes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "console/front_end.hpp"
#include "console/screen.hpp"
#include "console/strings.hpp"
#include "numbers/number_text.hpp"

namespace lira {

// Takes the screen over as the output sink finds it (size, cursor).
void console_start();
// The same with the console's whole state made anew, as before the run (the
// memory front end starts every test so).
void console_start_anew();
// The screen model as it stands.
const screen_model& console_screen();
// Switches a key row that is on off, writes out collected output, draws the
// last frame and runs the hand-back's display slot: the cursor shown again
// with the terminal's default shape at the print position.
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
void print_number_text(number_text_buffer text);

// One item of a print statement: a string constant's bytes, or a number's
// text and blank (number_item). `plain` says that none of its bytes is one
// that redirected output sends otherwise (9 to 13), so they go out as they are.
struct print_piece {
  const unsigned char* bytes = nullptr;
  std::size_t length = 0;
  bool plain = false;
};
// Whether redirected output sends every byte of the text as it is.
constexpr bool is_plain_text(std::string_view text) {
  for (const char c : text) {
    if (c >= 9 && c <= 13) return false;
  }
  return true;
}
// A constant text item, its plainness found at compile time.
template <const std::string_view& TEXT>
print_piece text_item() {
  static constexpr bool PLAIN = is_plain_text(TEXT);
  return {reinterpret_cast<const unsigned char*>(TEXT.data()), TEXT.size(), PLAIN};
}
// A number item over its text: the blank goes into the buffer's room for it.
// A number text is made of digits, signs, the point, exponent letters and
// the words of the special values, so it is plain.
print_piece number_item(number_text_buffer& text);
// A whole print statement ended by its line end: each item by the fit rule,
// then new_line, as print_item of each and new_line would do. Redirected,
// items that fit the rest of the line together go out at once.
void print_line(std::span<const print_piece> items);

void put_char(std::uint8_t byte);
// put_char of each byte in turn; a redirected output takes runs at once.
void put_chars(const unsigned char* bytes, std::size_t length);
// put_chars of each piece in turn; a redirected output takes them at once.
void put_pieces(std::span<const print_piece> pieces);
void put_char_screen(std::uint8_t byte);
void new_line();
void toggle_key_row();

// The line editor's text cursor: shown with that shape at the print
// position (or hidden); every output step hides it again.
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

// The host the front ends were attached with, which ends the run.
host& console_host();

// Draws the whole display anew from the screen model, as after a continue
// or a resize.
void redraw_console();

// For the signal handlers (async-signal-safe, safe to run more than once):
// the redirected bytes collected and not yet written, taken for the caller to
// write out before the hand-back's display slot.
std::span<const unsigned char> take_collected_signal_safe();

// Writes the collected redirected bytes out to the output sink.
void write_out_collected();
// A report's raw bytes to standard output. Once the console is started, what
// was collected and the screen are written out before the first of them,
// with the real cursor at the print position, and from then on the
// display's cursor follows them.
void write_raw_output(const unsigned char* bytes, std::size_t length);
// A report wrote 0Dh 0Ah: once the console is started, the print position
// moves as a report line end moves it.
void raw_line_end_written();

}  // namespace lira
