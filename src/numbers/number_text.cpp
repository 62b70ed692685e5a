// Number display: special values, then the two roundings, then the layout.
#include "numbers/number_text.hpp"

#include <array>
#include <bit>
#include <type_traits>

#include "numbers/decimal_digits.hpp"
#include "numbers/digit_characters.hpp"
#include "numbers/direct_digits.hpp"
#include "numbers/extended.hpp"
#include "numbers/little_endian.hpp"
#include "numbers/sixteen_characters.hpp"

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

// The two-digit pairs "00" … "99", for the exponent.
constexpr char DIGIT_PAIRS[201] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

std::uint32_t pair_at(std::uint32_t n) {  // the two characters of n < 100
  return load_little_endian<std::uint16_t>(DIGIT_PAIRS + 2 * n);
}

// The number is built in a register holding up to 16 characters (8 for a
// single, whose plain and exponent forms have at most 8 before the exponent
// letter), the first in the lowest byte, and stored with one fixed-size copy
// (store_little_endian).
template <int P>
using characters_word = std::conditional_t<(P <= 7), std::uint64_t, uint128>;

template <typename Word>
constexpr Word ASCII_ZEROS = ~Word{0} / 0xFF * '0';  // every byte '0'

// LOW_BYTES<Word>[n] keeps the low n bytes of a word (n up to its size).
template <typename Word>
constexpr auto LOW_BYTES = [] {
  std::array<Word, sizeof(Word) + 1> masks{};
  for (std::size_t n = 0; n < sizeof(Word); ++n) masks[n] = (Word{1} << (8 * n)) - 1;
  masks[sizeof(Word)] = ~Word{0};
  return masks;
}();

// The position of the highest set bit of a nonzero word.
int highest_bit(std::uint64_t x) {
  return 63 - __builtin_clzll(x);
}
int highest_bit(uint128 x) {
  auto high = static_cast<std::uint64_t>(x >> 64);
  return high != 0 ? 64 + highest_bit(high) : highest_bit(static_cast<std::uint64_t>(x));
}
// The position of the lowest set bit of a nonzero word.
int lowest_bit(std::uint64_t x) {
  return __builtin_ctzll(x);
}
int lowest_bit(uint128 x) {
  auto low = static_cast<std::uint64_t>(x);
  return low != 0 ? lowest_bit(low) : 64 + lowest_bit(static_cast<std::uint64_t>(x >> 64));
}

// The rounded digits as characters: the P kept ones d1…dm followed by P − m
// '0' characters (what is above them does not matter), and e, the magnitude
// being about d1…dm × 10^e.
template <int P>
struct digit_characters {
  characters_word<P> characters;
  int m;
  int e;
};

// The second rounding of the 16 digits D at precision P, then the digits as
// characters. The first stage's record trimmed and padded back to 16 digits
// is D again, so the rounding can work on D itself: half up at the dropped
// digits is ⌊(D + u/2) / u⌋ with u = 10^(16−P), which is the first P digits
// of D + u/2, and e = k − P. When D + u/2 reaches 10^16 (a carry through P
// nines) the kept digits are 10^P: the digit 1, P places up, that is the
// characters of 10^15 with e one larger. The trailing zeros are the '0'
// characters at the top of the P kept ones, and d1 != '0' ends them.
template <int P>
digit_characters<P> rounded_characters(const scaled_fraction& scaled) {
  static_assert(P >= 1 && P <= 15);
  using word = characters_word<P>;
  constexpr std::uint64_t TEN_8 = POWERS_OF_TEN[8];
  bool carry;
  word characters;
  if constexpr (P <= 8) {
    // Only the first 8 digits of D + u/2 are read, and u/2 is a multiple of
    // 10^8: with ⌊(⌊y⌋ + j) / n⌋ = ⌊(y + j) / n⌋ for integers j and n, they
    // are ⌊10^8·f⌋ + u/(2·10^8), without forming D.
    std::uint64_t biased = scaled_digits(scaled, TEN_8) + POWERS_OF_TEN[8 - P] / 2;
    carry = biased >= TEN_8;
    characters = eight_characters(static_cast<std::uint32_t>(carry ? TEN_8 / 10 : biased));
  } else {
    constexpr std::uint64_t TEN_15 = POWERS_OF_TEN[15];
    std::uint64_t biased = scaled_digits(scaled, POWERS_OF_TEN[16]) + POWERS_OF_TEN[16 - P] / 2;
    carry = biased >= 10 * TEN_15;
    biased = carry ? TEN_15 : biased;
    characters = sixteen_characters_portable(biased);
  }
  // Of the P kept characters the '0' ones become zero bytes, the others not.
  word nonzero = (characters ^ ASCII_ZEROS<word>)&LOW_BYTES<word>[P];
  int m = highest_bit(nonzero) / 8 + 1;
  return {characters, m, scaled.k - m + (carry ? 1 : 0)};
}

