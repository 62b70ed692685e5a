#include "console/terminal/sequences/terminal_answers.hpp"

#include <initializer_list>

#include "console/terminal/sequences/decimal.hpp"
#include "console/terminal/sequences/terminal_modes.hpp"

namespace lira {
namespace {

constexpr unsigned char ESC = 0x1B;
constexpr unsigned char C1_DCS = 0x90;
constexpr unsigned char C1_CSI = 0x9B;
constexpr unsigned char C1_ST = 0x9C;
constexpr unsigned char UTF8_C1_LEAD = 0xC2;  // U+0080..U+00BF: C2 80..C2 BF
// The longest Pt taken: a style is one digit, a space and q.
constexpr std::size_t LONGEST_TEXT = 16;
// The most digits of a row or a column.
constexpr std::size_t LONGEST_NUMBER = 5;

// How a control at `at` reads: its length, 0 when it is not there, or
// `cut` when the bytes end inside it.
struct control_at {
  std::size_t length = 0;
  bool cut = false;
};

// The control in its 7-bit form ESC `seven_bit`, or its C1 byte as itself
// or UTF-8 encoded.
control_at control(std::span<const unsigned char> bytes, std::size_t at, unsigned char seven_bit,
                   unsigned char c1) {
  if (at >= bytes.size()) return {0, true};
  const unsigned char first = bytes[at];
  if (first == c1) return {1, false};
  if (first != ESC && first != UTF8_C1_LEAD) return {};
  if (at + 1 >= bytes.size()) return {0, true};
  const unsigned char second = bytes[at + 1];
  if ((first == ESC && second == seven_bit) || (first == UTF8_C1_LEAD && second == c1))
    return {2, false};
  return {};
}

answer_match no_answer() {
  return {};
}
answer_match incomplete() {
  return {answer_status::incomplete, 0, {}};
}
answer_match answer(std::size_t length, terminal_answer what) {
  return {answer_status::answer, length, what};
}
answer_match broken(std::size_t length) {
  return answer(length, {answer_kind::none, 0, 0, -1});
}

// "N q" with N from 0 to 6, else -1.
int style_of(std::span<const unsigned char> text) {
  if (text.size() != 3 || text[1] != ' ' || text[2] != 'q') return -1;
  if (text[0] < '0' || text[0] > '6') return -1;
  return text[0] - '0';
}

// CSI row ; column R, the introducer `from` bytes long.
answer_match match_position(std::span<const unsigned char> bytes, std::size_t from,
                            bool no_more_bytes) {
  const answer_match cut = no_more_bytes ? no_answer() : incomplete();
  int numbers[2] = {0, 0};
  std::size_t at = from;
  for (int k = 0; k < 2; ++k) {
    const std::size_t digits_from = at;
    while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9') {
      if (at - digits_from == LONGEST_NUMBER) return no_answer();
      numbers[k] = numbers[k] * 10 + (bytes[at] - '0');
      ++at;
    }
    if (at == bytes.size()) return cut;
    if (at == digits_from || bytes[at] != (k == 0 ? ';' : 'R')) return no_answer();
    ++at;
  }
  return answer(at, {answer_kind::position, numbers[0], numbers[1], -1});
}

// DCS Ps $ r Pt ST, the introducer `from` bytes long.
answer_match match_status_string(std::span<const unsigned char> bytes, std::size_t from,
                                 awaited_answers awaited, bool no_more_bytes) {
  const std::size_t n = bytes.size();
  // DCS alone may be Alt+Shift+P: it waits for more only while an answer may come.
  if (from == n) return awaited.style && !no_more_bytes ? incomplete() : no_answer();
  std::size_t at = from;
  if (bytes[at] == '0' || bytes[at] == '1') ++at;
  for (const char expected : {'$', 'r'}) {
    if (at == n) return no_more_bytes ? no_answer() : incomplete();
    if (bytes[at] != static_cast<unsigned char>(expected)) return no_answer();
    ++at;
  }
  // From here on no key can be meant: what does not end well is dropped.
  const std::size_t text_from = at;
  for (; at < n && at - text_from <= LONGEST_TEXT; ++at) {
    const control_at end = control(bytes, at, '\\', C1_ST);
    if (end.cut) break;
    if (end.length > 0) {
      const int style = style_of(bytes.subspan(text_from, at - text_from));
      return answer(at + end.length, {answer_kind::style, 0, 0, style});
    }
    // Another control breaks the answer; it starts afresh.
    if (bytes[at] == ESC || bytes[at] == C1_DCS || bytes[at] == C1_CSI) return broken(at);
  }
  if (at - text_from > LONGEST_TEXT) return broken(at);
  return no_more_bytes ? broken(n) : incomplete();
}

}  // namespace

awaited_answers after_answer(awaited_answers awaited, const terminal_answer& answer) {
  if (answer.kind == answer_kind::position) return {};
  if (answer.kind == answer_kind::style) awaited.style = false;
  return awaited;
}

answer_match match_answer(std::span<const unsigned char> bytes, awaited_answers awaited,
                          bool no_more_bytes) {
  if (awaited.position) {
    const control_at csi = control(bytes, 0, '[', C1_CSI);
    if (csi.length > 0) return match_position(bytes, csi.length, no_more_bytes);
  }
  const control_at dcs = control(bytes, 0, 'P', C1_DCS);
  if (dcs.length > 0) return match_status_string(bytes, dcs.length, awaited, no_more_bytes);
  return no_answer();
}

found_answer find_answer(std::span<const unsigned char> bytes, answer_kind kind) {
  const awaited_answers awaited{kind == answer_kind::position, kind == answer_kind::style};
  for (std::size_t start = 0; start < bytes.size(); ++start) {
    const answer_match match = match_answer(bytes.subspan(start), awaited, false);
    if (match.status == answer_status::answer && match.answer.kind == kind)
      return {true, start, match.length, match.answer};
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
