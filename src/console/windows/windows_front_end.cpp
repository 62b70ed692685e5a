#include "console/windows/windows_front_end.hpp"

#include <algorithm>
#include <vector>

#include "console/cp857.hpp"
#include "console/hand_back.hpp"
#include "console/redirected/stream_io.hpp"
#include "console/windows/console_break.hpp"
#include "console/windows/key_records.hpp"
#include "lifecycle/errors.hpp"

namespace lira {
namespace {

constexpr UINT CODE_PAGE = 857;
// The cursor's size in percent of a cell: overwrite mode's underline (the
// console's usual small cursor) and insert mode's block.
constexpr DWORD UNDERLINE_SIZE = 25;
constexpr DWORD BLOCK_SIZE = 100;
// Console input modes the run turns off: Ctrl-C as a key, keys as they come
// (no line editing or echo by the console), no mouse or window records, no
// escape sequences in place of key records.
constexpr DWORD RAW_INPUT_OFF = ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                                ENABLE_MOUSE_INPUT | ENABLE_WINDOW_INPUT |
                                ENABLE_VIRTUAL_TERMINAL_INPUT;
// Output modes that the report's raw bytes need: CR and LF act, rows wrap.
constexpr DWORD RAW_OUTPUT_ON = ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT;

bool is_console(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

SHORT coordinate(int value) {
  return static_cast<SHORT>(value);
}

}  // namespace

console_handles find_console_handles() {
  console_handles handles;
  handles.input = GetStdHandle(STD_INPUT_HANDLE);
  handles.output = GetStdHandle(STD_OUTPUT_HANDLE);
  handles.input_console = is_console(handles.input);
  handles.output_console = is_console(handles.output);
  return handles;
}

void windows_screen::start(int& width, int& height, screen_position& cursor) {
  if (!handles_.output_console) return;
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(handles_.output, &info)) return;
  found_code_page_ = GetConsoleOutputCP();
  GetConsoleCursorInfo(handles_.output, &found_cursor_);
  shown_cursor_ = found_cursor_;
  GetConsoleMode(handles_.output, &found_mode_);
  push_undo(undo_slot::display, put_back, this);
  if ((found_mode_ & RAW_OUTPUT_ON) != RAW_OUTPUT_ON) {
    mode_changed_ = SetConsoleMode(handles_.output, found_mode_ | RAW_OUTPUT_ON) != 0;
  }
  SetConsoleOutputCP(CODE_PAGE);
  started_ = true;

  origin_ = {info.srWindow.Left, info.srWindow.Top};
  width = info.srWindow.Right - info.srWindow.Left + 1;
  height = info.srWindow.Bottom - info.srWindow.Top + 1;
  if (width < 1 || height < 2) {
    width = DEFAULT_SCREEN_WIDTH;
    height = DEFAULT_SCREEN_HEIGHT;
  }
  cursor.row = std::clamp(info.dwCursorPosition.Y - origin_.Y + 1, 1, height - 1);
  cursor.column = std::clamp(info.dwCursorPosition.X - origin_.X + 1, 1, width);
}

void windows_screen::draw_row(const screen_model& screen, int row) {
  // Runs of the cells the program wrote; the others still show what they
  // showed before the program took the screen over.
  std::vector<CHAR_INFO>& cells = row_cells_;
  int column = 1;
  while (column <= screen.width()) {
    if (screen.at(row, column).attribute == FOUND_ATTRIBUTE) {
      ++column;
      continue;
    }
    const int first = column;
    cells.clear();
    for (; column <= screen.width() && screen.at(row, column).attribute != FOUND_ATTRIBUTE;
         ++column) {
      const cell& shown = screen.at(row, column);
      CHAR_INFO info{};
      info.Char.UnicodeChar = static_cast<WCHAR>(cp857_to_unicode(shown.byte));
      info.Attributes = shown.attribute;
      cells.push_back(info);
    }
    const auto count = static_cast<int>(cells.size());
    SMALL_RECT area = {coordinate(origin_.X + first - 1), coordinate(origin_.Y + row - 1),
                       coordinate(origin_.X + first + count - 2), coordinate(origin_.Y + row - 1)};
    WriteConsoleOutputW(handles_.output, cells.data(), {coordinate(count), 1}, {0, 0}, &area);
  }
}

// The viewport (rows 1 to H-1) up by `rows`, the key row left in place.
void windows_screen::scroll_viewport(const screen_model& screen, int rows) {
  const SMALL_RECT viewport = {origin_.X, origin_.Y, coordinate(origin_.X + screen.width() - 1),
                               coordinate(origin_.Y + screen.height() - 2)};
  CHAR_INFO blank{};
  blank.Char.UnicodeChar = L' ';
  blank.Attributes = NORMAL_ATTRIBUTE;
  ScrollConsoleScreenBufferW(handles_.output, &viewport, &viewport,
                             {origin_.X, coordinate(origin_.Y - rows)}, &blank);
}

void windows_screen::show_cursor(cursor_shape wanted) {
  CONSOLE_CURSOR_INFO info = found_cursor_;
  info.bVisible = wanted != cursor_shape::hidden;
  if (wanted == cursor_shape::underline) info.dwSize = UNDERLINE_SIZE;
  if (wanted == cursor_shape::block) info.dwSize = BLOCK_SIZE;
  if (info.bVisible != shown_cursor_.bVisible || info.dwSize != shown_cursor_.dwSize) {
    SetConsoleCursorInfo(handles_.output, &info);
    shown_cursor_ = info;
  }
}

void windows_screen::present(screen_model& screen, cursor_shape wanted, bool place_cursor) {
  if (!started_) {
    screen.clear_changes();
    return;
  }
  // Hidden while cells change, so that it never shows half-way.
  if (screen.any_change()) show_cursor(cursor_shape::hidden);
  const int scrolls = screen.take_scrolls();
  if (scrolls > 0) scroll_viewport(screen, scrolls);
  for (int row = 1; row <= screen.height(); ++row) {
    if (screen.row_dirty(row)) draw_row(screen, row);
  }
  for (int beeps = screen.take_beeps(); beeps > 0; --beeps) {
    DWORD written = 0;
    WriteConsoleW(handles_.output, L"\a", 1, &written, nullptr);
  }
  screen.clear_changes();
  // The cursor goes to the print position, hidden or not, unless a report's
  // raw bytes put it where they ended and nothing asks for it.
  if (place_cursor || wanted != cursor_shape::hidden || !raw_placed_) {
    const screen_position at = screen.cursor();
    const int column = std::min(at.column, screen.width());
    SetConsoleCursorPosition(
        handles_.output, {coordinate(origin_.X + column - 1), coordinate(origin_.Y + at.row - 1)});
    raw_placed_ = false;
  }
  show_cursor(wanted);
}

void windows_screen::raw_written() {
  if (!started_) return;
  raw_placed_ = true;
  // The console's window follows raw output down its buffer.
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(handles_.output, &info)) {
    origin_ = {info.srWindow.Left, info.srWindow.Top};
  }
}

