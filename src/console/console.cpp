#include "console/console.hpp"

#include <algorithm>
#include <bit>
#include <csignal>
#include <cstring>
#include <memory>
#include <new>

#include "console/block_copy.hpp"
#include "console/hand_back.hpp"
#include "console/plain_blocks.hpp"
#include "console/runtime.hpp"
#include "numbers/little_endian.hpp"

namespace lira {
namespace {

constexpr int FIT_LIMIT = 256;  // items this long never fit

console_state& con() {
  return core().console;
}
output_buffer& out_buffer() {
  return core().console.redirected;
}
constexpr std::size_t OUTPUT_CAPACITY = output_buffer::CAPACITY;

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
  if (static_cast<std::size_t>(out_buffer().length) + 2 > OUTPUT_CAPACITY) write_out_collected();
  auto filled = static_cast<std::size_t>(out_buffer().length);
  if (is_control(byte)) {
    unsigned char* end = send_control(byte, out_buffer().bytes + filled, con().column_counter);
    filled = static_cast<std::size_t>(end - out_buffer().bytes);
  } else {
    out_buffer().bytes[filled++] = byte;
    ++con().column_counter;
  }
  out_buffer().length = static_cast<std::sig_atomic_t>(filled);
}

// Fewer than eight bytes as one word, the first in its lowest byte; the
// bytes past `count` read as 0, which is plain. Short loads only: the item
// may end anywhere.
inline std::uint64_t load_word(const unsigned char* bytes, std::size_t count) {
  std::uint64_t word = 0;
  if (count >= 4) {
    const auto low = load_little_endian<std::uint32_t>(bytes);
    const auto high = load_little_endian<std::uint32_t>(bytes + count - 4);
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
// output_buffer::SLACK bytes of room beyond them; the last block of a run is taken
// back to end with the run, over bytes already found plain and copied. Runs
// of 16 bytes or more go by blocks of 16 where the target processor has them
// (plain_blocks.hpp), the rest by words.
inline std::size_t copy_plain_bytes(const unsigned char* from, std::size_t count,
                                    unsigned char* to) {
  if (WIDE_PLAIN_BLOCKS && count >= 16) {
    for (std::size_t at = 0;; at += 16) {
      if (count - at < 16) at = count - 16;
      const unsigned lanes = copy_wide_block(from + at, to + at);
      if (lanes != 0) return at + static_cast<std::size_t>(std::countr_zero(lanes));
      if (at + 16 == count) return count;
    }
  }
  if (count >= 8) {
    for (std::size_t at = 0;; at += 8) {
      if (count - at < 8) at = count - 8;
      const auto word = load_little_endian<std::uint64_t>(from + at);
      store_little_endian(to + at, word);
      const std::uint64_t controls = control_bytes(word);
      if (controls != 0) return at + static_cast<std::size_t>(std::countr_zero(controls) / 8);
      if (at + 8 == count) return count;
    }
  }
  const std::uint64_t word = load_word(from, count);
  store_little_endian(to, word);
  const std::uint64_t controls = control_bytes(word);
  if (controls != 0) return static_cast<std::size_t>(std::countr_zero(controls) / 8);
  return count;
}

// A whole item: runs of plain bytes are copied at once.
[[gnu::noinline]] void send_redirected_bytes(const unsigned char* bytes, std::size_t length) {
  // At most every byte becomes two (13 and 10 are sent as 13 10), so once
  // there is room for twice the run no capacity check is needed inside.
  if (static_cast<std::size_t>(out_buffer().length) + 2 * length > OUTPUT_CAPACITY) {
    write_out_collected();
    if (2 * length > OUTPUT_CAPACITY) {
      for (std::size_t i = 0; i < length; ++i) send_redirected(bytes[i]);
      return;
    }
  }
  unsigned char* out = out_buffer().bytes + out_buffer().length;
  int column = con().column_counter;
  std::size_t at = 0;
  for (;;) {
    const std::size_t plain = copy_plain_bytes(bytes + at, length - at, out);
    out += plain;
    at += plain;
    column += static_cast<int>(plain);
    if (at == length) break;
    out = send_control(bytes[at++], out, column);
  }
  out_buffer().length = static_cast<std::sig_atomic_t>(out - out_buffer().bytes);
  con().column_counter = column;
}

// Up to two words of a run of at most 16 bytes, stored to `to` (8 bytes or
// more from it, whatever the run's length): whether every byte was plain.
inline bool copy_short_plain(const unsigned char* from, std::size_t count, unsigned char* to) {
  if (count >= 8) {
    const auto head = load_little_endian<std::uint64_t>(from);
    const auto tail = load_little_endian<std::uint64_t>(from + count - 8);
    store_little_endian(to, head);
    store_little_endian(to + count - 8, tail);
    return (control_bytes(head) | control_bytes(tail)) == 0;
  }
  const std::uint64_t word = load_word(from, count);
  store_little_endian(to, word);
  return control_bytes(word) == 0;
}

// A short plain run (a typed line, usually) with room for twice it is
// copied at once, the bytes beyond it landing in the room; any other goes
// the general way, which finds the same bytes plain.
void send_redirected_run(const unsigned char* bytes, std::size_t length) {
  const auto filled = static_cast<std::size_t>(out_buffer().length);
  if (length <= 16 && filled + 2 * length <= OUTPUT_CAPACITY) {
    unsigned char* out = out_buffer().bytes + filled;
    if (copy_short_plain(bytes, length, out)) {
      out_buffer().length = static_cast<std::sig_atomic_t>(filled + length);
      con().column_counter += static_cast<int>(length);
      return;
    }
  }
  send_redirected_bytes(bytes, length);
}

void report_line_end_moved() {
  // The report's 0Dh 0Ah: column 1, next row, but no scrolling.
  screen_model& screen = con().screen;
  screen_position at = screen.cursor();
  const int last_row = screen.height() - 1;
  at.column = 1;
  if (at.row < last_row) ++at.row;
  if (at.row > last_row) at.row = last_row;
  screen.set_cursor(at);
  con().column_counter = 1;
}

}  // namespace

void console_start() {
  console_state& console = con();
  int width = DEFAULT_SCREEN_WIDTH;
  int height = DEFAULT_SCREEN_HEIGHT;
  screen_position cursor;
  core().attached.output->start(width, height, cursor);
  console.screen = screen_model(width, height);
  console.screen.set_cursor(cursor);
  console.started = true;
}

void console_start_anew() {
  // Made anew in place, default-initialized: the redirected buffer's 64 KB
  // are not cleared or copied (only its length counts).
  console_state& console = con();
  std::destroy_at(&console);
  ::new (static_cast<void*>(&console)) console_state;
  console_start();
}

const screen_model& console_screen() {
  return con().screen;
}

void console_end() {
  console_state& console = con();
  if (!console.started || console.ended) return;
  console.ended = true;
  if (console.screen.key_row_on()) console.screen.toggle_key_row();
  write_out_collected();
  core().attached.output->end(console.screen);
  run_hand_back(undo_slot::display, undo_slot::display);
}

bool output_is_console() {
  return core().attached.output_console;
}

void clear_screen() {
  con().screen.clear();
  con().wanted = cursor_shape::hidden;
}

namespace {

// The fit rule: an item that does not fit the rest of the row starts a new
// line first (unless the row is still empty).
void fit_item(std::size_t length) {
  const long width = con().screen.width();
  const long column = output_is_console() ? con().screen.cursor().column : con().column_counter;
  const auto size = static_cast<long>(std::min<std::size_t>(length, FIT_LIMIT));
  const bool fits = size < FIT_LIMIT && width - (column - 1) >= size;
  if (!fits && column > 1) new_line();
}

// Every print item, strings and numbers alike: the fit rule, then the
// screen model or the one redirected output path.
inline void print_run(const unsigned char* bytes, std::size_t length) {
  fit_item(length);
  if (output_is_console()) {
    con().screen.put_run(bytes, length);
    con().wanted = cursor_shape::hidden;
  } else {
    send_redirected_run(bytes, length);
  }
}

// A plain piece to `to`: by line_items::move where it may, else as it is.
inline void copy_plain_piece(const print_piece& piece, unsigned char* to) {
  if (line_items::movable(piece)) {
    line_items::move(piece, to);
  } else {
    copy_in_blocks(piece.bytes, piece.length, to);
  }
}

// The rest of an at-once statement from its first piece that is not known
// to be plain (out: where it goes): its plain bytes are copied at once, and
// from a control byte on, the item's rest and the items after it go the
// item-wise way (the item has fit already).
void finish_line_from(std::span<const print_piece> items, unsigned char* out) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    const print_piece& item = items[i];
    const std::size_t plain = copy_plain_bytes(item.bytes, item.length, out);
    out += plain;
    if (plain != item.length) {
      const auto filled = static_cast<std::size_t>(out_buffer().length);
      con().column_counter += static_cast<int>(out - (out_buffer().bytes + filled));
      out_buffer().length = static_cast<std::sig_atomic_t>(out - out_buffer().bytes);
      send_redirected_run(item.bytes + plain, item.length - plain);
      for (std::size_t j = i + 1; j < items.size(); ++j) print_run(items[j].bytes, items[j].length);
      new_line();
      return;
    }
  }
  end_whole_line(out);
}

// A redirected print statement whose items, L bytes in all, go out at once
// (whole_line_room), or false, having done nothing.
bool print_line_at_once(std::span<const print_piece> items) {
  std::size_t total = 0;
  for (const print_piece& item : items) total += item.length;
  unsigned char* out = whole_line_room(total);
  if (out == nullptr) return false;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const print_piece& item = items[i];
    if (!item.plain) {
      finish_line_from(items.subspan(i), out);
      return true;
    }
    // The fixed texts and the numbers: moved whole.
    copy_plain_piece(item, out);
    out += item.length;
  }
  end_whole_line(out);
  return true;
}

}  // namespace

