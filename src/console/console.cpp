#include "console/console.hpp"

#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <csignal>
#include <cstring>
#include <memory>
#include <utility>

#include "console/cp857.hpp"
#include "console/terminal/renderer.hpp"
#include "console/terminal/terminal.hpp"
#include "lifecycle/ending/program_end.hpp"
#include "lifecycle/ending/reports.hpp"

namespace lira {
namespace {

constexpr int DEFAULT_WIDTH = 80;
constexpr int DEFAULT_HEIGHT = 25;
constexpr int FIT_LIMIT = 256;  // items this long never fit
constexpr int TAB_WIDTH = 8;

// Redirected standard output: bytes are collected here and written when the
// buffer fills, before any wait for input, before a report's raw bytes and at
// every ending. The length is read by the signal-safe hand-back.
constexpr std::size_t OUTPUT_CAPACITY = 1 << 16;
constexpr std::size_t OUTPUT_SLACK = 16;  // room for a whole block past the end
unsigned char output_bytes[OUTPUT_CAPACITY + OUTPUT_SLACK];
volatile std::sig_atomic_t output_length = 0;

// What the signal-safe hand-back needs, copied after every drawing so that a
// signal never reads the renderer half-way.
struct signal_view {
  volatile std::sig_atomic_t terminal = -1;  // descriptor, -1: none
  volatile std::sig_atomic_t row = 1;
  volatile std::sig_atomic_t column = 1;  // 1 .. W
  volatile std::sig_atomic_t move_cursor = 1;
  volatile std::sig_atomic_t key_row = 0;  // H when the key row shows, else 0
  volatile std::sig_atomic_t shape_changed = 0;
  volatile std::sig_atomic_t restored = 0;
};
signal_view signal_state;

struct console_state {
  screen_model model{DEFAULT_WIDTH, DEFAULT_HEIGHT};
  bool output_console = false;
  std::unique_ptr<glyph_table> glyphs;
  std::unique_ptr<renderer> painter;  // null: no terminal is drawn
  cursor_shape wanted = cursor_shape::hidden;
  int column_counter = 1;  // the output column counter of redirected output
  bool collect_in_memory = false;
  std::string collected;  // the test seam's redirected output
  bool ended = false;
};
// Never destroyed: an ending may still reach the console while static
// objects are being torn down.
console_state& state = *new console_state();

void write_out_collected() {
  auto length = static_cast<std::size_t>(output_length);
  if (length == 0) return;
  if (state.collect_in_memory) {
    state.collected.append(reinterpret_cast<const char*>(output_bytes), length);
  } else {
    write_raw_signal_safe(output_bytes, length);
  }
  output_length = 0;
}

// The bytes redirected output does not send as they are.
inline bool is_control(std::uint8_t byte) {
  return byte >= 9 && byte <= 13;
}

// One of them to `out`, with the column counter; gives the end of what it wrote.
inline unsigned char* send_control(std::uint8_t byte, unsigned char* out, int& column) {
  switch (byte) {
    case 10:
    case 13:
      *out++ = 13;
      *out++ = 10;
      column = 1;
      break;
    case 9:
      // Not settled for redirected output; the program never prints it. The
      // counter goes to the next tab stop, as the screen's column does.
      *out++ = byte;
      column = ((column - 1) / TAB_WIDTH + 1) * TAB_WIDTH + 1;
      break;
    default:  // 11 and 12
      *out++ = byte;
      column = 1;
      break;
  }
  return out;
}

// One byte to redirected standard output, with the column counter.
inline void send_redirected(std::uint8_t byte) {
  if (static_cast<std::size_t>(output_length) + 2 > OUTPUT_CAPACITY) write_out_collected();
  auto filled = static_cast<std::size_t>(output_length);
  if (is_control(byte)) {
    unsigned char* end = send_control(byte, output_bytes + filled, state.column_counter);
    filled = static_cast<std::size_t>(end - output_bytes);
  } else {
    output_bytes[filled++] = byte;
    ++state.column_counter;
  }
  output_length = static_cast<std::sig_atomic_t>(filled);
}

// Fewer than eight bytes as one little-endian word; the bytes past `count`
// read as 0, which is plain. Short loads only: the item may end anywhere.
inline std::uint64_t load_word(const unsigned char* bytes, std::size_t count) {
  std::uint64_t word = 0;
  if (count >= 4) {
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    std::memcpy(&low, bytes, 4);
    std::memcpy(&high, bytes + count - 4, 4);
    word = low | std::uint64_t{high} << (8 * (count - 4));  // the overlap is the same bytes
  } else if (count > 0) {
    word = std::uint64_t{bytes[0]} | std::uint64_t{bytes[count / 2]} << (8 * (count / 2)) |
           std::uint64_t{bytes[count - 1]} << (8 * (count - 1));
  }
  return word;
}

// The high bit of each byte of the word that redirected output does not send
// as it is (9 to 13); all others count one column each. Every byte is split
// into its low seven bits and its high bit, so no step borrows or carries
// across bytes, and bytes of 80h and above are plain.
inline std::uint64_t control_bytes(std::uint64_t word) {
  constexpr std::uint64_t ONES = 0x0101010101010101u;
  constexpr std::uint64_t LOW7 = ONES * 0x7F;
  constexpr std::uint64_t HIGH = ONES * 0x80;
  const std::uint64_t low = word & LOW7;
  const std::uint64_t below_14 = (ONES * (127 + 14)) - low;  // high bit: low < 14
  const std::uint64_t above_8 = low + ONES * (127 - 8);      // high bit: low > 8
  return below_14 & above_8 & ~word & HIGH;
}

// Copies the plain bytes at the head of `from` (at most `count`) to `to`
// and gives how many there were. Blocks are stored whole, so `to` needs
// OUTPUT_SLACK bytes of room beyond them; the last block of a run is taken
// back to end with the run, over bytes already found plain and copied.
inline std::size_t copy_plain_bytes(const unsigned char* from, std::size_t count,
                                    unsigned char* to) {
#if defined(__SSE2__)
  if (count >= 16) {
    // A byte b is 9 to 13 exactly when b - 9 (wrapping) is at most 4.
    const __m128i nine = _mm_set1_epi8(9);
    const __m128i four = _mm_set1_epi8(4);
    for (std::size_t at = 0;; at += 16) {
      if (count - at < 16) at = count - 16;
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at), block);
      const __m128i shifted = _mm_sub_epi8(block, nine);
      const __m128i controls = _mm_cmpeq_epi8(_mm_min_epu8(shifted, four), shifted);
      const auto lanes = static_cast<unsigned>(_mm_movemask_epi8(controls));
      if (lanes != 0) return at + static_cast<std::size_t>(std::countr_zero(lanes));
      if (at + 16 == count) return count;
    }
  }
#endif
  if (count >= 8) {
    for (std::size_t at = 0;; at += 8) {
      if (count - at < 8) at = count - 8;
      std::uint64_t word = 0;
      std::memcpy(&word, from + at, 8);
      std::memcpy(to + at, &word, 8);
      const std::uint64_t controls = control_bytes(word);
      if (controls != 0) return at + static_cast<std::size_t>(std::countr_zero(controls) / 8);
      if (at + 8 == count) return count;
    }
  }
  const std::uint64_t word = load_word(from, count);
  std::memcpy(to, &word, 8);
  const std::uint64_t controls = control_bytes(word);
  if (controls != 0) return static_cast<std::size_t>(std::countr_zero(controls) / 8);
  return count;
}

