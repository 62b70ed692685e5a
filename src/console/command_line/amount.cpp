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

// Bytes the screen's line editor can never hold: the control bytes (a zero
// byte among them) are keys there, not characters of the line.
bool typable(std::string_view amount) {
  if (amount.size() > AMOUNT_MAX_LENGTH) return false;
  for (char c : amount) {
    if (static_cast<unsigned char>(c) < 0x20) return false;
  }
  return true;
}

// The number text without its sign blank (and it has no trailing blank).
std::string shown(double value, number_kind kind) {
  number_text_buffer text = number_text(value, kind);
  std::size_t start = text.length > 0 && text.bytes[0] == ' ' ? 1 : 0;
  return std::string(reinterpret_cast<const char*>(text.bytes) + start, text.length - start);
}

}  // namespace

amount_result convert_amount(std::string_view amount, conversion direction) {
  if (!typable(amount)) return {};
  // The editor's line ends with a zero byte, and nothing past it is read:
  // the amount and that byte are all the line needs.
  std::array<unsigned char, AMOUNT_MAX_LENGTH + 1> line;
  std::copy(amount.begin(), amount.end(), line.begin());
  line[amount.size()] = 0;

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
