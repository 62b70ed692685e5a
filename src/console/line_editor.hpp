// The line editor: one line of up to 255 bytes, typed on the keyboard or read
// from redirected standard input, shown on the screen from the cell where the
// cursor stood when editing began.
#pragma once

#include <array>
#include <cstddef>

namespace lira {

inline constexpr std::size_t LINE_MAX_LENGTH = 255;
// Typed-ahead characters are entered together, at most this many at a time.
inline constexpr std::size_t BATCH_MAX_LENGTH = 16;

struct line_editor_state {
  // The text, always followed by a zero byte (the number parser's line end).
  std::array<unsigned char, LINE_MAX_LENGTH + 1> buffer{};
  std::size_t length = 0;
  std::size_t cursor = 0;  // 0 .. length
  bool insert_mode = false;
  std::array<unsigned char, BATCH_MAX_LENGTH> batch{};
  std::size_t batch_length = 0;
  // What editing this line cost: redraws of the line, and beeps for keys that
  // were refused (counted also when nothing can be sounded).
  int redraws = 0;
  int beeps = 0;
};

// Reads one line and leaves it in line_editor().buffer. Ctrl-C and
// Ctrl-Break end the program with the break report; redirected standard
// input that ends before a carriage return raises error 62.
void edit_line();

// Both standard streams redirected, and the input's read-ahead holds a
// whole line of characters ended by a carriage return: takes it as
// edit_line would, with the same state afterwards, but without writing the
// line; gives true. Otherwise gives false, having taken nothing, and
// edit_line reads the line. (No read can wait in between, so the caller may
// write the prompt, the line and its end afterwards, together.)
bool take_read_ahead_line();

// The state of the line being edited, or of the last line read.
const line_editor_state& line_editor();

}  // namespace lira