// A whole item: runs of plain bytes are copied at once.
void send_redirected_run(const unsigned char* bytes, std::size_t length) {
  // At most every byte becomes two (13 and 10 are sent as 13 10), so once
  // there is room for twice the run no capacity check is needed inside.
  if (static_cast<std::size_t>(output_length) + 2 * length > OUTPUT_CAPACITY) {
    write_out_collected();
    if (2 * length > OUTPUT_CAPACITY) {
      for (std::size_t i = 0; i < length; ++i) send_redirected(bytes[i]);
      return;
    }
  }
  unsigned char* out = output_bytes + output_length;
  int column = state.column_counter;
  std::size_t at = 0;
  for (;;) {
    const std::size_t plain = copy_plain_bytes(bytes + at, length - at, out);
    out += plain;
    at += plain;
    column += static_cast<int>(plain);
    if (at == length) break;
    out = send_control(bytes[at++], out, column);
  }
  output_length = static_cast<std::sig_atomic_t>(out - output_bytes);
  state.column_counter = column;
}

void remember_for_signals() {
  screen_position at = state.model.cursor();
  signal_state.row = at.row;
  signal_state.column = std::min(at.column, state.model.width());
  signal_state.key_row = state.model.key_row_on() ? state.model.height() : 0;
  if (state.painter) {
    signal_state.move_cursor = state.painter->raw_output_placed_cursor() ? 0 : 1;
    signal_state.shape_changed = state.painter->shape_changed() ? 1 : 0;
  }
}

