#include "console/terminal/sequences/renderer.hpp"

#include <algorithm>

#include "console/terminal/sequences/decimal.hpp"

namespace lira {
namespace {

constexpr char HIDE_CURSOR[] = "\x1b[?25l";
constexpr char SHOW_CURSOR[] = "\x1b[?25h";
constexpr char NORMAL_COLOURS[] = "\x1b[0m";
constexpr char ERASE_TO_END[] = "\x1b[K";
constexpr char RESET_SCROLL_REGION[] = "\x1b[r";
constexpr char SAVE_CURSOR[] =
    "\x1b"
    "7";
constexpr char RESTORE_CURSOR[] =
    "\x1b"
    "8";

// A run of changed cells goes on over this many unchanged ones rather than
// paying for a new CUP.
constexpr int MERGE_GAP = 4;
// When at least this many changed cells lie in the row's blank tail (from a
// run that reaches it to column W), EL erases the tail instead.
constexpr int ERASE_MINIMUM = 4;

constexpr int DECSCUSR_BLOCK = 2;
constexpr int DECSCUSR_UNDERLINE = 4;

// Whether the terminal must be changed to show the model's cell.
bool differs(const cell& shown, const cell& wanted) {
  return wanted.attribute != FOUND_ATTRIBUTE && !(shown == wanted);
}

bool is_blank(const cell& wanted) {
  return wanted == cell{};
}

}  // namespace

renderer::renderer(int width, int height, const glyph_table& glyphs)
    : glyphs_(glyphs),
      width_(width),
      height_(height),
      terminal_width_(width),
      terminal_height_(height),
      shadow_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
              cell{' ', UNKNOWN_ATTRIBUTE}) {
  out_.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 + 256);
}

cell& renderer::shadow(int row, int column) {
  return shadow_[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(width_) +
                 static_cast<std::size_t>(column - 1)];
}

void renderer::set_terminal_cursor(screen_position position) {
  cursor_ = position;
  cursor_known_ = true;
}

void renderer::set_found_shape(int code) {
  found_shape_ = code;
}

void renderer::set_found_modes(int found) {
  found_modes_ = found;
}

void renderer::set_terminal_size(int width, int height) {
  terminal_width_ = std::max(width, 1);
  terminal_height_ = std::max(height, 1);
}

void renderer::forget_cursor() {
  cursor_known_ = false;
  raw_cursor_ = true;
}

void renderer::record_raw(const unsigned char* bytes, std::size_t length) {
  // The first raw bytes follow a step that put the cursor at the print position.
  if (raw_.empty()) raw_from_ = placed_for_;
  const std::size_t room = RAW_KEPT - std::min(raw_.size(), RAW_KEPT);
  raw_.append(reinterpret_cast<const char*>(bytes), std::min(length, room));
}

void renderer::replay_raw() {
  if (raw_.empty()) return;
  hide_cursor();
  const int row = std::clamp(raw_from_.row - top_ + 1, 1, terminal_height_);
  const int column = std::clamp(raw_from_.column - left_ + 1, 1, terminal_width_);
  cursor_known_ = false;
  out_ += "\x1b[";
  append_number(row);
  out_ += ';';
  append_number(column);
  out_ += 'H';
  out_ += raw_;
  cursor_known_ = false;
  raw_cursor_ = true;
}

screen_position renderer::on_terminal(screen_position at) const {
  return {std::clamp(at.row - top_ + 1, 1, terminal_height_),
          std::clamp(std::min(at.column, width_ + 1) - left_ + 1, 1, terminal_width_)};
}

int renderer::terminal_row_of(int row) const {
  const int shown = row - top_ + 1;
  return shown >= 1 && shown <= terminal_height_ ? shown : 0;
}

bool renderer::follow_cursor(const screen_model& model) {
  const screen_position at = model.cursor();
  const int row = std::clamp(at.row, 1, height_);
  const int column = std::clamp(at.column, 1, width_);
  const int top = row > terminal_height_ ? row - terminal_height_ + 1 : 1;
  const int left = column > terminal_width_ ? column - terminal_width_ + 1 : 1;
  if (top == top_ && left == left_) return false;
  top_ = top;
  left_ = left;
  std::fill(shadow_.begin(), shadow_.end(), cell{' ', UNKNOWN_ATTRIBUTE});
  cursor_known_ = false;
  return true;
}

void renderer::invalidate() {
  std::fill(shadow_.begin(), shadow_.end(), cell{' ', UNKNOWN_ATTRIBUTE});
  cursor_known_ = false;
  visibility_ = known::no;
  shape_known_ = false;
  colours_set_ = false;
  modes_set_ = false;
}

void renderer::set_run_modes() {
  // Before any CUP: DECSTBM and DECOM move the cursor home.
  char modes[RUN_MODES_CAPACITY];
  out_.append(modes, compose_run_modes(modes));
  cursor_known_ = false;
  modes_set_ = true;
  modes_changed_ = true;
}

void renderer::begin_run() {
  if (modes_set_ || !cursor_known_) return;
  const screen_position at = cursor_;
  set_run_modes();
  move_to(at.row, at.column);
}

