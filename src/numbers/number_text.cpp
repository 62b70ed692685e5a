// Number display: special values, then the rounded digits and their
// decade by one of three ways, then the one layout.
#include "numbers/number_text.hpp"

#include <array>
#include <bit>
#include <type_traits>

#include "numbers/decimal_digits.hpp"
#include "numbers/digit_characters.hpp"
#include "numbers/direct_digits.hpp"
#include "numbers/extended.hpp"
#include "numbers/little_endian.hpp"
#include "numbers/powers_of_ten.hpp"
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

// The characters with a point after the first `before` (0 to P), in P + 1
// places: the word's last character drops out.
template <typename Word>
Word with_point(Word characters, int before) {
  constexpr auto& MASK = LOW_BYTES<Word>;
  const auto at = static_cast<std::size_t>(before);
  return (characters & MASK[at]) | ((characters << 8) & ~MASK[at + 1]) |
         (Word{'.'} << (8 * before));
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

// Every finite text is laid out from the same two numbers: the P rounded
// digits x, 10^(P−1) <= x < 10^P, and the decade k, the magnitude being
// about x·10^(k − P). Three ways give them, each a stage below: an integer
// below 10^P is its own digits; the other magnitudes take the direct digits
// (direct_digits.hpp) where they are provably the chain's, and the chain's
// rounding elsewhere. The layout sees only x and k.
struct rounded_digits {
  std::uint64_t x;
  std::int32_t k;
};

// The chain: the second rounding of the scaled fraction f ∈ [0.1, 1) at
// precision P, half up at the dropped digits of its 16 digits D = ⌊10^16·f⌋.
// As ⌊(⌊y⌋ + j) / n⌋ = ⌊(y + j) / n⌋ for integers j and n, that is
// ⌊(D + u/2) / u⌋ = ⌊10^P·f + 1/2⌋ (u = 10^(16−P)), which is
// ⌊(⌊2·10^P·f⌋ + 1) / 2⌋: one product of f, no division. f >= 0.1 makes
// x >= 10^(P−1); x = 10^P is the carry through P nines, the digit 1 one
// decade up.
template <int P>
rounded_digits chain_digits(double magnitude) {
  static_assert(P >= 1 && P <= 15);
  const scaled_fraction scaled = scale_to_fraction(magnitude);
  std::uint64_t x = (scaled_digits(scaled, 2 * POWERS_OF_TEN[P]) + 1) >> 1;
  const bool carry = x == POWERS_OF_TEN[P];
  return {carry ? POWERS_OF_TEN[P - 1] : x, scaled.k + (carry ? 1 : 0)};
}

// An integer 1 <= n < 10^P keeps every digit: with L of them, x is n with
// P − L zeros after it and k is L.
template <int P>
rounded_digits integer_digits(std::uint64_t n) {
  const int length = decimal_length(n);
  return {n * POWERS_OF_TEN[P - length], length};
}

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

// The text of x·10^(k − P), the one layout. With m
// the count of x's digits up to its last nonzero one and e = k − m, the
// text is plain when every digit place fits, |e| <= P and m + e <= P,
// which is k <= P and e >= −P (e <= P − 1 then follows); its cases are:
// - 0 < k <= P: the characters of 10·x with a point after the first k (e >=
//   −P holds), m + 1 of them when k < m; else the first k, whose characters
//   after the m digits are '0' (the point then lies past the text);
// - k <= 0 and m − k <= P: a point, −k zeros and the m digits;
// - otherwise the exponent form, d1, a point and d2…dm when m > 1, then the
//   letter and X = k − 1 (at most 17 characters before the exponent part's
//   at most 4).
template <int P>
number_text_buffer layout(rounded_digits digits, bool negative, char letter) {
  using word = characters_word<P>;
  constexpr word ZEROS = ASCII_ZEROS<word>;
  const word characters = characters_of<P>(10 * digits.x);
  const std::int32_t k = digits.k;
  const int m = highest_bit(characters ^ ZEROS) / 8 + 1;  // 10·x ends in '0'
  number_text_buffer text;
  text.bytes[0] = negative ? '-' : ' ';
  word word_text;
  int length;
  bool plain = true;
  if (k > 0 && k <= P) {
    if (k >= m) {  // the point lies past the text
      word_text = characters;
      length = k;
    } else {
      word_text = with_point(characters, k);
      length = m + 1;
    }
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

// The digits of a magnitude by the short ways: integers below 10^P, the
// usual amounts, are their own digits (the cast back compares exactly: it
// only tells whether the truncated value is the magnitude itself); every
// other magnitude takes the direct digits where they are sure, the chain's
// elsewhere.
template <int P>
rounded_digits shown_digits(double magnitude) {
  constexpr auto LIMIT = static_cast<double>(POWERS_OF_TEN[P]);
  if (magnitude < LIMIT) {
    auto n = static_cast<std::uint64_t>(magnitude);
    if (static_cast<double>(n) == magnitude) return integer_digits<P>(n);
  }
  direct_rounding rounding = round_directly<P>(magnitude);
  if (!rounding.sure) return chain_digits<P>(magnitude);
  return {rounding.x, rounding.k};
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
    return any_text(value, [](double m, bool negative) {
      return layout<7>(shown_digits<7>(m), negative, 'E');
    });
  }
  return any_text(value, [](double m, bool negative) {
    return layout<15>(shown_digits<15>(m), negative, 'D');
  });
}

number_text_buffer number_text_general(double value, number_kind kind) {
  if (kind == number_kind::single_precision) {
    return any_text(value, [](double m, bool negative) {
      return layout<7>(chain_digits<7>(m), negative, 'E');
    });
  }
  return any_text(value, [](double m, bool negative) {
    return layout<15>(chain_digits<15>(m), negative, 'D');
  });
}

}  // namespace lira