void print_item(const unsigned char* bytes, std::size_t length) {
  print_run(bytes, length);
}

void print_number_text(number_text_buffer text) {
  // The blank goes into the buffer's room for it: the item is one run.
  text.bytes[text.length] = ' ';
  print_run(text.bytes, text.length + std::size_t{1});
}

void print_string(string_value text) {
  print_item(text.bytes().data(), text.length());
  release_string(text);
}

void print_string_line(string_value text) {
  const print_piece item{text.bytes().data(), text.length()};
  print_line({&item, 1});
  release_string(text);
}

// The statement fits the rest of the line together (L < 256 and W - (P - 1)
// >= L): then every item fits where it starts, since the columns left there
// are at least the bytes of that item and all after it, so the fit rule
// sends no line end and is checked once for them all. With room in the
// buffer for twice L and the line end, the item-wise path would not write
// out collected output in between either: the writes fall where they did.
// That room holds the blocks stored past the bytes too (at most a block,
// into the buffer's slack).
unsigned char* whole_line_room(std::size_t length) {
  if (output_is_console()) return nullptr;
  const int column = con().column_counter;
  const long room = static_cast<long>(con().screen.width()) - (static_cast<long>(column) - 1);
  const auto filled = static_cast<std::size_t>(out_buffer().length);
  if (length >= FIT_LIMIT || room < static_cast<long>(length) ||
      filled + 2 * length + 2 > OUTPUT_CAPACITY) {
    return nullptr;
  }
  return out_buffer().bytes + filled;
}

