/*
 * Composes, in a caller's buffer, the sequences that set every mode for the run and those that
 * later undo only the differences; both return a length and write no terminating NUL.
 */
#include "console/terminal/sequences/terminal_modes.hpp"

#include "console/terminal/sequences/decimal.hpp"

namespace lira {
namespace {

std::size_t append_text(char* out, std::size_t at, const char* text) {
  while (*text != '\0') out[at++] = *text++;
  return at;
}

// SM or RM: CSI [?] number h / l.
std::size_t append_mode(char* out, std::size_t at, const terminal_mode& mode, bool set) {
  at = append_text(out, at, mode.dec_private ? "\x1b[?" : "\x1b[");
  at += write_decimal(static_cast<unsigned>(mode.number), out + at);
  out[at++] = set ? 'h' : 'l';
  return at;
}

}  // namespace

std::size_t compose_run_modes(char* out) {
  // Nothing here checks bounds: `out` must hold RUN_MODES_CAPACITY bytes.
  std::size_t at = append_text(out, 0, "\x1b(B\x0f");
  for (const terminal_mode& mode : TERMINAL_MODES)
    at = append_mode(out, at, mode, mode.set_for_run);
  return append_text(out, at, "\x1b[r");
}

std::size_t compose_modes_back(int found, bool cursor_placed_after, char* out) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < TERMINAL_MODE_COUNT; ++i) {
    const bool set = (found & mode_bit(i)) != 0;
    // With `found` 0 only row 2 (auto-wrap) differs, giving ESC [ ? 7 l; with RUN_MODES nothing is
    // written and 0 is returned.
    if (set == TERMINAL_MODES[i].set_for_run) continue;
    if (i == ORIGIN_MODE && !cursor_placed_after) continue;
    at = append_mode(out, at, TERMINAL_MODES[i], set);
  }
  return at;
}

}  // namespace lira
