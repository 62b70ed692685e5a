#include "console/line_input.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "console/console.hpp"
#include "console/keyboard.hpp"
#include "console/line_editor.hpp"
#include "console/runtime.hpp"
#include "lifecycle/errors.hpp"
#include "lifecycle/messages.hpp"
#include "numbers/parse_number.hpp"

namespace lira {
namespace {

input_statement& statement() {
  return core().input;
}

void put_bytes(std::span<const unsigned char> bytes) {
  put_chars(bytes.data(), bytes.size());
}

// The line end after a typed line; when only standard output is redirected,
// the screen, which showed the typing, gets it too.
void end_typed_line() {
  new_line();
  if (!output_is_console() && input_is_console()) put_char_screen(0x0D);
}

// Splits the edited line at commas and converts each item. Gives false when
// the line does not fit the item list; `error` then holds the run-time error
// that a conversion gave back, if one did.
bool convert_items(std::optional<std::uint16_t>& error) {
  input_statement& input = statement();
  input.count = 0;
  const unsigned char* line = line_editor().buffer.data();
  std::size_t position = 0;
  for (std::size_t i = 0; i < input.types.size(); ++i) {
    std::uint8_t type = input.types[i];
    parse_result result = parse_number_kernel(line, position, static_cast<item_type>(type));
    if (result.error != 0) {
      error = message_number_of(result.error);
      return false;
    }
    if (input.count == MAX_VALUES) return false;
    converted_value& value = input.values[input.count++];
    value.type = type;
    if (type == INPUT_ITEM_SINGLE) {
      // The parser's result is narrowed here, so input_single can copy the bytes out without
      // converting.
      float single = static_cast<float>(result.value);
      std::memcpy(value.bytes, &single, sizeof single);
    } else {
      std::memcpy(value.bytes, &result.value, sizeof result.value);
    }
    bool last = i + 1 == input.types.size();
    // The last item must stop at the zero byte after the text and the others at a comma. For two
    // items "1,2" fits, "1" fails because its first item ends at zero, and "1,2,3" fails because
    // its second ends at a comma.
    if (result.terminator != (last ? 0 : ',')) return false;
    position = result.next;
  }
  return true;
}

// The statement with the prompt's bytes shown as `shown` (the prompt's own
// bytes, perhaps padded to whole blocks).
void run_input(string_value prompt, const print_piece& shown,
               std::span<const unsigned char> items) {
  statement().prompt = prompt;
  std::size_t count = items.size() >= 2 ? std::size_t{items[0]} | std::size_t{items[1]} << 8 : 0;
  statement().flags = items.size() >= 3 ? items[2] : 0;
  const std::size_t end = std::min(items.size(), count + 2);
  statement().types = end > 3 ? items.subspan(3, end - 3) : std::span<const unsigned char>{};
  statement().next = 0;

  for (;;) {
    // The prompt and its question mark, as put_chars of each; the question
    // mark is padded to a whole block.
    static constexpr unsigned char QUESTION_MARK[PIECE_BLOCK] = {'?', ' '};
    const bool question_mark = (statement().flags & INPUT_NO_QUESTION_MARK) == 0;
    const bool line_end = (statement().flags & INPUT_NO_LINE_END) == 0;
    if (line_end && take_read_ahead_line()) {
      // Nothing is shown and no read waits between the prompt and the
      // line: they go out together, with the line end.
      // (The line's buffer holds a whole block however short the line is.)
      const line_editor_state& typed = line_editor();
      static_assert(sizeof typed.buffer >= PIECE_BLOCK);
      const print_piece pieces[] = {
          shown, {QUESTION_MARK, 2, true, true}, {typed.buffer.data(), typed.length, true, true}};
      if (question_mark) {
        put_pieces_line(pieces);
      } else {
        const print_piece without[] = {pieces[0], pieces[2]};
        put_pieces_line(without);
      }
    } else {
      const print_piece pieces[] = {shown, {QUESTION_MARK, 2, true, true}};
      put_pieces({pieces, question_mark ? std::size_t{2} : std::size_t{1}});
      edit_line();
      if (line_end) end_typed_line();
    }

    std::optional<std::uint16_t> error;
    if (convert_items(error)) {
      statement().types = {};
      return;
    }
    statement().count = 0;
    new_line();
    if (error) {
      put_bytes(message_text(*error));
      new_line();
    }
    put_bytes(message_text(MSG_REDO_FROM_START));
    new_line();
  }
}

}  // namespace

void input_begin(string_value prompt, std::span<const unsigned char> items) {
  run_input(prompt, {prompt.bytes().data(), prompt.length()}, items);
}

void input_begin(const print_piece& prompt, std::span<const unsigned char> items) {
  run_input(string_value::constant(prompt.bytes, prompt.length), prompt, items);
}

void input_single(float& variable) {
  if (statement().next >= statement().count) return;
  // `next` advances before the type is checked, so a step of the wrong type still uses up its
  // value and leaves the variable alone.
  const converted_value& value = statement().values[statement().next++];
  if (value.type == INPUT_ITEM_SINGLE) std::memcpy(&variable, value.bytes, sizeof variable);
}

void input_double(double& variable) {
  if (statement().next >= statement().count) return;
  const converted_value& value = statement().values[statement().next++];
  if (value.type == INPUT_ITEM_DOUBLE) std::memcpy(&variable, value.bytes, sizeof variable);
}

void input_end() {
  statement().count = 0;
  statement().types = {};
  statement().next = 0;
  // The release must come before the assignment, which overwrites the only handle kept here.
  release_string(statement().prompt);
  statement().prompt = string_value{};
}

}  // namespace lira