void renderer::append_number(int value) {
  char digits[DECIMAL_CAPACITY];
  out_.append(digits, write_decimal(static_cast<unsigned>(value), digits));
}

void renderer::move_to(int row, int column) {
  if (cursor_known_ && cursor_.row == row && cursor_.column == column) return;
  out_ += "\x1b[";
  append_number(row - top_ + 1);
  out_ += ';';
  append_number(column - left_ + 1);
  out_ += 'H';
  cursor_ = {row, column};
  cursor_known_ = true;
}

void renderer::hide_cursor() {
  if (visibility_ == known::yes_hidden) return;
  out_ += HIDE_CURSOR;
  visibility_ = known::yes_hidden;
}

void renderer::show_cursor() {
  if (visibility_ == known::yes_visible) return;
  out_ += SHOW_CURSOR;
  visibility_ = known::yes_visible;
}

void renderer::set_shape(int code) {
  out_ += "\x1b[";
  append_number(code);
  out_ += " q";
  shape_code_ = code;
  shape_known_ = true;
}

bool renderer::scroll(int count) {
  const int last_row = height_ - 1;
  count = std::min(count, last_row);
  auto row_size = static_cast<std::ptrdiff_t>(width_);
  if (last_row >= 2 && terminal_height_ >= height_) {
    out_ += "\x1b[1;";
    append_number(last_row);
    out_ += 'r';
    cursor_known_ = false;
    move_to(last_row, left_);
    out_.append(static_cast<std::size_t>(count), '\n');
    out_ += RESET_SCROLL_REGION;
    cursor_known_ = false;
    // The terminal scrolled what it showed; the shadow does the same, and the
    // rows scrolled in are blanks in the normal colours.
    auto viewport_end = shadow_.begin() + last_row * row_size;
    std::move(shadow_.begin() + count * row_size, viewport_end, shadow_.begin());
    std::fill(viewport_end - count * row_size, viewport_end, cell{});
    return false;
  }
  std::fill(shadow_.begin(), shadow_.begin() + last_row * row_size, cell{' ', UNKNOWN_ATTRIBUTE});
  return true;
}

void renderer::draw_row(const screen_model& model, int row) {
  // The viewport's columns: left_ .. columns.
  const int columns = std::min(width_, left_ + terminal_width_ - 1);
  // Model cells from blank_from to W are all blanks.
  int blank_from = width_ + 1;
  while (blank_from > 1 && is_blank(model.at(row, blank_from - 1))) --blank_from;

  int column = left_;
  while (column <= columns) {
    if (!differs(shadow(row, column), model.at(row, column))) {
      ++column;
      continue;
    }
    int start = column;
    int end = column;
    for (int next = column + 1; next <= columns && next - end <= MERGE_GAP; ++next) {
      if (differs(shadow(row, next), model.at(row, next))) end = next;
    }
    int erase_from = std::max(start, blank_from);
    bool erase = false;
    if (columns == width_ && erase_from <= end) {
      int changed = 0;
      for (int c = erase_from; c <= width_; ++c)
        changed += differs(shadow(row, c), model.at(row, c)) ? 1 : 0;
      erase = changed >= ERASE_MINIMUM;
    }
    int write_end = erase ? erase_from - 1 : end;

    move_to(row, start);
    for (int c = start; c <= write_end; ++c) {
      const cell& wanted = model.at(row, c);
      out_ += glyphs_[wanted.byte].view();
      shadow(row, c) = wanted;
    }
    if (erase) {
      cursor_ = {row, erase_from};
      out_ += ERASE_TO_END;
      for (int c = erase_from; c <= width_; ++c) shadow(row, c) = cell{};
      return;
    }
    // After the terminal's last column the cursor waits in its pending wrap;
    // that is column W+1 only when the terminal is exactly W wide.
    cursor_ = {row, write_end + 1};
    if (write_end - left_ + 1 == terminal_width_ && terminal_width_ != width_)
      cursor_known_ = false;
    column = end + 1;
  }
}

void renderer::render(screen_model& model, cursor_shape wanted) {
  const bool drawing = model.any_change();
  if (drawing || wanted == cursor_shape::hidden) hide_cursor();
  for (int beeps = model.take_beeps(); beeps > 0; --beeps) out_ += '\a';
  const int scrolls = model.take_scrolls();
  // A viewport that moved to keep the cursor on the terminal is drawn anew.
  const bool moved = follow_cursor(model);
  if ((drawing || moved || scrolls > 0) && !modes_set_) set_run_modes();
  if ((drawing || moved) && !colours_set_) {
    out_ += NORMAL_COLOURS;
    colours_set_ = true;
  }
  if (moved) hide_cursor();
  const bool rewrite_viewport = moved || (scrolls > 0 && scroll(scrolls));
  const int rows = std::min(height_, top_ + terminal_height_ - 1);
  for (int row = top_; row <= rows; ++row) {
    // After a scroll by rewriting, every viewport row must be drawn.
    if (model.row_dirty(row) || (rewrite_viewport && (moved || row < height_)))
      draw_row(model, row);
  }
  model.clear_changes();

  if (wanted == cursor_shape::hidden) {
    // The hidden cursor still goes to the print position once the step is
    // drawn, but never away from where a report's raw bytes left it.
    if (!raw_cursor_ && (drawing || !(placed_for_ == model.cursor())))
      move_to_print_position(model);
    return;
  }
  screen_position at = model.cursor();
  move_to(at.row, std::min(at.column, width_));
  int code = wanted == cursor_shape::underline ? DECSCUSR_UNDERLINE : DECSCUSR_BLOCK;
  if (!shape_known_ || shape_code_ != code) {
    set_shape(code);
    shape_changed_ = true;
  }
  show_cursor();
}

