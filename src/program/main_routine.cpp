#include "program/main_routine.hpp"

#include <string_view>

#include "console/console.hpp"
#include "console/keyboard.hpp"
#include "console/line_input.hpp"
#include "console/strings.hpp"
#include "lifecycle/errors.hpp"
#include "numbers/conversions.hpp"
#include "program/statements.hpp"
#include "program/texts.hpp"

namespace lira {
namespace {

enum class state { main_menu, ytl_to_tl, tl_to_ytl, farewell };

// The program's variables, alive for the whole run.
struct program_variables {
  string_variable menu_key;
  // Held in single precision even though the conversion's result is a double: an entered 0.1 is
  // multiplied as 0.100000001490116.
  float ytl_amount = 0;
  double tl_amount = 0;
};

// Never destroyed: an ending may still reach them while the process's
// objects are torn down.
union variable_storage {
  // A union neither constructs nor destroys a member of class type by itself, so this constructor
  // starts the variables and the empty destructor leaves them alive at exit.
  variable_storage() : variables() {}
  ~variable_storage() {}
  program_variables variables;
} storage;

program_variables& variables() {
  return storage.variables;
}

// print_string_line of a constant text: one item and the line end.
template <const std::string_view& TEXT>
void print_text_line() {
  print_line_of(text_item<TEXT>());
}

// The string step's equality of the key in menu_key and a one-byte key text:
// the same length and the same byte.
bool is_key(std::span<const unsigned char> key, std::string_view key_text) {
  return key.size() == 1 && key[0] == static_cast<unsigned char>(key_text[0]);
}

}  // namespace

int poll_menu_keys(const polling_statements& at) {
  for (;;) {
    set_statement(at.poll);
    poll_key_into(variables().menu_key);
    // Neither side is a temporary, so the comparisons release nothing and
    // come down to the bytes.
    const std::span<const unsigned char> key = variables().menu_key.value().bytes();
    set_statement(at.if_one);
    if (is_key(key, texts::KEY_ONE)) return 1;
    set_statement(at.if_two);
    if (is_key(key, texts::KEY_TWO)) return 2;
    set_statement(at.if_three);
    if (is_key(key, texts::KEY_THREE)) return 3;
  }
}

namespace {

state main_menu() {
  set_statement(statement::MENU_CLEAR);
  clear_screen();
  set_statement(statement::MENU_TITLE);
  print_text_line<texts::TITLE>();
  set_statement(statement::MENU_LINE_ONE);
  print_text_line<texts::MENU_LINE_ONE>();
  set_statement(statement::MENU_LINE_TWO);
  print_text_line<texts::MENU_LINE_TWO>();
  set_statement(statement::MENU_LINE_THREE);
  print_text_line<texts::MENU_LINE_THREE>();
  switch (poll_menu_keys({statement::MENU_POLL, statement::MENU_IF_ONE, statement::MENU_IF_TWO,
                          statement::MENU_IF_THREE})) {
    case 1:
      return state::ytl_to_tl;
    case 2:
      return state::tl_to_ytl;
    default:
      return state::farewell;
  }
}

// After a result: 1 leads to the main menu, 2 to the same screen again.
state after_result(int key, state same_screen) {
  if (key == 1) return state::main_menu;
  if (key == 2) return same_screen;
  // Only 3 is left here, given what poll_menu_keys returns.
  return state::farewell;
}

state ytl_to_tl_screen() {
  set_statement(statement::YTL_CLEAR);
  clear_screen();
  set_statement(statement::YTL_INPUT);
  input_begin(text_item<texts::YTL_PROMPT>(), texts::SINGLE_ITEM_LIST);
  input_single(variables().ytl_amount);
  input_end();
  set_statement(statement::YTL_MULTIPLY);
  variables().tl_amount = ytl_to_tl(variables().ytl_amount);
  set_statement(statement::YTL_RESULT);
  number_text_buffer amount =
      number_text(widen_single(variables().ytl_amount), number_kind::single_precision);
  number_text_buffer result = number_text(variables().tl_amount, number_kind::double_precision);
  print_line_of(number_item(amount), text_item<texts::YTL_SEPARATOR>(), number_item(result),
                text_item<texts::YTL_TAIL>());
  set_statement(statement::YTL_MENU_LINE);
  print_text_line<texts::AFTER_RESULT_MENU>();
  int key = poll_menu_keys(
      {statement::YTL_POLL, statement::YTL_IF_ONE, statement::YTL_IF_TWO, statement::YTL_IF_THREE});
  return after_result(key, state::ytl_to_tl);
}

state tl_to_ytl_screen() {
  set_statement(statement::TL_CLEAR);
  clear_screen();
  set_statement(statement::TL_INPUT);
  input_begin(text_item<texts::TL_PROMPT>(), texts::DOUBLE_ITEM_LIST);
  input_double(variables().tl_amount);
  input_end();
  // A quotient too large for a single raises "Overflow" here, before
  // anything of the result line is printed.
  set_statement(statement::TL_DIVIDE);
  variables().ytl_amount = tl_to_ytl(variables().tl_amount);
  set_statement(statement::TL_RESULT);
  number_text_buffer amount = number_text(variables().tl_amount, number_kind::double_precision);
  number_text_buffer result =
      number_text(widen_single(variables().ytl_amount), number_kind::single_precision);
  print_line_of(number_item(amount), text_item<texts::TL_SEPARATOR>(), number_item(result),
                text_item<texts::TL_TAIL>());
  set_statement(statement::TL_MENU_LINE);
  print_text_line<texts::AFTER_RESULT_MENU>();
  int key = poll_menu_keys(
      {statement::TL_POLL, statement::TL_IF_ONE, statement::TL_IF_TWO, statement::TL_IF_THREE});
  return after_result(key, state::tl_to_ytl);
}

[[noreturn]] void farewell() {
  set_statement(statement::FAREWELL_PRINT);
  print_text_line<texts::FAREWELL>();
  set_statement(statement::FAREWELL_END);
  end_program();
}

}  // namespace

void zero_variables() {
  assign_string(variables().menu_key, string_value());
  variables().ytl_amount = 0;
  variables().tl_amount = 0;
}

// Gives 4 + 4 + 8 = 16 bytes. The descriptor is counted as a fixed 4, not as
// sizeof(string_variable), so a field added to program_variables must be added here by hand.
std::size_t variable_area_size() {
  // The string descriptor (offset and length, 16 bits each), a single and a double.
  return 4 + sizeof(float) + sizeof(double);
}

void main_routine() {
  state current = state::main_menu;
  for (;;) {
    // Choosing the same screen again is another pass of this loop, not a nested call, so the stack
    // does not grow however long the program runs.
    switch (current) {
      case state::main_menu:
        current = main_menu();
        break;
      case state::ytl_to_tl:
        current = ytl_to_tl_screen();
        break;
      case state::tl_to_ytl:
        current = tl_to_ytl_screen();
        break;
      case state::farewell:
        farewell();
    }
  }
}

}  // namespace lira
