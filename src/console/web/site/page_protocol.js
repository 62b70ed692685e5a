// Made by tools/page_protocol_js.cpp from the module's definition
// (src/console/web/page_protocol.hpp); do not edit.
// The page's terminal: its columns and rows.
export const COLUMNS = 80;
export const ROWS = 25;
// Set in read_input's result when the bytes copied end their chunk.
export const ENDS_CHUNK = 0x10000;
// Set with ENDS_CHUNK when the chunk is one byte naming a page key.
export const PAGE_KEY = 0x20000;
// The page keys: keys the page's terminal has no bytes for.
export const PAGE_KEY_CTRL_PAUSE = 1;
export const PAGE_KEY_KEYPAD_5 = 2;
