#include "console/command_line/amount.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "lifecycle/errors.hpp"
#include "numbers/conversions.hpp"
#include "numbers/number_text.hpp"
#include "numbers/parse_number.hpp"

namespace lira {
namespace {

using editor_line = std::array<unsigned char, AMOUNT_MAX_LENGTH + 1>;

// The line the screen's editor holds once the amount's bytes are typed, ended
// by its zero byte, and its length; nothing when the editor would hold
// another line. A TAB is the Tab key there: blanks up to the next multiple of
// 8. Any other control byte (a zero byte among them) is a key, not a
// character of the line. A character or a TAB's blanks that do not fit would
// be refused with a beep, leaving a line other than the one given.
std::optional<std::size_t> typed_line(std::string_view amount, editor_line& line) {
  std::size_t length = 0;
  for (char c : amount) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\t') {
      const std::size_t blanks = 8 - length % 8;
      if (length + blanks > AMOUNT_MAX_LENGTH) return std::nullopt;
      std::fill_n(line.begin() + static_cast<std::ptrdiff_t>(length), blanks, ' ');
      length += blanks;
    } else if (byte < 0x20 || length == AMOUNT_MAX_LENGTH) {
      return std::nullopt;
    } else {
      line[length++] = byte;
    }
  }
  line[length] = 0;
  return length;
}

// The number text without its sign blank (and it has no trailing blank), at
// most 22 characters either way: copied as 22 bytes in one fixed-size move,
// those past the text written over by what follows.
std::uint8_t shown(double value, number_kind kind, char* out) {
  constexpr std::size_t MOVED = sizeof number_text_buffer::bytes - 1;
  static_assert(MOVED < AMOUNT_TEXT_ROOM);
  const number_text_buffer text = number_text(value, kind);
  const std::size_t start = text.bytes[0] == ' ' ? 1 : 0;
  std::memcpy(out, text.bytes + start, MOVED);
  return static_cast<std::uint8_t>(text.length - start);
}

}  // namespace

amount_text convert_line(const unsigned char* line, conversion direction, char* out) {
  const bool from_tl = direction == conversion::tl_to_ytl;
  parse_result item =
      parse_number_kernel(line, 0, from_tl ? item_type::double_item : item_type::single_item);
  // One item with nothing left over, as the screen accepts a line.
  if (item.error == ERROR_OVERFLOW) return {amount_outcome::out_of_range, 0};
  if (item.error != 0 || item.terminator != 0) return {};

  if (from_tl) {
    std::optional<float> ytl = tl_to_ytl_kernel(item.value);
    if (!ytl) return {amount_outcome::too_large_to_convert, 0};
    return {amount_outcome::converted,
            shown(static_cast<double>(*ytl), number_kind::single_precision, out)};
  }
  float ytl = static_cast<float>(item.value);
  return {amount_outcome::converted, shown(ytl_to_tl(ytl), number_kind::double_precision, out)};
}

amount_text convert_amount(std::string_view amount, conversion direction, char* out) {
  // Nothing past the line's zero byte is read: the line and that byte are
  // all the conversion needs.
  editor_line line;
  if (!typed_line(amount, line)) return {};
  return convert_line(line.data(), direction, out);
}

std::string escaped_amount(std::string_view amount) {
  static constexpr char HEX[] = "0123456789abcdef";
  std::string out;
  out.reserve(amount.size());
  for (char c : amount) {
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      out += c;
    } else {
      out += "\\x";
      out += HEX[byte >> 4];
      out += HEX[byte & 0xF];
    }
  }
  return out;
}

}  // namespace lira
