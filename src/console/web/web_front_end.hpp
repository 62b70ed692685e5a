// The front end of a run in the browser: the page's terminal (xterm.js, 80 x
// 25) takes what the renderer writes to standard output and gives back the
// bytes of the keys typed, which the key decoder reads as the terminal's.
// Input and output are always the console. The run ends through WASI's
// proc_exit, which the page turns into its end line.
#pragma once

#include <cstddef>

namespace lira {

// Attaches the page's terminal as key source and output sink, and the page
// as host.
void attach_web_front_end();

// Text from the page (UTF-8) as code page 857, the way typed text is read:
// each character becomes its byte, a character the code page lacks is left
// out. Writes at most `capacity` bytes to `out` and returns how many.
std::size_t typed_text_to_cp857(const unsigned char* text, std::size_t length, unsigned char* out,
                                std::size_t capacity);

// The glyphs of code page 857 bytes, written to the page's terminal.
void draw_cp857(const unsigned char* bytes, std::size_t length);

}  // namespace lira
