// Number display: special values, then the two roundings, then the layout.
#include "numbers/number_text.hpp"

#include <bit>

#include "numbers/decimal_digits.hpp"
#include "numbers/round_digits.hpp"

namespace lira {

namespace {

constexpr std::uint64_t SIGN_BIT = std::uint64_t{1} << 63;
constexpr std::uint64_t EXPONENT_FIELD = std::uint64_t{0x7FF} << 52;
constexpr std::uint64_t FRACTION_FIELD = (std::uint64_t{1} << 52) - 1;
constexpr std::uint64_t QUIET_BIT = std::uint64_t{1} << 51;

// The words of the values that are not finite, as counted strings.
struct counted_word {
  std::uint8_t length;
  char text[7];
};
constexpr counted_word WORD_INF = {5, "1#INF"};
constexpr counted_word WORD_IND = {5, "1#IND"};
constexpr counted_word WORD_QNAN = {6, "1#QNAN"};
constexpr counted_word WORD_SNAN = {6, "1#SNAN"};

const counted_word& special_word(std::uint64_t bits) {
  std::uint64_t fraction = bits & FRACTION_FIELD;
  if (fraction == 0) return WORD_INF;
  if ((bits & SIGN_BIT) != 0 && fraction == QUIET_BIT) return WORD_IND;
  return (fraction & QUIET_BIT) != 0 ? WORD_QNAN : WORD_SNAN;
}

class text_builder {
 public:
  explicit text_builder(bool negative) { put(negative ? '-' : ' '); }
  void put(char c) { text_.bytes[text_.length++] = static_cast<unsigned char>(c); }
  void put_digit(std::uint8_t d) { put(static_cast<char>('0' + d)); }
  void put_zeros(int n) {
    for (int i = 0; i < n; ++i) put('0');
  }
  number_text_buffer done() const { return text_; }

 private:
  number_text_buffer text_{};
};

// The word laid out like a digit string with one place before the point.
number_text_buffer word_text(const counted_word& word, bool negative) {
  text_builder text(negative);
  text.put(word.text[0]);
  text.put('.');
  for (int i = 1; i < word.length; ++i) text.put(word.text[i]);
  return text.done();
}

number_text_buffer layout(const integer_digits& value, bool negative, int precision, char letter) {
  text_builder text(negative);
  const int m = value.count;
  const int e = value.e;
  const auto digits = [&](int from, int to) {
    for (int i = from; i < to; ++i) text.put_digit(value.digits[i]);
  };
  bool plain = (e >= -precision && e <= precision) && m + e <= precision;
  if (plain) {
    if (e >= 0) {
      digits(0, m);
      text.put_zeros(e);
    } else if (e > -m) {
      digits(0, m + e);
      text.put('.');
      digits(m + e, m);
    } else {
      text.put('.');
      text.put_zeros(-(m + e));
      digits(0, m);
    }
    return text.done();
  }
  int x = e + m - 1;
  text.put_digit(value.digits[0]);
  if (m > 1) {
    text.put('.');
    digits(1, m);
  }
  text.put(letter);
  text.put(x >= 0 ? '+' : '-');
  int magnitude = x >= 0 ? x : -x;
  if (magnitude >= 100) text.put_digit(static_cast<std::uint8_t>(magnitude / 100));
  text.put_digit(static_cast<std::uint8_t>(magnitude / 10 % 10));
  text.put_digit(static_cast<std::uint8_t>(magnitude % 10));
  return text.done();
}

}  // namespace

double widen_single(float value) {
  auto bits = std::bit_cast<std::uint32_t>(value);
  std::uint64_t sign = std::uint64_t{bits >> 31} << 63;
  std::uint32_t field = (bits >> 23) & 0xFF;
  std::uint64_t fraction = bits & 0x7FFFFF;
  std::uint64_t wide = sign;
  if (field == 0xFF) {
    wide |= EXPONENT_FIELD | (fraction << 29);  // payload and quiet bit kept in place
  } else if (field != 0) {
    wide |= (std::uint64_t{field} + 896) << 52 | (fraction << 29);
  } else if (fraction != 0) {
    // A subnormal single is fraction·2^-149 with its leading bit at p < 23.
    int p = 63 - std::countl_zero(fraction);
    wide |= std::uint64_t(p + 874) << 52 | ((fraction << (52 - p)) & FRACTION_FIELD);
  }
  return std::bit_cast<double>(wide);
}

number_text_buffer number_text(double value, number_kind kind) {
  const bool is_single = kind == number_kind::single_precision;
  const int precision = is_single ? 7 : 15;
  const char letter = is_single ? 'E' : 'D';

  auto bits = std::bit_cast<std::uint64_t>(value);
  bool negative = (bits & SIGN_BIT) != 0;
  if ((bits & EXPONENT_FIELD) == EXPONENT_FIELD) return word_text(special_word(bits), negative);
  std::uint64_t magnitude_bits = bits & ~SIGN_BIT;
  if (magnitude_bits == 0) {
    text_builder text(false);
    text.put('0');
    return text.done();
  }
  digit_record record = decimal_digits(std::bit_cast<double>(magnitude_bits));
  return layout(round_digits(integer_digits_of(record), precision), negative, precision, letter);
}

}  // namespace lira
