// Console key records as the key model's events. A record carries the
// Windows virtual key, the PC scan code, the typed character (UTF-16) and the
// modifiers; the PC gives each special key a scan code per modifier, which
// the special keys' table (extended_keys.hpp) holds with the key's virtual
// key, the same rows the terminal's key decoder reads.
//
// Read from a record (all of them key-down, except the Alt+keypad character,
// which Windows gives with the Alt key's release):
//   a typed character            its code page 857 byte (dropped when the
//                                code page lacks it); Ctrl-C is byte 3
//   Alt with a letter, a digit, - = Backspace Enter Tab or punctuation
//                                the PC's Alt scan code (AltGr, which is
//                                Ctrl+Alt, types its character)
//   the cursor and editing keys, keypad 5, F1..F12, Shift+Tab
//                                their scan code alone, with Shift, Ctrl, Alt
//   Esc                          byte 27 (wine gives it no character)
//   Ctrl+Pause (VK_CANCEL)       Ctrl-Break
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "console/key_event.hpp"

namespace lira {

// The key of one record; false when it makes none (a key's release, a
// modifier alone, a key the PC keyboard lacks).
bool key_from_record(const KEY_EVENT_RECORD& record, key_event& key);

// The records the control handler writes back for Ctrl-C and Ctrl-Break.
KEY_EVENT_RECORD ctrl_c_record();
KEY_EVENT_RECORD ctrl_break_record();

}  // namespace lira