// The characters with a point after the first `before` (0 to P), in P + 1
// places: the word's last character drops out.
template <typename Word>
Word with_point(Word characters, int before) {
  constexpr auto& MASK = LOW_BYTES<Word>;
  const auto at = static_cast<std::size_t>(before);
  return (characters & MASK[at]) | ((characters << 8) & ~MASK[at + 1]) |
         (Word{'.'} << (8 * before));
}

template <int P>
number_text_buffer layout(const digit_characters<P>& value, bool negative, char letter) {
  using word_type = characters_word<P>;
  constexpr word_type ZEROS = ASCII_ZEROS<word_type>;
  const int m = value.m;
  const int e = value.e;
  const word_type characters = value.characters;
  number_text_buffer text{};
  text.bytes[0] = negative ? '-' : ' ';
  word_type word;
  int length;
  std::uint64_t suffix = 0;  // the exponent part, at most 5 characters
  int suffix_length = 0;

  if (e >= -P && e <= P && m + e <= P) {
    if (e >= 0) {  // the digits and e zeros: the first m + e <= P characters
      word = characters;
      length = m + e;
    } else if (e > -m) {  // a point inside the digits: m + 1 <= P + 1 characters
      word = with_point(characters, m + e);
      length = m + 1;
    } else {  // a point, zeros, the digits: 1 − e <= P + 1 characters, no zero before the point
      int zeros = -(m + e);
      word = word_type{'.'} | (ZEROS << 8) | characters << (8 * (1 + zeros));
      length = 1 - e;
    }
  } else {  // d1, then "." and d2…dm when m > 1: at most P + 1 characters
    int x = e + m - 1;
    word = with_point(characters, 1);
    length = m > 1 ? m + 1 : 1;
    auto magnitude = static_cast<std::uint32_t>(x >= 0 ? x : -x);
    suffix = static_cast<std::uint64_t>(static_cast<unsigned char>(letter)) |
             std::uint64_t{x >= 0 ? 0x2BU : 0x2DU} << 8;  // '+' or '-'
    suffix_length = 2;
    if (magnitude >= 100) suffix |= std::uint64_t{'0' + magnitude / 100} << (8 * suffix_length++);
    suffix |= std::uint64_t{pair_at(magnitude % 100)} << (8 * suffix_length);
    suffix_length += 2;
  }
  // Bytes 1 … 16 (1 … 8 for a single) hold the number's first part; the
  // suffix starts at most at byte 17 and ends by byte 21, inside the 23.
  store_little_endian(text.bytes + 1, word);
  store_little_endian(text.bytes + 1 + length, suffix, 5);
  text.length = static_cast<std::uint8_t>(1 + length + suffix_length);
  return text;
}

template <int P>
number_text_buffer finite_text(double magnitude, bool negative, char letter) {
  return layout<P>(rounded_characters<P>(scale_to_fraction(magnitude)), negative, letter);
}

// The characters of n below 10^8 (singles) or 10^16 (doubles), leading
// zeros kept, in the word of the precision.
template <int P>
characters_word<P> characters_of(std::uint64_t n) {
  if constexpr (P <= 7) {
    return eight_characters(static_cast<std::uint32_t>(n));
  } else {
    return sixteen_characters(n);
  }
}

// An integer below 10^P is its own P-digit text: the rounding keeps every
// digit and the layout puts m + e <= P digits and zeros in plain form. Its
// characters come as the others' do, leading zeros included, and the word
// is shifted down past those zeros.
template <int P>
number_text_buffer integer_text(std::uint64_t n, bool negative) {
  using word = characters_word<P>;
  constexpr int PLACES = sizeof(word);  // 8 or 16 characters, n < 10^P <= 10^15
  const word characters = characters_of<P>(n);
  // The leading '0' characters are the low bytes that are '0' below the
  // first other one (n >= 1 has one).
  word nonzero = characters ^ ASCII_ZEROS<word>;
  int zeros = lowest_bit(nonzero) / 8;
  number_text_buffer text{};
  text.bytes[0] = negative ? '-' : ' ';
  word digits = characters >> (8 * zeros);
  store_little_endian(text.bytes + 1, digits);
  text.length = static_cast<std::uint8_t>(1 + PLACES - zeros);
  return text;
}

// The short way for every other magnitude: the rounded digits by one product
// (direct_digits.hpp) and a layout that needs fewer steps than layout's:
// the form follows from k, known before the digits, and the exponent part
// comes from a table.

// The exponent part after the letter, "+05" to "-325": the sign and two or
// three digits, for every X = k − 1 of a double.
constexpr int EXPONENT_LOWEST = -325;
constexpr int EXPONENT_HIGHEST = 309;
constexpr auto EXPONENT_TEXTS = [] {
  std::array<std::uint32_t, EXPONENT_HIGHEST - EXPONENT_LOWEST + 1> texts{};
  for (int x = EXPONENT_LOWEST; x <= EXPONENT_HIGHEST; ++x) {
    auto magnitude = static_cast<std::uint32_t>(x >= 0 ? x : -x);
    std::uint32_t text = x >= 0 ? '+' : '-';
    int place = 8;
    if (magnitude >= 100) {
      text |= ('0' + magnitude / 100) << place;
      place += 8;
    }
    text |= ('0' + magnitude / 10 % 10) << place;
    text |= ('0' + magnitude % 10) << (place + 8);
    texts[static_cast<std::size_t>(x - EXPONENT_LOWEST)] = text;
  }
  return texts;
}();