void renderer::move_to_print_position(const screen_model& model) {
  screen_position at = model.cursor();
  placed_for_ = at;
  int row = at.row;
  if (at.column <= width_) {
    move_to(row, at.column);
    return;
  }
  if (cursor_known_ && cursor_ == screen_position{row, width_ + 1}) return;
  if (terminal_width_ == width_) {
    // Rewriting the last cell enters the pending wrap.
    move_to(row, width_);
    const cell& last = model.at(row, width_);
    out_ += glyphs_[last.byte].view();
    shadow(row, width_) = last;
    cursor_ = {row, width_ + 1};
  } else {
    // A wider terminal has column W+1; a narrower one shows column W last.
    move_to(row, terminal_width_ > width_ ? width_ + 1 : width_);
  }
}

void renderer::place_cursor(const screen_model& model) {
  raw_cursor_ = false;
  raw_.clear();
  move_to_print_position(model);
}

void renderer::finish(screen_model& model) {
  const bool keep_raw_position = raw_cursor_;
  const bool restore = keep_raw_position && model.any_change();
  if (restore) out_ += SAVE_CURSOR;
  render(model, cursor_shape::hidden);
  if (restore) {
    out_ += RESTORE_CURSOR;
    cursor_known_ = false;
  }
  if (modes_changed_) {
    char modes[MODES_BACK_CAPACITY];
    out_.append(modes, compose_modes_back(found_modes_, !keep_raw_position, modes));
    // Origin mode set again moved the cursor home.
    const int origin = mode_bit(ORIGIN_MODE);
    if (!keep_raw_position && (found_modes_ & origin) != (RUN_MODES & origin))
      cursor_known_ = false;
  }
  if (!keep_raw_position) place_cursor(model);
  if (shape_changed_) set_shape(found_shape_);
  show_cursor();
}

namespace {

std::size_t append_text(char* out, std::size_t at, const char* text) {
  while (*text != '\0') out[at++] = *text++;
  return at;
}

std::size_t append_cup(char* out, std::size_t at, long row, long column) {
  at = append_text(out, at, "\x1b[");
  at += write_decimal(static_cast<unsigned>(row), out + at);
  out[at++] = ';';
  at += write_decimal(static_cast<unsigned>(column), out + at);
  out[at++] = 'H';
  return at;
}

// DECSCUSR with that parameter.
std::size_t append_shape(char* out, std::size_t at, long code) {
  at = append_text(out, at, "\x1b[");
  at += write_decimal(static_cast<unsigned>(code), out + at);
  return append_text(out, at, " q");
}

}  // namespace

std::size_t compose_hand_back(const display_hand_back& view, char (&out)[HAND_BACK_CAPACITY]) {
  std::size_t at = 0;
  // Where a report's raw bytes left the cursor, the key row is erased
  // between DECSC and DECRC, which bring it back there.
  const bool keep_raw_position = view.move_cursor == 0;
  if (view.key_row != 0) {
    if (keep_raw_position) at = append_text(out, at, SAVE_CURSOR);
    at = append_cup(out, at, view.key_row, 1);
    at = append_text(out, at, ERASE_TO_END);
    if (keep_raw_position) at = append_text(out, at, RESTORE_CURSOR);
  }
  if (view.modes_changed != 0)
    at += compose_modes_back(view.found_modes, !keep_raw_position, out + at);
  if (!keep_raw_position) at = append_cup(out, at, view.row, view.column);
  if (view.shape_changed != 0) at = append_shape(out, at, view.found_shape);
  return append_text(out, at, SHOW_CURSOR);
}

std::size_t compose_stop_hand_back(const display_hand_back& view, char (&out)[HAND_BACK_CAPACITY]) {
  std::size_t at = 0;
  if (view.modes_changed != 0) {
    // Origin mode goes back only where the cursor is put back after it.
    const bool place_cursor = view.move_cursor != 0;
    at += compose_modes_back(view.found_modes, place_cursor, out);
    const int origin = mode_bit(ORIGIN_MODE);
    if (place_cursor && (view.found_modes & origin) != (RUN_MODES & origin))
      at = append_cup(out, at, view.row, view.column);
  }
  return append_text(out, append_shape(out, at, view.found_shape), SHOW_CURSOR);
}

}  // namespace lira
