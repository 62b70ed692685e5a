// The page's size and what the page and the module say to each other besides
// WASI, in one place: the module reads these names, and the page reads them
// from site/page_protocol.js, which tools/page_protocol_js.cpp makes from this
// header (web.page_protocol_follows_the_module holds the two together).
#pragma once

namespace lira::web {

// The page's terminal: its columns and rows.
inline constexpr int COLUMNS = 80;
inline constexpr int ROWS = 25;

// Set in read_input's result when the bytes copied end their chunk.
inline constexpr int ENDS_CHUNK = 0x10000;
// Set with ENDS_CHUNK when the chunk is one byte naming a key that the
// page's terminal has no bytes for: one of the PAGE_KEY values.
inline constexpr int PAGE_KEY = 0x20000;
inline constexpr unsigned char PAGE_KEY_CTRL_PAUSE = 1;
inline constexpr unsigned char PAGE_KEY_KEYPAD_5 = 2;

}  // namespace lira::web