// The text of x·10^(k − P), 10^(P−1) <= x < 10^P: layout's text for the
// same digits, with fewer steps. With m the count of x's digits up to its
// last nonzero one and e = k − m, layout's plain form (|e| <= P and m + e <=
// P) is k <= P and e >= −P (e <= P − 1 then follows), and its cases are:
// - 0 < k <= P: the characters of 10·x with a point after the first k (e >=
//   −P holds), m + 1 of them when k < m; else the first k, whose characters
//   after the m digits are '0' (the point then lies past the text);
// - k <= 0 and m − k <= P: a point, −k zeros and the m digits;
// - otherwise the exponent form, d1, a point and d2…dm when m > 1, then the
//   letter and X = k − 1 (at most 17 characters before the exponent part's
//   at most 4).
template <int P>
number_text_buffer direct_layout(std::uint64_t x, std::int32_t k, bool negative, char letter) {
  using word = characters_word<P>;
  constexpr word ZEROS = ASCII_ZEROS<word>;
  const word characters = characters_of<P>(10 * x);
  const int m = highest_bit(characters ^ ZEROS) / 8 + 1;  // 10·x ends in '0'
  number_text_buffer text;
  text.bytes[0] = negative ? '-' : ' ';
  word word_text;
  int length;
  bool plain = true;
  if (k > 0 && k <= P) {
    word_text = with_point(characters, k);
    length = k >= m ? k : m + 1;
  } else if (k <= 0 && m - k <= P) {
    // '0' | d = d for every digit character d.
    word_text = word{'.'} | (ZEROS << 8) | characters << (8 * (1 - k));
    length = 1 - k + m;
  } else {
    word_text = with_point(characters, 1);
    length = m > 1 ? m + 1 : 1;
    plain = false;
  }
  store_little_endian(text.bytes + 1, word_text);
  if (!plain) {
    const std::uint32_t exponent =
        EXPONENT_TEXTS[static_cast<std::size_t>(k - 1 - EXPONENT_LOWEST)];
    text.bytes[1 + length] = static_cast<unsigned char>(letter);
    store_little_endian(text.bytes + 2 + length, exponent);
    length += exponent > 0xFFFFFF ? 5 : 4;
  }
  text.length = static_cast<std::uint8_t>(1 + length);
  return text;
}

// The direct digits where they are sure, the chain's elsewhere.
template <int P>
number_text_buffer direct_text(double magnitude, bool negative, char letter) {
  direct_rounding rounding = round_directly<P>(magnitude);
  if (!rounding.sure) return finite_text<P>(magnitude, negative, letter);
  return direct_layout<P>(rounding.x, rounding.k, negative, letter);
}

// Integers below 10^P, the usual amounts, take the short way; every other
// magnitude is scaled and rounded. (The cast back compares exactly: it only
// tells whether the truncated value is the magnitude itself.)
template <int P>
number_text_buffer finite_or_integer_text(double magnitude, bool negative, char letter) {
  constexpr auto LIMIT = static_cast<double>(POWERS_OF_TEN[P]);
  if (magnitude < LIMIT) {
    auto n = static_cast<std::uint64_t>(magnitude);
    if (static_cast<double>(n) == magnitude) return integer_text<P>(n, negative);
  }
  return direct_text<P>(magnitude, negative, letter);
}

}  // namespace

double widen_single_unusual(float value) {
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

namespace {

// The special values and zero, or the finite text by `finite`.
template <typename Finite>
number_text_buffer any_text(double value, Finite finite) {
  auto bits = std::bit_cast<std::uint64_t>(value);
  bool negative = (bits & SIGN_BIT) != 0;
  if ((bits & EXPONENT_FIELD) == EXPONENT_FIELD) return word_text(special_word(bits), negative);
  std::uint64_t magnitude_bits = bits & ~SIGN_BIT;
  if (magnitude_bits == 0) {
    text_builder text(false);
    text.put('0');
    return text.done();
  }
  return finite(std::bit_cast<double>(magnitude_bits), negative);
}

}  // namespace

number_text_buffer number_text(double value, number_kind kind) {
  if (kind == number_kind::single_precision) {
    return any_text(
        value, [](double m, bool negative) { return finite_or_integer_text<7>(m, negative, 'E'); });
  }
  return any_text(
      value, [](double m, bool negative) { return finite_or_integer_text<15>(m, negative, 'D'); });
}

number_text_buffer number_text_general(double value, number_kind kind) {
  if (kind == number_kind::single_precision) {
    return any_text(value,
                    [](double m, bool negative) { return finite_text<7>(m, negative, 'E'); });
  }
  return any_text(value, [](double m, bool negative) { return finite_text<15>(m, negative, 'D'); });
}

}  // namespace lira
