// Terminal bytes to key events: one pure function over one table of
// sequences, the special keys' terminal column (key_sequences.hpp). Nothing
// outside the keyboard layer sees an escape sequence.
//
// Understood (ESC = 1Bh; "m" is an xterm modifier parameter 1 + shift 1 +
// alt 2 + ctrl 4 + meta 8, allowed wherever a key below takes ";m"):
//   ESC [ A/B/C/D, ESC O A/B/C/D   Up Down Right Left, normal and application
//                                  cursor mode (xterm, VT220, tmux, screen,
//                                  Linux console); ESC [ 1;m A etc. modified
//   ESC O 1;m A, ESC O m A         modified arrows of older xterms
//   ESC [ a/b/c/d, ESC O a/b/c/d   rxvt: Shift / Ctrl with the arrows
//   ESC [ H/F, ESC O H/F           Home End (xterm); ESC [ 1;m H modified
//   ESC [ n ~                      1 Home (VT220 Find, Linux, tmux), 2 Ins,
//                                  3 Del, 4 End (VT220 Select, Linux, tmux),
//                                  5 PgUp, 6 PgDn, 7 Home and 8 End (rxvt),
//                                  11..15 F1..F5 (rxvt, old xterm), 17..21
//                                  F6..F10, 23 F11, 24 F12, 25..34 Shift+F3..
//                                  F10 (Linux console, VT220 F13..F20);
//                                  ESC [ n;m ~ modified (xterm)
//   ESC [ n ^ / $ / @              rxvt: Ctrl / Shift / Ctrl+Shift with ESC [ n ~
//   ESC O P/Q/R/S, ESC [ 1;m P..S  F1..F4 (VT100 style, xterm, tmux, screen)
//   ESC [ [ A..E                   F1..F5 (Linux console)
//   ESC [ E, ESC O E, ESC [ G      keypad 5 without Num Lock (scan code 76)
//   ESC [ Z                        Shift+Tab
//   ESC O p..y, ESC O j k l m n o X M
//                                  keypad in application mode: the digits,
//                                  * + , - . / = and Enter, as their characters
//   ESC [ c;m u, ESC [ 27;m;c ~    a character c with modifiers (kitty, xterm
//                                  modifyOtherKeys); ESC [ 57362;m u with Ctrl
//                                  is Ctrl+Pause: Ctrl-Break, the only way a
//                                  terminal can report that key
//   ESC x                          Alt with the key x: letters, digits, - = [ ]
//                                  ; ' ` \ , . /, Backspace, Enter, Tab
//   ESC alone                      Esc, once no further byte came in time
//   ESC [ M b x y                  an X10 mouse report: no key (like the SGR
//                                  reports ESC [ < ... M/m)
//   ESC P 1 $ r 2 SP q ESC \       the terminal's answers to the start's
//   ESC [ row ; column R           queries, on time or late, 7-bit or 8-bit
//                                  (terminal_answers.hpp): no key; the
//                                  position only while it is awaited
// The terminal's erase character and 08h are Backspace; other bytes below
// 80h are themselves; UTF-8 characters, or with an 8-bit input charset the
// single bytes from 80h up, become their code page 857 byte. What is not
// understood (an unknown sequence, a broken one, invalid UTF-8, a character
// the code page lacks) is consumed whole and gives no key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "console/key_event.hpp"
#include "console/terminal/sequences/charsets.hpp"
#include "console/terminal/sequences/key_sequences.hpp"
#include "console/terminal/sequences/terminal_answers.hpp"

namespace lira {

// What terminals send for two keys that a terminal emulator may have no
// bytes for, so that a front end around one can make them up: Ctrl+Pause as
// kitty reports it (Ctrl-Break), and the keypad's 5 without Num Lock.
inline constexpr std::string_view CTRL_PAUSE_SEQUENCE = "\x1b[57362;5u";
inline constexpr std::string_view KEYPAD_5_SEQUENCE =
    key_sequences_of(special_key_id::keypad_5).sequences[0].bytes;

// How long a lone Esc waits for the rest of a sequence.
inline constexpr int ESCAPE_TIMEOUT_MS = 40;

enum class decode_status {
  key,         // `event` from the first `length` bytes
  dropped,     // the first `length` bytes make no key
  incomplete,  // the bytes begin a sequence whose rest has not come yet
  answer,      // the first `length` bytes are the terminal's `answer`
};

struct decoded_key {
  decode_status status = decode_status::incomplete;
  std::size_t length = 0;
  key_event event;
  terminal_answer answer = {};
  friend constexpr bool operator==(const decoded_key&, const decoded_key&) = default;
};

// Decodes the first key of `bytes`. `erase` is the terminal's erase character.
// With `no_more_bytes` (the rest did not come in time) the answer is never
// incomplete: a lone ESC is Esc and a truncated sequence is dropped whole.
// `awaited`: the queries whose answers may still come.
decoded_key decode_key(std::span<const unsigned char> bytes, std::uint8_t erase, bool no_more_bytes,
                       const input_charset& charset = {}, awaited_answers awaited = {});

// Whether a sequence whose ESC came alone, at the end of one read, goes on
// with `next` from a later read. A terminal sends an Alt combination in one
// write, so a printable key that comes later is a key of its own; only CSI
// and SS3 sequences (slow links split them) and an awaited answer's DCS are
// joined.
bool joins_a_lone_escape(unsigned char next, awaited_answers awaited);

// UTF-8 text (a value handed over from outside, not keys) as code page 857,
// the way typed text is read: each character becomes its byte, and what
// would not be one ordinary key if typed (a character the code page lacks,
// invalid UTF-8, an escape sequence) is left out; the other bytes below 80h
// stay themselves. Writes at most `capacity` bytes to `out` and returns how
// many.
std::size_t typed_text_to_cp857(std::span<const unsigned char> text, unsigned char* out,
                                std::size_t capacity);

}  // namespace lira