void windows_screen::write(const unsigned char* bytes, std::size_t length) {
  write_output(bytes, length);
}

// The last frame; the display slot puts the console back after it.
void windows_screen::end(screen_model& screen) {
  if (!started_ || !undo_armed(undo_slot::display)) return;
  present(screen, cursor_shape::hidden, false);
}

void windows_screen::put_back(void* self) {
  const windows_screen& screen = *static_cast<const windows_screen*>(self);
  SetConsoleCursorInfo(screen.handles_.output, &screen.found_cursor_);
  if (screen.mode_changed_) SetConsoleMode(screen.handles_.output, screen.found_mode_);
  SetConsoleOutputCP(screen.found_code_page_);
}

void console_key_records::start() {
  GetConsoleMode(input_, &found_mode_);
  found_code_page_ = GetConsoleCP();
  push_undo(undo_slot::keyboard, put_back, this);
  mode_changed_ = SetConsoleMode(input_, found_mode_ & ~RAW_INPUT_OFF) != 0;
  SetConsoleCP(CODE_PAGE);
}

void console_key_records::put_back(void* self) {
  console_key_records& records = *static_cast<console_key_records*>(self);
  if (records.mode_changed_) {
    SetConsoleMode(records.input_, records.found_mode_);
    SetConsoleCP(records.found_code_page_);
    records.mode_changed_ = false;
  }
}

bool console_key_records::next_record(INPUT_RECORD& record, bool wait) {
  if (!wait) {
    DWORD count = 0;
    if (!GetNumberOfConsoleInputEvents(input_, &count) || count == 0) return false;
  }
  DWORD read = 0;
  return ReadConsoleInputW(input_, &record, 1, &read) != 0 && read == 1;
}

void console_key_records::discard_records() {
  FlushConsoleInputBuffer(input_);
}

bool windows_keys::next_record(INPUT_RECORD& record, bool wait) {
  if (has_pending_) {
    record = pending_;
    has_pending_ = false;
    return true;
  }
  return records_.next_record(record, wait);
}

bool windows_keys::next_key(key_event& key, bool wait) {
  if (repeats_left_ > 0) {
    --repeats_left_;
    key = repeated_;
    return true;
  }
  INPUT_RECORD record{};
  while (next_record(record, wait)) {
    if (record.EventType != KEY_EVENT) continue;
    const KEY_EVENT_RECORD& pressed = record.Event.KeyEvent;
    if (!key_from_record(pressed, key)) continue;
    if (pressed.bKeyDown && pressed.wRepeatCount > 1) {
      repeated_ = key;
      repeats_left_ = pressed.wRepeatCount - 1u;
    }
    return true;
  }
  return false;
}

void windows_keys::discard_keys() {
  repeats_left_ = 0;
  has_pending_ = false;
  records_.discard_records();
}

void windows_keys::wait_for_input() {
  if (repeats_left_ > 0 || has_pending_) return;
  has_pending_ = next_record(pending_, true);
}

void windows_bytes::start() {
  push_undo(
      undo_slot::input_stream,
      [](void* input) { static_cast<const windows_input*>(input)->put_offset_back(); }, &input_);
}

int windows_bytes::next_byte() {
  unsigned char byte = 0;
  const input_read outcome = input_.next_byte(byte);
  if (outcome == input_read::byte) return byte;
  // A Ctrl-C wins over the input's end that came with it (it ended the
  // pipe's writer too).
  if (outcome == input_read::interrupted || console_interrupted()) break_program();
  return -1;
}

}  // namespace lira
