/*
 * Packs the message list into one byte table at compile time and finds texts in it by number.
 * message_text first maps an error number to its message number, then has find_message walk the
 * packed bytes, and falls back to one fixed entry when the number is missing. The spans handed out
 * point into the constant table, so they stay valid for the whole run and nobody frees them.
 */
#include "lifecycle/messages.hpp"

#include <array>
#include <string_view>

#include "lifecycle/errors.hpp"

namespace lira {
namespace {

using namespace std::string_view_literals;

struct message_entry {
  std::uint16_t number;
  std::string_view text;  // code page 857 bytes, without the zero byte
};

// The texts in table order. The fatal entries carry their own line ends; R6004
// alone ends without one.
constexpr message_entry MESSAGES[] = {
    {0x1002, "Syntax error"sv},
    {0x1003, "RETURN without GOSUB"sv},
    {0x1004, "Out of DATA"sv},
    {0x1005, "Illegal function call"sv},
    {0x1006, "Overflow"sv},
    {0x1007, "Out of memory"sv},
    {0x1009, "Subscript out of range"sv},
    {0x100A, "Duplicate definition"sv},
    {0x100B, "Division by zero"sv},
    {0x100D, "Type mismatch"sv},
    {0x100E, "Out of string space"sv},
    {0x1010, "String formula too complex"sv},
    {0x1013, "No RESUME"sv},
    {0x1014, "RESUME without error"sv},
    {0x1033, "Internal error"sv},
    {0x1044, "Device unavailable"sv},
    {0x1046, "Permission denied"sv},
    {0x1049, "Feature unavailable"sv},
    {0x1050, "Feature removed"sv},
    {0x10FF, "Unprintable error"sv},
    {0x8000, "Redo from start"sv},
    {0x8001, "Bytes free"sv},
    {0x8006, "Random-number seed (-32768 to 32767)"sv},
    {0x8007, "Hit any key to return to system"sv},
    {0x8008, " in "sv},
    {0x8009, " of "sv},
    {0x800A, "line "sv},
    {0x800B, "module "sv},
    {0x800C, " at address "sv},
    {0x800D, "*Break*"sv},
    {0x9000, "String space corrupt"sv},
    {0x9006, "STOP"sv},
    {0x9007, "Out of stack space"sv},
    {0x9400, "No line number in "sv},
    {0x9801, "Error during run-time initialization"sv},
    {0x9802, "Out of memory"sv},
    {0x9803, "DOS memory-arena error"sv},
    {0x9804, "Far heap corrupt"sv},
    {0x9A00, "R6000\r\n- stack overflow\r\n"sv},
    {0x9A02, "R6002\r\n- floating point not loaded\r\n"sv},
    {0x9A03, "R6003\r\n- integer divide by 0\r\n"sv},
    {0x9A04, "R6004\r\n- DOS 2.10 or later required"sv},
    {0x9A08, "R6008\r\n- not enough space for arguments\r\n"sv},
    {0x9A09, "R6009\r\n- not enough space for environment\r\n"sv},
    {0x9A0C, "R6012\r\n- illegal near pointer use\r\n"sv},
    {0x9A0D, "R6013\r\n- illegal far pointer use\r\n"sv},
    {0x9A0E, "R6014\r\n- control-BREAK encountered\r\n"sv},
    {0x9A0F, "R6015\r\n- unexpected interrupt\r\n"sv},
    {0x9AFF, "\r\nrun-time error "sv},
};

constexpr std::string_view TABLE_TAG = "<<FMSG>>"sv;
constexpr std::uint16_t END_MARK = 0xFFFF;

// The tag and the end mark, then for each entry its number, text and zero byte: "STOP" takes 2 + 4
// + 1 = 7 bytes. This has to match what build_table writes, since the result is the array's size.
constexpr std::size_t table_size() {
  std::size_t size = TABLE_TAG.size() + 2;
  for (const auto& entry : MESSAGES) size += 2 + entry.text.size() + 1;
  return size;
}

constexpr std::array<unsigned char, table_size()> build_table() {
  std::array<unsigned char, table_size()> table{};
  std::size_t at = 0;
  auto put_number = [&](std::uint16_t number) {
    // Low byte first, whatever the host's byte order: 9006h is stored as 06h 90h, and find_message
    // puts it together the same way.
    table[at++] = static_cast<unsigned char>(number & 0xFF);
    table[at++] = static_cast<unsigned char>(number >> 8);
  };
  for (char c : TABLE_TAG) table[at++] = static_cast<unsigned char>(c);
  for (const auto& entry : MESSAGES) {
    put_number(entry.number);
    for (char c : entry.text) table[at++] = static_cast<unsigned char>(c);
    table[at++] = 0;
  }
  put_number(END_MARK);
  return table;
}

constexpr auto MESSAGE_TABLE = build_table();

// No text may hold a zero byte or be taken for the end mark.
constexpr bool texts_are_well_formed() {
  for (const auto& entry : MESSAGES) {
    // An entry numbered FFFFh would end the walk early and hide the entries after it, and an empty
    // text would break message_text's promise never to give an empty one.
    if (entry.number == END_MARK || entry.text.empty()) return false;
    for (char c : entry.text)
      if (c == '\0') return false;
  }
  return true;
}
// A bad entry stops the build, so find_message can walk the table without checking the texts at
// run time.
static_assert(texts_are_well_formed());

}  // namespace

std::span<const unsigned char> message_table() {
  return MESSAGE_TABLE;
}

// Walks the entries from the first, as the table is laid out; no allocation,
// so the fault handler may use it too.
std::optional<std::span<const unsigned char>> find_message(std::uint16_t number) {
  // The walk starts just after the eight tag bytes. Each entry's zero byte gives both the length
  // of its text and the place of the next number, so entries can only be reached in order; with
  // duplicate numbers the first would win.
  std::size_t at = TABLE_TAG.size();
  while (at + 2 <= MESSAGE_TABLE.size()) {
    auto entry = static_cast<std::uint16_t>(MESSAGE_TABLE[at] | (MESSAGE_TABLE[at + 1] << 8));
    if (entry == END_MARK) break;
    std::size_t text = at + 2;
    std::size_t end = text;
    while (MESSAGE_TABLE[end] != 0) ++end;
    if (entry == number)
      return std::span<const unsigned char>(MESSAGE_TABLE.data() + text, end - text);
    at = end + 1;
  }
  return std::nullopt;
}

std::span<const unsigned char> message_text(std::uint16_t number) {
  if (auto text = find_message(message_number_of(number))) return *text;
  // This dereference relies on the 10FFh entry staying in MESSAGES. Number 8, for example, becomes
  // 1008h, which has no entry, and gives "Unprintable error".
  return *find_message(MSG_UNPRINTABLE_ERROR);
}

}  // namespace lira
