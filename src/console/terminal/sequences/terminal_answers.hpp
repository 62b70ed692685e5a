// The terminal's answers to the start's queries, read out of the bytes that
// came from it (typed keys may stand around them):
//   ESC [ row ; column R      CPR, the cursor position report (to ESC [ 6 n).
//   ESC P Ps $ r Pt ESC \     DECRPSS, the answer to DECRQSS. To the request
//                             ESC P $ q SP q ESC \ (the cursor style) Pt is
//                             the style as DECSCUSR takes it, e.g. "2 q" for a
//                             steady block; a terminal without it answers with
//                             an empty Pt. Ps is 1 for valid in the VT420 and
//                             xterm since patch 354, 0 in older xterms: the
//                             form of Pt alone decides.
//   ESC [ ? Pd ; Ps $ y       DECRPM, the answer to DECRQM ESC [ ? Pd $ p for
//   ESC [ Pd ; Ps $ y         a DEC private mode, and for an ANSI mode (no ?),
//                             asked for each of TERMINAL_MODES: Ps 1 set,
//                             2 reset, 3 permanently set, 4 permanently
//                             reset, 0 not known (then its default is kept).
//                             xterm and VTE answer; a terminal without it
//                             (tmux) ignores the request. Not asked of the
//                             Linux console, which has no answer either.
#pragma once

#include <cstddef>
#include <span>

namespace lira {

// DECRQSS for the cursor style.
inline constexpr char CURSOR_STYLE_REQUEST[] = "\x1bP$q q\x1b\\";

struct found_answer {
  bool found = false;
  std::size_t start = 0;   // where the answer begins in the bytes
  std::size_t length = 0;  // its bytes, to be taken out
  int style = -1;          // the DECSCUSR parameter 0..6; -1 when none was given
};

// The first complete DECRPSS answer in the bytes.
found_answer find_cursor_style_answer(std::span<const unsigned char> bytes);

// DECRQM for each of TERMINAL_MODES, one after the other.
inline constexpr std::size_t MODE_REQUESTS_CAPACITY = 48;
std::size_t compose_mode_requests(char (&out)[MODE_REQUESTS_CAPACITY]);

struct found_mode_report {
  bool found = false;
  std::size_t start = 0;   // where the answer begins in the bytes
  std::size_t length = 0;  // its bytes, to be taken out
  std::size_t mode = 0;    // its row of TERMINAL_MODES
  bool known = false;      // whether Ps said set or reset
  bool set = false;
};

// The first complete DECRPM answer for one of TERMINAL_MODES in the bytes.
found_mode_report find_mode_report(std::span<const unsigned char> bytes);

}  // namespace lira