void end_whole_line(unsigned char* end) {
  int column = con().column_counter;
  end = send_control(13, end, column);
  out_buffer().length = static_cast<std::sig_atomic_t>(end - out_buffer().bytes);
  con().column_counter = column;
}

namespace {

// Each item by the fit rule, then the line end.
[[gnu::noinline]] void print_line_by_items(std::span<const print_piece> items) {
  for (const print_piece& item : items) print_run(item.bytes, item.length);
  new_line();
}

}  // namespace

void print_line(std::span<const print_piece> items) {
  if (print_line_at_once(items)) return;
  print_line_by_items(items);
}

void put_char(std::uint8_t byte) {
  if (output_is_console()) {
    put_char_screen(byte);
  } else {
    send_redirected(byte);
  }
}

void put_chars(const unsigned char* bytes, std::size_t length) {
  if (output_is_console()) {
    // As put_char_screen of each byte: the cursor hidden once one is put.
    if (length == 0) return;
    con().screen.put_run(bytes, length);
    con().wanted = cursor_shape::hidden;
  } else {
    send_redirected_run(bytes, length);
  }
}

namespace {

// put_chars of each piece into the room for twice them all (out), with the
// column counter: the plain runs copied at once, the control bytes sent as
// the one output path sends them.
[[gnu::noinline]] void put_pieces_in_room(std::span<const print_piece> pieces, unsigned char* out) {
  int column = con().column_counter;
  for (const print_piece& piece : pieces) {
    std::size_t at = 0;
    for (;;) {
      const std::size_t plain = copy_plain_bytes(piece.bytes + at, piece.length - at, out);
      out += plain;
      at += plain;
      column += static_cast<int>(plain);
      if (at == piece.length) break;
      out = send_control(piece.bytes[at++], out, column);
    }
  }
  out_buffer().length = static_cast<std::sig_atomic_t>(out - out_buffer().bytes);
  con().column_counter = column;
}

// Copies a run to `to` and gives whether every byte of it was plain: runs
// of up to two blocks at once (storing past them as copy_short_plain does),
// longer ones as copy_plain_bytes copies them.
inline bool copy_if_plain(const unsigned char* from, std::size_t count, unsigned char* to) {
  if (count <= 16) return copy_short_plain(from, count, to);
  if (WIDE_PLAIN_BLOCKS && count <= 32) {
    const unsigned head = copy_wide_block(from, to);
    const unsigned tail = copy_wide_block(from + count - 16, to + count - 16);
    return (head | tail) == 0;
  }
  return copy_plain_bytes(from, count, to) == count;
}

}  // namespace

