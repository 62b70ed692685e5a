// Number display: special values, then the two roundings, then the layout.
#include "numbers/number_text.hpp"

#include <bit>
#include <cstring>

#include "numbers/decimal_digits.hpp"
#include "numbers/extended.hpp"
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

// The two-digit pairs "00" … "99", for writing digits two at a time.
constexpr char DIGIT_PAIRS[201] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The number is built in a 128-bit register holding up to 16 characters,
// the first in the lowest byte, and stored with one fixed-size copy.
constexpr uint128 ASCII_ZEROS = ~uint128{0} / 0xFF * '0';  // sixteen '0'

std::uint32_t pair_at(std::uint32_t n) {  // the two characters of n < 100
  std::uint16_t pair;
  std::memcpy(&pair, DIGIT_PAIRS + 2 * n, 2);
  return pair;
}

std::uint64_t eight_characters(std::uint32_t n) {  // n < 10^8, leading zeros kept
  std::uint32_t high = n / 10000;
  std::uint32_t low = n % 10000;
  return std::uint64_t{pair_at(high / 100)} | std::uint64_t{pair_at(high % 100)} << 16 |
         std::uint64_t{pair_at(low / 100)} << 32 | std::uint64_t{pair_at(low % 100)} << 48;
}

// The m digits of n, left-aligned; the bytes above them are zero.
uint128 digit_characters(std::uint64_t n, int m) {
  uint128 all = eight_characters(static_cast<std::uint32_t>(n / 100000000)) |
                uint128{eight_characters(static_cast<std::uint32_t>(n % 100000000))} << 64;
  return all >> (8 * (16 - m));
}

// The low `count` bytes of x (count 0 to 15).
uint128 low_bytes(uint128 x, int count) {
  return x & ((uint128{1} << (8 * count)) - 1);
}

number_text_buffer layout(const integer_digits& value, bool negative, int precision, char letter) {
  const int m = value.count;
  const int e = value.e;
  const uint128 digits = digit_characters(value.digits, m);
  number_text_buffer text{};
  text.bytes[0] = negative ? '-' : ' ';
  uint128 word = 0;
  int length = 0;
  std::uint64_t suffix = 0;  // the exponent part, at most 5 characters
  int suffix_length = 0;

  if (e >= -precision && e <= precision && m + e <= precision) {
    if (e >= 0) {  // the digits and e zeros: at most P characters
      word = digits | ASCII_ZEROS << (8 * m);
      length = m + e;
    } else if (e > -m) {  // a point inside the digits: m + 1 <= 16 characters
      int before = m + e;
      word = low_bytes(digits, before) | uint128{'.'} << (8 * before) |
             (digits >> (8 * before)) << (8 * (before + 1));
      length = m + 1;
    } else {  // a point, zeros, the digits: 1 − e <= 16 characters, no zero before the point
      int zeros = -(m + e);
      word = uint128{'.'} | low_bytes(ASCII_ZEROS, zeros) << 8 | digits << (8 * (1 + zeros));
      length = 1 + zeros + m;
    }
  } else {
    int x = e + m - 1;
    word = (digits & 0xFF) | uint128{'.'} << 8 | (digits >> 8) << 16;
    length = m > 1 ? m + 1 : 1;
    auto magnitude = static_cast<std::uint32_t>(x >= 0 ? x : -x);
    suffix = static_cast<std::uint64_t>(static_cast<unsigned char>(letter)) |
             std::uint64_t{x >= 0 ? 0x2BU : 0x2DU} << 8;  // '+' or '-'
    suffix_length = 2;
    if (magnitude >= 100) suffix |= std::uint64_t{'0' + magnitude / 100} << (8 * suffix_length++);
    suffix |= std::uint64_t{pair_at(magnitude % 100)} << (8 * suffix_length);
    suffix_length += 2;
  }
  // Bytes 1 … 16 hold the number's first part; the suffix starts at most at
  // byte 17 and ends by byte 21, inside the 23 bytes.
  std::memcpy(text.bytes + 1, &word, 16);
  std::memcpy(text.bytes + 1 + length, &suffix, 5);
  text.length = static_cast<std::uint8_t>(1 + length + suffix_length);
  return text;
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
