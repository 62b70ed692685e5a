// The terminal's answers to the start's queries, read out of the bytes that
// came from it (typed keys may stand around them), on time or late:
//   CSI row ; column R        CPR, the cursor position report (to ESC [ 6 n).
//                             It looks like a modified F3 (ESC [ 1 ; 2 R is
//                             Shift+F3 in xterm): it is an answer only while
//                             the position is awaited.
//   DCS Ps $ r Pt ST          DECRPSS, the answer to DECRQSS. To the request
//                             ESC P $ q SP q ESC \ (the cursor style) Pt is
//                             the style as DECSCUSR takes it, e.g. "2 q" for a
//                             steady block; a terminal without it answers with
//                             an empty Pt. Ps is 1 for valid in the VT420 and
//                             xterm since patch 354, 0 in older xterms: the
//                             form of Pt alone decides. No key starts so (DCS
//                             alone is Alt+Shift+P): it is an answer whenever
//                             it comes.
//   ESC [ ? Pd ; Ps $ y       DECRPM, the answer to DECRQM ESC [ ? Pd $ p for
//   ESC [ Pd ; Ps $ y         a DEC private mode, and for an ANSI mode (no ?),
//                             asked for each of TERMINAL_MODES: Ps 1 set,
//                             2 reset, 3 permanently set, 4 permanently
//                             reset, 0 not known (then its default is kept).
//                             xterm and VTE answer; a terminal without it
//                             (tmux) ignores the request. Not asked of the
//                             Linux console, which has no answer either.
// CSI is ESC [, DCS ESC P, ST ESC \ in the 7-bit form that every terminal
// sends unless told otherwise; the 8-bit C1 controls 9Bh, 90h and 9Ch are
// taken too, as the bytes themselves or UTF-8 encoded (C2 9B, C2 90, C2 9C),
// as a terminal in UTF-8 sends them. An answer that is a CSI with an
// intermediate (DECRPM, ESC [ ? Pd ; Ps $ y) the key decoder drops whole
// as no key.
#pragma once

#include <cstddef>
#include <span>

namespace lira {

// DECRQSS for the cursor style.
inline constexpr char CURSOR_STYLE_REQUEST[] = "\x1bP$q q\x1b\\";

// The queries sent whose answers have not come yet.
struct awaited_answers {
  bool position = false;
  bool style = false;
};

enum class answer_kind {
  none,      // an answer's bytes too broken to tell: taken out all the same
  position,  // row, column
  style,     // style: the DECSCUSR parameter 0..6; -1 when none was given
};

struct terminal_answer {
  answer_kind kind = answer_kind::none;
  int row = 0;
  int column = 0;
  int style = -1;
  friend constexpr bool operator==(const terminal_answer&, const terminal_answer&) = default;
};

enum class answer_status {
  no,          // the bytes do not begin with an answer
  incomplete,  // they begin one whose rest has not come yet
  answer,      // the first `length` bytes are `answer`
};

struct answer_match {
  answer_status status = answer_status::no;
  std::size_t length = 0;
  terminal_answer answer;
};

// What is still awaited once `answer` came. A terminal answers in order: a
// position that came without the style before it says that no style is
// coming.
awaited_answers after_answer(awaited_answers awaited, const terminal_answer& answer);

// The answer at the start of `bytes`. With `no_more_bytes` (the rest did not
// come in time) it is never incomplete: a DECRPSS cut after its "$ r" is
// taken out as a broken answer, a shorter start is not an answer.
answer_match match_answer(std::span<const unsigned char> bytes, awaited_answers awaited,
                          bool no_more_bytes);

struct found_answer {
  bool found = false;
  std::size_t start = 0;   // where the answer begins in the bytes
  std::size_t length = 0;  // its bytes, to be taken out
  terminal_answer answer;
};

// The first complete answer of that kind anywhere in the bytes.
found_answer find_answer(std::span<const unsigned char> bytes, answer_kind kind);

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