void write_painted() {
  renderer& painter = *state.painter;
  if (!painter.output().empty()) {
    terminal_write(painter.output().data(), painter.output().size());
    painter.clear_output();
  }
  remember_for_signals();
}

void flush_console() {
  write_out_collected();
  if (state.painter) {
    state.painter->render(state.model, state.wanted);
    state.painter->place_cursor(state.model);
    write_painted();
  }
}

void report_line_end_moved() {
  // The report's 0Dh 0Ah: column 1, next row, but no scrolling.
  screen_position at = state.model.cursor();
  const int last_row = state.model.height() - 1;
  at.column = 1;
  if (at.row < last_row) ++at.row;
  if (at.row > last_row) at.row = last_row;
  state.model.set_cursor(at);
  state.column_counter = 1;
}

void raw_output_written() {
  if (!state.painter) return;
  state.painter->forget_cursor();
  signal_state.move_cursor = 0;
}

// Appends a decimal number without allocating (signal-safe).
std::size_t append_decimal(char* out, std::size_t at, long value) {
  char digits[20];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  while (count > 0) out[at++] = digits[--count];
  return at;
}

std::size_t append_text(char* out, std::size_t at, const char* text) {
  while (*text != '\0') out[at++] = *text++;
  return at;
}

std::size_t append_cup(char* out, std::size_t at, long row, long column) {
  at = append_text(out, at, "\x1b[");
  at = append_decimal(out, at, row);
  out[at++] = ';';
  at = append_decimal(out, at, column);
  out[at++] = 'H';
  return at;
}

void restore_screen_now() {
  if (signal_state.restored != 0) return;
  signal_state.restored = 1;
  if (!state.collect_in_memory) {
    write_raw_signal_safe(output_bytes, static_cast<std::size_t>(output_length));
    output_length = 0;
  }
  if (signal_state.terminal < 0) return;
  char out[96];
  std::size_t at = 0;
  if (signal_state.key_row != 0) {
    at = append_cup(out, at, signal_state.key_row, 1);
    at = append_text(out, at, "\x1b[K");
  }
  if (signal_state.move_cursor != 0 || signal_state.key_row != 0)
    at = append_cup(out, at, signal_state.row, signal_state.column);
  if (signal_state.shape_changed != 0) at = append_text(out, at, "\x1b[0 q");
  at = append_text(out, at, "\x1b[?25h");
  terminal_write(out, at);
}

void attach() {
  console_link link;
  link.flush = flush_console;
  link.report_line_end = report_line_end_moved;
  link.raw_written = raw_output_written;
  link.output_is_console = output_is_console;
  link.console_end = console_end;
  link.restore_screen_signal_safe = restore_screen_now;
  attach_console(link);
}

void reset_state(int width, int height, bool output_console) {
  state.model = screen_model(width, height);
  state.output_console = output_console;
  state.painter.reset();
  state.glyphs.reset();
  state.wanted = cursor_shape::hidden;
  state.column_counter = 1;
  state.collected.clear();
  state.ended = false;
  output_length = 0;
  signal_state.terminal = -1;
  signal_state.move_cursor = 1;
  signal_state.key_row = 0;
  signal_state.shape_changed = 0;
  signal_state.restored = 0;
}

}  // namespace

void console_start() {
  const int fd = terminal_fd();
  int width = DEFAULT_WIDTH;
  int height = DEFAULT_HEIGHT;
  int row = 1;
  int column = 1;
  bool found_cursor = false;
  if (fd >= 0) {
    if (!terminal_size(width, height) || width < 1 || height < 2) {
      width = DEFAULT_WIDTH;
      height = DEFAULT_HEIGHT;
    }
    found_cursor = query_cursor_position(row, column);
    if (!found_cursor) row = column = 1;
  }
  reset_state(width, height, is_controlling_terminal(STDOUT_FILENO));
  state.collect_in_memory = false;
  state.model.set_cursor({row, column});
  if (fd >= 0) {
    state.glyphs = std::make_unique<glyph_table>(glyph_table::for_environment_locale());
    state.painter = std::make_unique<renderer>(width, height, *state.glyphs);
    if (found_cursor) state.painter->set_terminal_cursor({row, column});
    signal_state.terminal = fd;
    remember_for_signals();
  }
  attach();
}

