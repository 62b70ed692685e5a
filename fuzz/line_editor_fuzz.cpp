// The line editor over arbitrary key sequences on screens of 16 to 80
// columns: the cursor stays within the line, the line within 255 bytes, and
// the screen shows exactly the buffer from the line's anchor, with blanks
// wherever an earlier, longer state of the line was drawn.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "console/console.hpp"
#include "console/key_event.hpp"
#include "console/keyboard.hpp"
#include "console/line_editor.hpp"
#include "console/memory/memory_front_end.hpp"

namespace {

constexpr int HEIGHT = 25;

// Input: width, anchor column, then pairs (kind, value). Break keys end the
// process and are left out.
std::vector<lira::key_event> key_events(const std::uint8_t* data, std::size_t size) {
  std::vector<lira::key_event> events;
  for (std::size_t i = 2; i + 1 < size; i += 2) {
    lira::key_event event =
        (data[i] & 1) != 0 ? lira::special_key(data[i + 1]) : lira::key_event{data[i + 1], 0};
    if (event.code == lira::KEY_CODE_BREAK || (event.code == 0 && event.character == 0x03)) {
      continue;
    }
    events.push_back(event);
  }
  return events;
}

lira::screen_position cell_after(lira::screen_position anchor, std::size_t k, int width) {
  int offset = anchor.column - 1 + static_cast<int>(k);
  return {anchor.row + offset / width, offset % width + 1};
}

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int width = 16 + data[0] % 65;
  const int start_column = 1 + data[1] % (width + 1);  // W + 1: the deferred wrap
  std::vector<lira::key_event> events = key_events(data, size);

  lira::keyboard_start_scripted(events);
  // Each Enter ends a line; the next line starts on a fresh screen.
  for (;;) {
    lira::console_start_in_memory({width, HEIGHT, true});
    for (int column = 1; column < start_column; ++column) lira::put_char('>');
    lira::screen_position anchor = lira::console_screen().cursor();
    if (anchor.column > width) anchor = {anchor.row + 1, 1};

    // ended: false when the script ran out.
    const bool ended = lira::run_until_keys_run_out([] { lira::edit_line(); });
    const lira::line_editor_state& state = lira::line_editor();
    const lira::screen_model& screen = lira::console_screen();
    check(state.length <= lira::LINE_MAX_LENGTH);
    check(state.cursor <= state.length);
    check(state.buffer[state.length] == 0);
    for (std::size_t k = 0; k <= lira::LINE_MAX_LENGTH; ++k) {
      lira::screen_position at = cell_after(anchor, k, width);
      unsigned char expected = k < state.length ? state.buffer[k] : ' ';
      check(screen.at(at.row, at.column).byte == expected);
    }
    check(screen.cursor() == cell_after(anchor, ended ? state.length : state.cursor, width));
    if (!ended) return 0;
  }
}
