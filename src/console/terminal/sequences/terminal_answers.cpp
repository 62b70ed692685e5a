#include "console/terminal/sequences/terminal_answers.hpp"

#include "console/terminal/sequences/decimal.hpp"
#include "console/terminal/sequences/terminal_modes.hpp"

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

std::size_t compose_mode_requests(char (&out)[MODE_REQUESTS_CAPACITY]) {
  std::size_t at = 0;
  for (const terminal_mode& mode : TERMINAL_MODES) {
    out[at++] = ESC;
    out[at++] = '[';
    if (mode.dec_private) out[at++] = '?';
    at += write_decimal(static_cast<unsigned>(mode.number), out + at);
    out[at++] = '$';
    out[at++] = 'p';
  }
  return at;
}

namespace {

// Digits at `at` (at most `most` of them) as a number, `at` moved past
// them; -1 when there are none.
int number_at(std::span<const unsigned char> bytes, std::size_t& at, std::size_t most) {
  int value = -1;
  for (std::size_t count = 0; at < bytes.size() && count < most; ++count, ++at) {
    if (bytes[at] < '0' || bytes[at] > '9') break;
    value = (value < 0 ? 0 : value * 10) + (bytes[at] - '0');
  }
  return value;
}

}  // namespace

found_mode_report find_mode_report(std::span<const unsigned char> bytes) {
  for (std::size_t start = 0; start + 1 < bytes.size(); ++start) {
    if (bytes[start] != ESC || bytes[start + 1] != '[') continue;
    std::size_t at = start + 2;
    const bool dec_private = at < bytes.size() && bytes[at] == '?';
    if (dec_private) ++at;
    const int number = number_at(bytes, at, 5);
    if (number < 0 || at >= bytes.size() || bytes[at] != ';') continue;
    ++at;
    const int state = number_at(bytes, at, 1);
    if (state < 0 || at + 1 >= bytes.size() || bytes[at] != '$' || bytes[at + 1] != 'y') continue;
    for (std::size_t mode = 0; mode < TERMINAL_MODE_COUNT; ++mode) {
      if (TERMINAL_MODES[mode].number != number || TERMINAL_MODES[mode].dec_private != dec_private)
        continue;
      const bool known = state >= 1 && state <= 4;
      return {true, start, at + 2 - start, mode, known, state == 1 || state == 3};
    }
  }
  return {};
}

}  // namespace lira
