// uint128: the unsigned 128-bit integer of the significand arithmetic (the
// 64 × 64-bit products, the quotient of a conversion, sixteen characters in
// one word). Where the compiler has one (every 64-bit target) it is the
// compiler's own, which the optimizer knows best; elsewhere (32-bit
// targets) it is the class below, two 64-bit halves with the operators the
// numbers use, built like the compiler's from 32-bit pieces. The test of
// every build holds the class to exact big-integer arithmetic
// (tests/numbers/wide_integer_test.cpp). Whether the compiler has the type
// is the compiler's own word (__SIZEOF_INT128__), not the processor's name.
#pragma once

#include <concepts>
#include <cstdint>

namespace lira {

class two_halves {
 public:
  constexpr two_halves() = default;
  // Not explicit: integers become one as they become the builtin.
  constexpr two_halves(std::uint64_t low) : low_(low) {}
  constexpr two_halves(std::uint64_t high, std::uint64_t low) : low_(low), high_(high) {}

  // The low bits, as the builtin's casts give them.
  template <std::integral T>
  constexpr explicit operator T() const {
    return static_cast<T>(low_);
  }
  constexpr std::uint64_t high() const { return high_; }
  constexpr std::uint64_t low() const { return low_; }

  // The whole product of two 64-bit halves, from four 32 × 32-bit products.
  static constexpr two_halves product(std::uint64_t a, std::uint64_t b) {
    constexpr std::uint64_t LOW32 = 0xFFFFFFFFu;
    const std::uint64_t a0 = a & LOW32, a1 = a >> 32, b0 = b & LOW32, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const std::uint64_t middle = (p00 >> 32) + (p01 & LOW32) + (p10 & LOW32);  // < 3·2^32
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), middle << 32 | (p00 & LOW32)};
  }

  friend constexpr two_halves operator+(two_halves a, two_halves b) {
    const std::uint64_t low = a.low_ + b.low_;
    return {a.high_ + b.high_ + (low < a.low_ ? 1 : 0), low};
  }
  friend constexpr two_halves operator-(two_halves a, two_halves b) {
    return {a.high_ - b.high_ - (a.low_ < b.low_ ? 1 : 0), a.low_ - b.low_};
  }
  friend constexpr two_halves operator*(two_halves a, two_halves b) {
    two_halves p = product(a.low_, b.low_);
    p.high_ += a.low_ * b.high_ + a.high_ * b.low_;
    return p;
  }
  // Shifts by 0 to 127 places, as the builtin's.
  friend constexpr two_halves operator<<(two_halves a, int n) {
    if (n == 0) return a;
    if (n >= 64) return {a.low_ << (n - 64), 0};
    return {a.high_ << n | a.low_ >> (64 - n), a.low_ << n};
  }
  friend constexpr two_halves operator>>(two_halves a, int n) {
    if (n == 0) return a;
    if (n >= 64) return {0, a.high_ >> (n - 64)};
    return {a.high_ >> n, a.low_ >> n | a.high_ << (64 - n)};
  }
  template <std::integral Count>
  friend constexpr two_halves operator<<(two_halves a, Count n) {
    return a << static_cast<int>(n);
  }
  template <std::integral Count>
  friend constexpr two_halves operator>>(two_halves a, Count n) {
    return a >> static_cast<int>(n);
  }
  friend constexpr two_halves operator|(two_halves a, two_halves b) {
    return {a.high_ | b.high_, a.low_ | b.low_};
  }
  friend constexpr two_halves operator&(two_halves a, two_halves b) {
    return {a.high_ & b.high_, a.low_ & b.low_};
  }
  friend constexpr two_halves operator^(two_halves a, two_halves b) {
    return {a.high_ ^ b.high_, a.low_ ^ b.low_};
  }
  constexpr two_halves operator~() const { return {~high_, ~low_}; }
  // Quotient and remainder by long division, one bit a step: for tables and
  // tests, never on a hot path.
  friend constexpr two_halves operator/(two_halves a, two_halves b) { return divide(a, b, false); }
  friend constexpr two_halves operator%(two_halves a, two_halves b) { return divide(a, b, true); }

  friend constexpr bool operator==(two_halves a, two_halves b) = default;
  friend constexpr bool operator<(two_halves a, two_halves b) {
    return a.high_ != b.high_ ? a.high_ < b.high_ : a.low_ < b.low_;
  }
  friend constexpr bool operator>(two_halves a, two_halves b) { return b < a; }
  friend constexpr bool operator<=(two_halves a, two_halves b) { return !(b < a); }
  friend constexpr bool operator>=(two_halves a, two_halves b) { return !(a < b); }

  constexpr two_halves& operator++() { return *this = *this + 1; }
  template <typename T>
  constexpr two_halves& operator<<=(T n) {
    return *this = *this << n;
  }
  template <typename T>
  constexpr two_halves& operator>>=(T n) {
    return *this = *this >> n;
  }
  constexpr two_halves& operator|=(two_halves b) { return *this = *this | b; }
  constexpr two_halves& operator&=(two_halves b) { return *this = *this & b; }

 private:
  static constexpr two_halves divide(two_halves a, two_halves b, bool remainder) {
    two_halves quotient;
    two_halves rest;
    for (int bit = 127; bit >= 0; --bit) {
      rest = rest << 1 | ((a >> bit).low_ & 1);
      if (rest >= b) {
        rest = rest - b;
        quotient = quotient | two_halves{1} << bit;
      }
    }
    return remainder ? rest : quotient;
  }

  // The low half first: in memory on a little-endian processor the word's
  // sixteen bytes are in the builtin's order.
  std::uint64_t low_ = 0;
  std::uint64_t high_ = 0;
};

#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 uint128;
#else
using uint128 = two_halves;
#endif

}  // namespace lira
