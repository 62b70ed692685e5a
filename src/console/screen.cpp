/*
 * Turns a stream of bytes into a grid of cells, keeping a cursor, a change flag and a known-blank
 * flag for each row. Printable bytes and control bytes come in through put or put_run; ending a
 * line on the last viewport row scrolls, which moves the cells and both sets of flags together.
 * Row H lies outside that scrolling and is drawn only by the key row code. The renderer takes the
 * beeps and scrolls, reads the dirty rows, then clears the changes.
 */
#include "console/screen.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

namespace lira {
namespace {

constexpr int KEY_SLOT_WIDTH = 8;

}  // namespace

// At least two rows, so that one viewport row is left above row H. The vectors are sized from the
// clamped members, not from the arguments.
screen_model::screen_model(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 2)),
      cells_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
             cell{' ', FOUND_ATTRIBUTE}),
      dirty_(static_cast<std::size_t>(height_), 0),
      blank_(static_cast<std::size_t>(height_), 0) {}

const cell& screen_model::at(int row, int column) const {
  // No range check: at width 80, row 2 and column 3 give index 82. The cursor's column W+1 is not
  // a cell.
  return cells_[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(width_) +
                static_cast<std::size_t>(column - 1)];
}

std::string screen_model::row_text(int row) const {
  std::string text(static_cast<std::size_t>(width_), ' ');
  for (int column = 1; column <= width_; ++column)
    text[static_cast<std::size_t>(column - 1)] = static_cast<char>(at(row, column).byte);
  return text;
}

void screen_model::set_cursor(screen_position position) {
  cursor_.row = std::clamp(position.row, 1, height_ - 1);
  cursor_.column = std::clamp(position.column, 1, width_ + 1);
}

void screen_model::write_cell(int row, int column, std::uint8_t byte) {
  cells_[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(width_) +
         static_cast<std::size_t>(column - 1)] = cell{byte, NORMAL_ATTRIBUTE};
  // A blank leaves the flags as they are: it cannot spoil a blank row, nor prove that the rest of
  // another row is blank.
  if (byte != ' ') {
    blank_[static_cast<std::size_t>(row - 1)] = 0;
    all_blank_ = false;
  }
  mark_dirty(row);
}

void screen_model::blank_row(int row) {
  auto first = cells_.begin() + static_cast<std::ptrdiff_t>(row - 1) * width_;
  std::fill(first, first + width_, cell{});
  blank_[static_cast<std::size_t>(row - 1)] = 1;
  mark_dirty(row);
}

void screen_model::put(std::uint8_t byte) {
  const int last_row = height_ - 1;
  switch (byte) {
    case 7:
      beep();
      return;
    case 9:
      // At least one blank is written, so a tab at column 1 ends at column 9. At width 80 a tab
      // from column 73 stops at 81 with the wrap still pending.
      do {
        put(' ');
      } while ((cursor_.column - 1) % TAB_WIDTH != 0);
      return;
    case 10:
    // Each of the two bytes ends a line by itself, so a 13, 10 pair moves down twice. After a full
    // row the pending wrap is absorbed: only one row is passed.
    case 13:
      line_end();
      return;
    case 11:
      cursor_ = {1, 1};
      return;
    case 12:
      clear();
      return;
    case 28:
      // Moving right never scrolls and never leaves a wrap pending: from column W or W+1 it goes
      // to the next row's start, or stays at column W on the last row.
      if (++cursor_.column > width_) {
        if (cursor_.row < last_row) {
          ++cursor_.row;
          cursor_.column = 1;
        } else {
          cursor_.column = width_;
        }
      }
      return;
    case 29:
      if (--cursor_.column < 1) {
        if (cursor_.row > 1) {
          --cursor_.row;
          cursor_.column = width_;
        } else {
          cursor_.column = 1;
        }
      }
      return;
    case 30:
      cursor_.row = std::max(1, cursor_.row - 1);
      return;
    case 31:
      cursor_.row = std::min(last_row, cursor_.row + 1);
      return;
    default:
      if (cursor_.column > width_) line_end();
      write_cell(cursor_.row, cursor_.column, byte);
      ++cursor_.column;
      return;
  }
}

namespace {

// The bytes put acts on instead of writing them into a cell.
constexpr bool is_screen_control(std::uint8_t byte) {
  // Must name the same bytes as the cases of put, or put_run would store a control byte as a cell.
  return byte == 7 || (byte >= 9 && byte <= 13) || (byte >= 28 && byte <= 31);
}

}  // namespace

