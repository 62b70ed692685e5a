// The print statement's steps and the screen's take-over and hand-back.
// Standard output is either the console (the in-memory screen, rendered on
// the controlling terminal) or redirected (raw code page 857 bytes).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// How many bytes redirected output moves at once from a piece that allows it.
inline constexpr std::size_t PIECE_BLOCK = 16;

// One item of a print statement: a string constant's bytes, or a number's
// text and blank (number_item). `plain` says that none of its bytes is one
// that redirected output sends otherwise (9 to 13), so they go out as they are.
// `block_readable` says that PIECE_BLOCK bytes may be read from `bytes`
// however short the piece is (it lies in a larger buffer), so a short piece
// is moved as one block.
struct print_piece {
  const unsigned char* bytes = nullptr;
  std::size_t length = 0;
  bool plain = false;
  bool block_readable = false;
};
// Whether redirected output sends every byte of the text as it is.
constexpr bool is_plain_text(std::string_view text) {
  for (const char c : text) {
    if (c >= 9 && c <= 13) return false;
  }
  return true;
}
// A constant text item, known when compiled: its bytes padded with zeros to
// whole blocks (at least one), and its plainness.
template <const std::string_view& TEXT>
struct constant_item {
  static constexpr std::size_t LENGTH = TEXT.size();
  static constexpr bool PLAIN = is_plain_text(TEXT);
  static constexpr auto BYTES = [] {
    std::array<unsigned char,
               std::max<std::size_t>(1, (LENGTH + PIECE_BLOCK - 1) / PIECE_BLOCK) * PIECE_BLOCK>
        bytes{};
    for (std::size_t i = 0; i < LENGTH; ++i) bytes[i] = static_cast<unsigned char>(TEXT[i]);
    return bytes;
  }();
  operator print_piece() const { return {BYTES.data(), LENGTH, PLAIN, true}; }
};
template <const std::string_view& TEXT>
constexpr constant_item<TEXT> text_item() {
  return {};
}

// A number item over its text: the blank goes into the buffer's room for it.
// A number text is made of digits, signs, the point, exponent letters and
// the words of the special values, so it is plain; its buffer holds a whole
// block.
inline print_piece number_item(number_text_buffer& text) {
  static_assert(sizeof text.bytes >= PIECE_BLOCK);
  text.bytes[text.length] = ' ';
  return {text.bytes, text.length + std::size_t{1}, true, true};
}

// A whole print statement ended by its line end: each item by the fit rule,
// then new_line, as print_item of each and new_line would do. Redirected,
// items that fit the rest of the line together go out at once.
void print_line(std::span<const print_piece> items);

// Redirected output's room for a print statement of `length` bytes, every
// one of them plain, that print_line would send at once: where its bytes go,
// with room for whole blocks past them; nullptr when it would not (the
// console, a statement that does not fit the rest of the line together, too
// little room in the buffer).
unsigned char* whole_line_room(std::size_t length);
// The statement's bytes are in that room up to `end`: its line end follows.
void end_whole_line(unsigned char* end);

namespace line_items {

// How print_line_of moves each kind of item into the room: a constant by its
// whole blocks, a plain piece readable in blocks and at most two long by its
// first block and its last (the same one when it is no longer than a
// block). Each block is read whole before it is stored; what a block stores
// past the item is written over by what follows.
template <const std::string_view& TEXT>
constexpr bool movable(constant_item<TEXT>) {
  return constant_item<TEXT>::PLAIN;
}
inline bool movable(const print_piece& piece) {
  return piece.plain && piece.block_readable && piece.length <= 2 * PIECE_BLOCK;
}
template <const std::string_view& TEXT>
constexpr std::size_t length_of(constant_item<TEXT>) {
  return constant_item<TEXT>::LENGTH;
}
inline std::size_t length_of(const print_piece& piece) {
  return piece.length;
}
template <const std::string_view& TEXT>
unsigned char* move(constant_item<TEXT>, unsigned char* out) {
  constexpr auto& BYTES = constant_item<TEXT>::BYTES;
  for (std::size_t at = 0; at < BYTES.size(); at += PIECE_BLOCK) {
    unsigned char block[PIECE_BLOCK];
    std::memcpy(block, BYTES.data() + at, PIECE_BLOCK);
    std::memcpy(out + at, block, PIECE_BLOCK);
  }
  return out + constant_item<TEXT>::LENGTH;
}
inline unsigned char* move(const print_piece& piece, unsigned char* out) {
  const std::size_t last = piece.length > PIECE_BLOCK ? piece.length - PIECE_BLOCK : 0;
  unsigned char head[PIECE_BLOCK];
  unsigned char tail[PIECE_BLOCK];
  std::memcpy(head, piece.bytes, PIECE_BLOCK);
  std::memcpy(tail, piece.bytes + last, PIECE_BLOCK);
  std::memcpy(out, head, PIECE_BLOCK);
  std::memcpy(out + last, tail, PIECE_BLOCK);
  return out + piece.length;
}

}  // namespace line_items

// print_line of the items (constant items and pieces), each moved into
// redirected output's room at once where the statement qualifies, with the
// kinds and lengths known when compiled.
template <typename... Items>
void print_line_of(const Items&... items) {
  if ((line_items::movable(items) && ...)) {
    if (unsigned char* out = whole_line_room((line_items::length_of(items) + ...))) {
      ((out = line_items::move(items, out)), ...);
      end_whole_line(out);
      return;
    }
  }
  const print_piece pieces[] = {print_piece(items)...};
  print_line(pieces);
}

void put_char(std::uint8_t byte);
// put_char of each byte in turn; a redirected output takes runs at once.
void put_chars(const unsigned char* bytes, std::size_t length);
// put_chars of each piece in turn; a redirected output takes them at once.
void put_pieces(std::span<const print_piece> pieces);
// put_pieces of the pieces, then new_line.
void put_pieces_line(std::span<const print_piece> pieces);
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
