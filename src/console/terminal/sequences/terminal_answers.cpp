#include "console/terminal/sequences/terminal_answers.hpp"

namespace lira {
namespace {

constexpr unsigned char ESC = 0x1B;
// The longest Pt taken: a style is one digit, a space and q.
constexpr std::size_t LONGEST_TEXT = 16;

// "N q" with N from 0 to 6, else -1.
int style_of(std::span<const unsigned char> text) {
  if (text.size() != 3 || text[1] != ' ' || text[2] != 'q') return -1;
  if (text[0] < '0' || text[0] > '6') return -1;
  return text[0] - '0';
}

}  // namespace

found_answer find_cursor_style_answer(std::span<const unsigned char> bytes) {
  for (std::size_t start = 0; start + 1 < bytes.size(); ++start) {
    if (bytes[start] != ESC || bytes[start + 1] != 'P') continue;
    std::size_t at = start + 2;
    if (at < bytes.size() && (bytes[at] == '0' || bytes[at] == '1')) ++at;
    if (at + 1 >= bytes.size() || bytes[at] != '$' || bytes[at + 1] != 'r') continue;
    const std::size_t text_from = at + 2;
    for (std::size_t end = text_from; end + 1 < bytes.size() && end - text_from <= LONGEST_TEXT;
         ++end) {
      if (bytes[end] != ESC) continue;
      if (bytes[end + 1] != '\\') break;
      return {true, start, end + 2 - start, style_of(bytes.subspan(text_from, end - text_from))};
    }
  }
  return {};
}

}  // namespace lira
