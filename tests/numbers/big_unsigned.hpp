// A small unsigned big integer for exact reference values in the number
// tests: only what they need, simple and slow.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace lira_test {

// The number is held as 32-bit limbs, lowest first, with no zero limb at the top; zero is the
// empty vector. Comparison and bit_length rely on this, so each operation that could leave zero
// limbs on top must trim them.
class big_unsigned {
 public:
  big_unsigned() = default;
  // 2^32 + 5 becomes the limbs 5, 1. For 0 the loop does not run, which gives the empty form.
  explicit big_unsigned(std::uint64_t n) {
    while (n != 0) {
      limbs_.push_back(static_cast<std::uint32_t>(n));
      n >>= 32;
    }
  }

  static big_unsigned power(std::uint32_t base, int exponent) {
    big_unsigned result(1);
    for (int i = 0; i < exponent; ++i) result.multiply_small(base);
    return result;
  }
  static big_unsigned power_of_two(int exponent) { return big_unsigned(1) << exponent; }

  bool is_zero() const { return limbs_.empty(); }
  int bit_length() const {
    if (limbs_.empty()) return 0;
    std::uint32_t top = limbs_.back();
    int bits = 0;
    while (top != 0) {
      ++bits;
      top >>= 1;
    }
    return static_cast<int>(32 * (limbs_.size() - 1)) + bits;
  }
  // Bits above the top limb read as 0. The index must not be negative.
  bool bit(int index) const {
    auto limb = static_cast<std::size_t>(index / 32);
    return limb < limbs_.size() && ((limbs_[limb] >> (index % 32)) & 1) != 0;
  }
  // The low 64 bits.
  std::uint64_t low64() const {
    std::uint64_t n = 0;
    // Goes from limb 1 down to limb 0, or over fewer limbs if the number is shorter.
    for (std::size_t i = std::min<std::size_t>(2, limbs_.size()); i-- > 0;) n = n << 32 | limbs_[i];
    return n;
  }

  big_unsigned& multiply_small(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (auto& limb : limbs_) {
      // Fits in 64 bits: (2^32 − 1)² + (2^32 − 1) is below 2^64.
      std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    // Needed for factor 0, which turns every limb into 0.
    trim();
    return *this;
  }

  friend big_unsigned operator*(const big_unsigned& a, const big_unsigned& b) {
    big_unsigned result;
    result.limbs_.assign(a.limbs_.size() + b.limbs_.size(), 0);
    for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
      std::uint64_t carry = 0;
      for (std::size_t j = 0; j < b.limbs_.size(); ++j) {
        // The largest possible sum, (2^32 − 1)² + 2 · (2^32 − 1), is exactly 2^64 − 1, so it can't
        // overflow.
        std::uint64_t t = std::uint64_t{a.limbs_[i]} * b.limbs_[j] + result.limbs_[i + j] + carry;
        result.limbs_[i + j] = static_cast<std::uint32_t>(t);
        carry = t >> 32;
      }
      // Earlier rows reach only to the limb below this one, so it is still 0 and can be assigned.
      result.limbs_[i + b.limbs_.size()] = static_cast<std::uint32_t>(carry);
    }
    result.trim();
    return result;
  }

  friend big_unsigned operator+(const big_unsigned& a, const big_unsigned& b) {
    big_unsigned result;
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < std::max(a.limbs_.size(), b.limbs_.size()); ++i) {
      // Starting with the 64-bit carry makes the whole sum 64 bits wide.
      std::uint64_t t = carry + a.limb(i) + b.limb(i);
      result.limbs_.push_back(static_cast<std::uint32_t>(t));
      carry = t >> 32;
    }
    if (carry != 0) result.limbs_.push_back(static_cast<std::uint32_t>(carry));
    // No trim is needed: the longer number's top limb is not 0, so its sum is either not 0 or
    // carries into a new limb.
    return result;
  }

  // a − b for a ≥ b.
  friend big_unsigned operator-(const big_unsigned& a, const big_unsigned& b) {
    big_unsigned result;
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
      std::int64_t t = std::int64_t{a.limbs_[i]} - b.limb(i) - borrow;
      borrow = t < 0 ? 1 : 0;
      // A negative difference gets 2^32 added. For 2^32 − 1 the low limb gives −1, stored as
      // FFFFFFFFh with a borrow, and the upper limb becomes 0 and is trimmed.
      result.limbs_.push_back(static_cast<std::uint32_t>(t + (borrow << 32)));
    }
    result.trim();
    return result;
  }

  friend big_unsigned operator<<(const big_unsigned& a, int shift) {
    // Shifting zero would otherwise leave zero limbs in the result.
    if (a.is_zero()) return a;
    big_unsigned result;
    result.limbs_.assign(static_cast<std::size_t>(shift / 32), 0);
    int bits = shift % 32;
    std::uint32_t carry = 0;
    for (std::uint32_t limb : a.limbs_) {
      // A whole-limb shift is kept apart, because with bits 0 the carry would need a 32-bit limb
      // shifted by 32, which is undefined.
      result.limbs_.push_back(bits == 0 ? limb : (limb << bits) | carry);
      carry = bits == 0 ? 0 : limb >> (32 - bits);
    }
    if (carry != 0) result.limbs_.push_back(carry);
    return result;
  }

  friend big_unsigned operator>>(const big_unsigned& a, int shift) {
    big_unsigned result;
    auto skip = static_cast<std::size_t>(shift / 32);
    int bits = shift % 32;
    for (std::size_t i = skip; i < a.limbs_.size(); ++i) {
      // Joins each limb with the one above it, so the bits that move down are at hand; above the
      // top limb, limb() gives 0. Bits shifted out are dropped, so the result is rounded down.
      std::uint64_t pair = std::uint64_t{a.limb(i + 1)} << 32 | a.limbs_[i];
      result.limbs_.push_back(static_cast<std::uint32_t>(pair >> bits));
    }
    result.trim();
    return result;
  }

  friend int compare(const big_unsigned& a, const big_unsigned& b) {
    // More limbs means a larger number only because there are no zero limbs on top.
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
  }
  friend bool operator==(const big_unsigned& a, const big_unsigned& b) {
    return compare(a, b) == 0;
  }
  friend bool operator<(const big_unsigned& a, const big_unsigned& b) { return compare(a, b) < 0; }
  friend bool operator<=(const big_unsigned& a, const big_unsigned& b) {
    return compare(a, b) <= 0;
  }

 private:
  // Reading 0 past the top lets operands of different lengths be combined limb by limb.
  std::uint32_t limb(std::size_t i) const { return i < limbs_.size() ? limbs_[i] : 0; }
  void trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }
  std::vector<std::uint32_t> limbs_;  // little-endian
};

// A positive rational num / den, exactly.
struct big_ratio {
  // Nothing here reduces the fraction, so 1/2 and 2/4 are different pairs with the same value.
  big_unsigned num;
  big_unsigned den;
};

}  // namespace lira_test
