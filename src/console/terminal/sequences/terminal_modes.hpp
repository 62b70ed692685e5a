// The terminal's modes that decide where and how the renderer's cells land.
// Whatever state a previous program left them in (cat of a binary file, a
// crashed full-screen program), each is held in one state for the run, and
// at the end it goes back to what the terminal said it was (DECRQM, asked
// at the start), or stays in that state, its default, when the terminal did
// not say. Every sequence here is written by the renderer or its signal-safe
// hand-backs, without allocating:
//   ESC ( B             G0 is ASCII (SCS), in place of DEC line drawing
//                       (ESC ( 0), which shows letters as box pieces;
//   SI (0Fh)            and GL is G0 (LS0), in place of a shifted G1.
//   ESC [ r             DECSTBM reset: the scroll region is the whole screen.
//   ESC [ 4 l / h       IRM, insert mode: reset, a cell overwrites the one
//                       there instead of pushing the row's rest right.
//   ESC [ ? 6 l / h     DECOM, origin mode: reset, CUP counts from the
//                       screen's top left, not the scroll region's.
//   ESC [ ? 7 h / l     DECAWM, auto-wrap: set, so that writing column W
//                       leaves the pending wrap the renderer relies on for
//                       column W+1 (a report's raw bytes then wrap as the
//                       model's deferred wrap does).
//   ESC [ ? 69 l / h    DECLRMM, left and right margins: reset, rows are
//                       whole (setting or resetting it clears the margins).
// Charset, shift and scroll region are left at the defaults at the end:
// no DECRQM tells them. DECSTBM and DECOM move the cursor home; so the run's
// modes are written before any drawing, and origin mode goes back set only
// where the cursor is placed after it (with the whole screen as the region,
// CUP counts from the top in either state).
#pragma once

#include <cstddef>

namespace lira {

struct terminal_mode {
  int number;
  bool dec_private;  // CSI ? number
  bool set_for_run;  // the run's state, which is also the mode's default
};

inline constexpr terminal_mode TERMINAL_MODES[] = {
    {4, false, false},  // IRM
    {6, true, false},   // DECOM
    {7, true, true},    // DECAWM
    {69, true, false},  // DECLRMM
};
inline constexpr std::size_t TERMINAL_MODE_COUNT = sizeof TERMINAL_MODES / sizeof TERMINAL_MODES[0];
inline constexpr std::size_t ORIGIN_MODE = 1;  // DECOM's row, which moves the cursor

// A set of the modes' states: bit i is TERMINAL_MODES[i], 1 for set.
inline constexpr int mode_bit(std::size_t index) {
  return 1 << index;
}
inline constexpr int RUN_MODES = [] {
  int set = 0;
  for (std::size_t i = 0; i < TERMINAL_MODE_COUNT; ++i)
    if (TERMINAL_MODES[i].set_for_run) set |= mode_bit(i);
  return set;
}();

// The longest output of each function below.
inline constexpr std::size_t RUN_MODES_CAPACITY = 64;
inline constexpr std::size_t MODES_BACK_CAPACITY = 32;

// The run's state of every mode, with the charset, the shift and the scroll
// region: written at `out`, their length returned.
std::size_t compose_run_modes(char* out);
// The modes found in another state than the run's, put back (`found`: a set
// as RUN_MODES is); origin mode only when `cursor_placed_after`.
std::size_t compose_modes_back(int found, bool cursor_placed_after, char* out);

}  // namespace lira