void console_start_in_memory(const in_memory_console& setup) {
  reset_state(setup.width, setup.height, setup.output_is_console);
  state.collect_in_memory = true;
  attach();
}

void console_end() {
  if (state.ended) return;
  state.ended = true;
  signal_state.restored = 1;  // nothing left for a signal to put back
  if (state.model.key_row_on()) state.model.toggle_key_row();
  if (state.painter) {
    state.painter->finish(state.model);
    write_painted();
  }
  write_out_collected();
}

bool output_is_console() {
  return state.output_console;
}

void clear_screen() {
  state.model.clear();
  state.wanted = cursor_shape::hidden;
}

namespace {

// The fit rule: an item that does not fit the rest of the row starts a new
// line first (unless the row is still empty).
void fit_item(std::size_t length) {
  const long width = state.model.width();
  const long column = state.output_console ? state.model.cursor().column : state.column_counter;
  const auto size = static_cast<long>(std::min<std::size_t>(length, FIT_LIMIT));
  const bool fits = size < FIT_LIMIT && width - (column - 1) >= size;
  if (!fits && column > 1) new_line();
}

}  // namespace

void print_item(const unsigned char* bytes, std::size_t length) {
  fit_item(length);
  if (state.output_console) {
    for (std::size_t i = 0; i < length; ++i) state.model.put(bytes[i]);
    state.wanted = cursor_shape::hidden;
  } else {
    send_redirected_run(bytes, length);
  }
}

void print_number_text(const number_text_buffer& text) {
  const std::size_t length = text.length + std::size_t{1};
  fit_item(length);
  if (state.output_console) {
    for (std::size_t i = 0; i < text.length; ++i) state.model.put(text.bytes[i]);
    state.model.put(' ');
    state.wanted = cursor_shape::hidden;
    return;
  }
  // A number text holds no byte of 9 to 13: the whole buffer is copied at
  // once and the blank put after the text.
  if (static_cast<std::size_t>(output_length) + sizeof text.bytes > OUTPUT_CAPACITY) {
    write_out_collected();
  }
  const auto filled = static_cast<std::size_t>(output_length);
  std::memcpy(output_bytes + filled, text.bytes, sizeof text.bytes);
  output_bytes[filled + text.length] = ' ';
  output_length = static_cast<std::sig_atomic_t>(filled + length);
  state.column_counter += static_cast<int>(length);
}

void print_string(string_value text) {
  print_item(text.bytes().data(), text.length());
  release_string(text);
}

void print_string_line(string_value text) {
  print_item(text.bytes().data(), text.length());
  release_string(text);
  new_line();
}

void put_char(std::uint8_t byte) {
  if (state.output_console) {
    put_char_screen(byte);
  } else {
    send_redirected(byte);
  }
}

void put_chars(const unsigned char* bytes, std::size_t length) {
  if (state.output_console) {
    for (std::size_t i = 0; i < length; ++i) put_char_screen(bytes[i]);
  } else {
    send_redirected_run(bytes, length);
  }
}

void put_char_screen(std::uint8_t byte) {
  state.model.put(byte);
  state.wanted = cursor_shape::hidden;
}

void new_line() {
  put_char(13);
}

void toggle_key_row() {
  state.model.toggle_key_row();
}

void set_cursor_shape(cursor_shape shape) {
  state.wanted = shape;
}

screen_position cursor_position() {
  return state.model.cursor();
}

void set_cursor_position(screen_position position) {
  state.model.set_cursor(position);
}

int screen_width() {
  return state.model.width();
}

int screen_height() {
  return state.model.height();
}

void beep() {
  state.model.beep();
}

void present() {
  write_out_collected();
  if (state.painter) {
    state.painter->render(state.model, state.wanted);
    write_painted();
  } else {
    state.model.clear_changes();  // nothing mirrors the model
  }
}

void console_redraw() {
  if (!state.painter) return;
  int width = 0;
  int height = 0;
  if (terminal_size(width, height)) state.painter->set_terminal_size(width, height);
  state.painter->invalidate();
  state.model.mark_all_dirty();
  state.painter->render(state.model, state.wanted);
  write_painted();
}

const screen_model& console_screen() {
  return state.model;
}

std::string take_redirected_output() {
  write_out_collected();
  return std::exchange(state.collected, {});
}

}  // namespace lira