void put_pieces(std::span<const print_piece> pieces) {
  if (!output_is_console()) {
    // With room for twice every piece, put_chars of each would not write
    // out collected output in between: the writes fall where they did.
    std::size_t total = 0;
    for (const print_piece& piece : pieces) total += piece.length;
    const auto filled = static_cast<std::size_t>(out_buffer().length);
    if (filled + 2 * total <= OUTPUT_CAPACITY) {
      unsigned char* const start = out_buffer().bytes + filled;
      unsigned char* out = start;
      for (std::size_t i = 0; i < pieces.size(); ++i) {
        const print_piece& piece = pieces[i];
        if (piece.plain) {
          copy_plain_piece(piece, out);
        } else if (!copy_if_plain(piece.bytes, piece.length, out)) {
          // A control byte: from this piece on, byte by byte where needed.
          con().column_counter += static_cast<int>(out - start);
          put_pieces_in_room(pieces.subspan(i), out);
          return;
        }
        out += piece.length;
      }
      out_buffer().length = static_cast<std::sig_atomic_t>(filled + total);
      con().column_counter += static_cast<int>(total);
      return;
    }
  }
  for (const print_piece& piece : pieces) put_chars(piece.bytes, piece.length);
}

void put_pieces_line(std::span<const print_piece> pieces) {
  if (!output_is_console()) {
    // With room for twice every piece and the line end, neither put_pieces
    // nor new_line would write out collected output: the writes fall where
    // they did.
    std::size_t total = 0;
    bool movable = true;
    for (const print_piece& piece : pieces) {
      total += piece.length;
      movable = movable && line_items::movable(piece);
    }
    const auto filled = static_cast<std::size_t>(out_buffer().length);
    if (movable && filled + 2 * total + 2 <= OUTPUT_CAPACITY) {
      unsigned char* out = out_buffer().bytes + filled;
      for (const print_piece& piece : pieces) out = line_items::move(piece, out);
      out[0] = 13;
      out[1] = 10;
      out_buffer().length = static_cast<std::sig_atomic_t>(filled + total + 2);
      con().column_counter = 1;
      return;
    }
  }
  put_pieces(pieces);
  new_line();
}

void put_char_screen(std::uint8_t byte) {
  con().screen.put(byte);
  con().wanted = cursor_shape::hidden;
}

void new_line() {
  if (output_is_console()) {
    put_char_screen(13);
  } else {
    send_redirected(13);
  }
}

void toggle_key_row() {
  con().screen.toggle_key_row();
}

void set_cursor_shape(cursor_shape shape) {
  con().wanted = shape;
}

screen_position cursor_position() {
  return con().screen.cursor();
}

void set_cursor_position(screen_position position) {
  con().screen.set_cursor(position);
}

int screen_width() {
  return con().screen.width();
}

int screen_height() {
  return con().screen.height();
}

void beep() {
  con().screen.beep();
}

void write_out_collected() {
  output_buffer& buffer = out_buffer();
  auto length = static_cast<std::size_t>(buffer.length);
  if (length == 0) return;
  buffer.length = 0;
  core().attached.output->write(buffer.bytes, length);
}

void present() {
  write_out_collected();
  core().attached.output->present(con().screen, con().wanted, false);
}

std::span<const unsigned char> take_collected_signal_safe() {
  output_buffer& buffer = out_buffer();
  const auto length = static_cast<std::size_t>(buffer.length);
  buffer.length = 0;
  return {buffer.bytes, length};
}

host& console_host() {
  return *core().attached.platform;
}

void redraw_console() {
  core().attached.output->redraw(con().screen, con().wanted);
}

void write_raw_output(const unsigned char* bytes, std::size_t length) {
  console_state& console = con();
  output_sink& output = *core().attached.output;
  if (console.started && !console.flushed_for_raw) {
    write_out_collected();
    output.present(console.screen, console.wanted, true);
    console.flushed_for_raw = true;
  }
  output.write(bytes, length);
  if (console.started) output.raw_written();
}

void raw_line_end_written() {
  if (con().started) report_line_end_moved();
}

}  // namespace lira