void screen_model::put_run(const std::uint8_t* bytes, std::size_t length) {
  std::size_t at = 0;
  while (at < length) {
    if (is_screen_control(bytes[at])) {
      put(bytes[at++]);
      continue;
    }
    // As put of each printable byte: the deferred wrap first, then cells
    // from the cursor to the row's end at most.
    if (cursor_.column > width_) line_end();
    const auto first = static_cast<std::size_t>(cursor_.column - 1);
    // At least 1 after the wrap above, so each pass advances. At width 80, ten bytes from column
    // 78 go as three, then a wrap and seven.
    const std::size_t room = static_cast<std::size_t>(width_) - first;
    cell* row = cells_.data() +
                static_cast<std::size_t>(cursor_.row - 1) * static_cast<std::size_t>(width_);
    std::size_t count = 0;
    bool blank = true;
    while (count < room && at + count < length && !is_screen_control(bytes[at + count])) {
      const std::uint8_t byte = bytes[at + count];
      row[first + count] = cell{byte, NORMAL_ATTRIBUTE};
      blank = blank && byte == ' ';
      ++count;
    }
    if (!blank) {
      blank_[static_cast<std::size_t>(cursor_.row - 1)] = 0;
      all_blank_ = false;
    }
    mark_dirty(cursor_.row);
    cursor_.column += static_cast<int>(count);
    at += count;
  }
}

void screen_model::line_end() {
  cursor_.column = 1;
  if (cursor_.row >= height_ - 1) {
    scroll_viewport();
  } else {
    ++cursor_.row;
  }
}

void screen_model::scroll_viewport() {
  const int last_row = height_ - 1;
  const auto row_size = static_cast<std::size_t>(width_);
  // With 25 rows, rows 2 to 24 move up by one and row 25 stays. With two rows there is nothing to
  // move, only the row to blank.
  if (last_row > 1) {
    std::memmove(cells_.data(), cells_.data() + row_size,
                 (static_cast<std::size_t>(last_row) - 1) * row_size * sizeof(cell));
    // The change flags move with their rows.
    std::memmove(dirty_.data(), dirty_.data() + 1, static_cast<std::size_t>(last_row) - 1);
    std::memmove(blank_.data(), blank_.data() + 1, static_cast<std::size_t>(last_row) - 1);
  }
  blank_row(last_row);
  ++scrolls_;
  changed_ = true;
}

void screen_model::clear() {
  cursor_ = {1, 1};
  // Redirected output draws nothing here, so after the first clear every
  // further one finds the rows blank.
  if (all_blank_ && !key_row_on_) return;
  // Rows already blank are skipped and so not marked dirty.
  for (int row = 1; row < height_; ++row) {
    if (blank_[static_cast<std::size_t>(row - 1)] == 0) blank_row(row);
  }
  redraw_key_row();
  // Row H counts too: with the key numbers shown, the next clear must do its work again.
  all_blank_ = !key_row_on_;
}

void screen_model::toggle_key_row() {
  key_row_on_ = !key_row_on_;
  redraw_key_row();
}

void screen_model::redraw_key_row() {
  if (!key_row_on_) {
    if (blank_[static_cast<std::size_t>(height_ - 1)] == 0) blank_row(height_);
    return;
  }
  const int slots = width_ / KEY_SLOT_WIDTH;
  for (int column = 1; column <= width_; ++column) {
    int slot = (column - 1) / KEY_SLOT_WIDTH;  // from 0
    int offset = (column - 1) % KEY_SLOT_WIDTH;
    int key = slot + 1;
    std::uint8_t byte = ' ';
    // Columns past the last whole slot stay blank. At width 80, key 10 puts its 1 in column 73 and
    // its 0 in column 74.
    if (slot < slots) {
      if (key < 10 && offset == 0) byte = static_cast<std::uint8_t>('0' + key);
      if (key >= 10 && offset < 2)
        byte = static_cast<std::uint8_t>('0' + (offset == 0 ? key / 10 : key % 10));
    }
    write_cell(height_, column, byte);
  }
}

int screen_model::take_beeps() {
  return std::exchange(beeps_, 0);
}

int screen_model::take_scrolls() {
  return std::exchange(scrolls_, 0);
}

void screen_model::mark_all_dirty() {
  for (int row = 1; row <= height_; ++row) mark_dirty(row);
}

// Beeps and scrolls not yet taken are lost here, so they must be taken first. The blank flags
// stay, since they describe the cells and not the changes.
void screen_model::clear_changes() {
  std::fill(dirty_.begin(), dirty_.end(), 0);
  beeps_ = 0;
  scrolls_ = 0;
  changed_ = false;
}

}  // namespace lira
