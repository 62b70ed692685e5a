#include "console/command_line/amount.hpp"

#include <algorithm>
#include <array>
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

// The number text without its sign blank (and it has no trailing blank).
std::string shown(double value, number_kind kind) {
  number_text_buffer text = number_text(value, kind);
  std::size_t start = text.length > 0 && text.bytes[0] == ' ' ? 1 : 0;
  return std::string(reinterpret_cast<const char*>(text.bytes) + start, text.length - start);
}

}  // namespace

amount_result convert_amount(std::string_view amount, conversion direction) {
  // Nothing past the line's zero byte is read: the line and that byte are
  // all the conversion needs.
  editor_line line;
  if (!typed_line(amount, line)) return {};

  const bool from_tl = direction == conversion::tl_to_ytl;
  parse_result item = parse_number_kernel(
      line.data(), 0, from_tl ? item_type::double_item : item_type::single_item);
  // One item with nothing left over, as the screen accepts a line.
  if (item.error == ERROR_OVERFLOW) return {amount_outcome::out_of_range, {}};
  if (item.error != 0 || item.terminator != 0) return {};

  if (from_tl) {
    std::optional<float> ytl = tl_to_ytl_kernel(item.value);
    if (!ytl) return {amount_outcome::too_large_to_convert, {}};
    return {amount_outcome::converted,
            shown(static_cast<double>(*ytl), number_kind::single_precision)};
  }
  float ytl = static_cast<float>(item.value);
  return {amount_outcome::converted, shown(ytl_to_tl(ytl), number_kind::double_precision)};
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
