// Number display: special values, then the two roundings, then the layout.
#include "numbers/number_text.hpp"

#include <bit>
#include <cstring>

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

// Writes the four digits of n < 10000 at out.
void write_four(std::uint32_t n, char* out) {
  std::memcpy(out, DIGIT_PAIRS + 2 * (n / 100), 2);
  std::memcpy(out + 2, DIGIT_PAIRS + 2 * (n % 100), 2);
}

// Writes n < 10^16 as 16 digits with leading zeros; the halves and quarters
// are independent, so the divisions overlap.
void write_sixteen(std::uint64_t n, char* out) {
  auto high = static_cast<std::uint32_t>(n / 100000000);
  auto low = static_cast<std::uint32_t>(n % 100000000);
  write_four(high / 10000, out);
  write_four(high % 10000, out + 4);
  write_four(low / 10000, out + 8);
  write_four(low % 10000, out + 12);
}

// The text is assembled in a scratch buffer with fixed-size copies and
// fills (digit runs are at most 16 long), then cut to its length.
number_text_buffer layout(const integer_digits& value, bool negative, int precision, char letter) {
  char digit_space[32];
  write_sixteen(value.digits, digit_space);
  std::memset(digit_space + 16, '0', 16);
  const int m = value.count;
  const int e = value.e;
  const char* digits = digit_space + 16 - m;  // d1…dm, then padding

  char scratch[64];
  char* out = scratch;
  *out++ = negative ? '-' : ' ';
  if (e >= -precision && e <= precision && m + e <= precision) {
    if (e >= 0) {  // the digits and e zeros
      std::memcpy(out, digits, 16);
      std::memset(out + m, '0', 16);
      out += m + e;
    } else if (e > -m) {  // a point inside the digits
      int before = m + e;
      std::memcpy(out, digits, 16);
      out[before] = '.';
      std::memcpy(out + before + 1, digits + before, 16);
      out += m + 1;
    } else {  // a point, zeros, the digits; no zero before the point
      int zeros = -(m + e);
      *out++ = '.';
      std::memset(out, '0', 16);
      std::memcpy(out + zeros, digits, 16);
      out += zeros + m;
    }
  } else {
    int x = e + m - 1;
    out[0] = digits[0];
    out[1] = '.';
    std::memcpy(out + 2, digits + 1, 16);
    out += m > 1 ? m + 1 : 1;
    *out++ = letter;
    *out++ = x >= 0 ? '+' : '-';
    auto magnitude = static_cast<std::uint32_t>(x >= 0 ? x : -x);
    char four[4];
    write_four(magnitude, four);
    int width = magnitude >= 100 ? 3 : 2;
    std::memcpy(out, four + 4 - width, 4);
    out += width;
  }
  number_text_buffer text;
  std::memcpy(text.bytes, scratch, sizeof text.bytes);
  text.length = static_cast<std::uint8_t>(out - scratch);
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
