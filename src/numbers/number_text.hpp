// Number display: the number text of a single or a double.
#pragma once

#include <cstdint>

namespace lira {

enum class number_kind : std::uint8_t { single_precision, double_precision };

// At most 22 characters of number text, plus room for the item's blank.
struct number_text_buffer {
  unsigned char bytes[23];
  std::uint8_t length;
};

// The sign character (blank or "-") followed by the number, without the
// trailing blank. A single is passed widened to a double (exact).
number_text_buffer number_text(double value, number_kind kind);

// The exact double of a single, bit by bit: unlike a hardware conversion it
// also keeps a signalling NaN signalling, so its word stays "1#SNAN".
double widen_single(float value);

}  // namespace lira
