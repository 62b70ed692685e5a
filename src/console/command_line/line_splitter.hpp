// The filter's lines out of standard input's reads, in time linear in the
// bytes and in a fixed space: a line that spans reads keeps only as many of
// its bytes as an amount can have (and a CR); of a longer one its length
// alone is counted, and whether it is blank.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "console/command_line/amount.hpp"

namespace lira {

struct split_line {
  // The line when its length is at most AMOUNT_MAX_LENGTH, else at least its
  // first bytes.
  std::string_view head;
  std::size_t length = 0;  // without the LF and a CR before it
  bool blank = false;      // empty or blanks (spaces, TABs) alone
  // The line lies whole in the bytes given to split, `head` is all of it,
  // and its CR or LF follows it there.
  bool in_place = false;
  // No byte of the line is a control byte (below 20h; a TAB is one).
  bool control_free = false;
};

class line_splitter {
 public:
  // Hands each line that ends in `bytes` to take(const split_line&), which
  // gives false to stop; then keeps what is left for the next call.
  template <typename Take>
  bool split(std::string_view bytes, Take take) {
    while (!bytes.empty()) {
      const void* found = std::memchr(bytes.data(), '\n', bytes.size());
      if (found == nullptr) {
        keep(bytes);
        return true;
      }
      const auto end = static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
      const std::string_view piece = bytes.substr(0, end);
      bytes.remove_prefix(end + 1);
      bool going_on = true;
      if (length_ == 0) {
        going_on = take(whole_line(piece));
      } else {
        keep(piece);
        going_on = take(kept_line());
        length_ = 0;
      }
      if (!going_on) return false;
    }
    return true;
  }

  // The last line, when the input ended without a line end after it.
  template <typename Take>
  bool finish(Take take) {
    if (length_ == 0) return true;
    const bool going_on = take(kept_line());
    length_ = 0;
    return going_on;
  }

 private:
  // An amount's bytes and a CR before the LF.
  static constexpr std::size_t KEPT = AMOUNT_MAX_LENGTH + 1;

  // Whether it is blank and whether it has a control byte. The usual line
  // has neither a blank nor a control byte, which eight bytes at a time tell.
  static split_line whole_line(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty() && !has_blank_or_control(line)) return {line, line.size(), false, true, true};
    bool non_blank = false;
    bool control = false;
    for (char c : line) {
      non_blank |= !is_amount_blank(c);
      control |= static_cast<unsigned char>(c) < 0x20;
    }
    return {line, line.size(), !non_blank, true, !control};
  }

  // Whether a byte of the word is at most 20h: subtracting 21h from each
  // byte borrows into its top bit exactly when it was below 21h (a byte from
  // 80h up keeps its top bit, which the mask of the word's own top bits
  // drops). A borrow can only spread upward from a byte that was below, so
  // the answer for the word as a whole is exact.
  static bool word_has_blank_or_control(std::uint64_t word) {
    constexpr std::uint64_t ONES = 0x0101010101010101;
    constexpr std::uint64_t TOPS = 0x8080808080808080;
    return ((word - ONES * 0x21) & ~word & TOPS) != 0;
  }
  static std::uint64_t word_at(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
  }
  // A line of 8 bytes or more is read in words, the last one overlapping
  // the one before; a shorter one byte by byte.
  static bool has_blank_or_control(std::string_view line) {
    const std::size_t n = line.size();
    if (n < 8) {
      for (char c : line)
        if (static_cast<unsigned char>(c) <= 0x20) return true;
      return false;
    }
    for (std::size_t at = 0; at + 8 < n; at += 8)
      if (word_has_blank_or_control(word_at(line.data() + at))) return true;
    return word_has_blank_or_control(word_at(line.data() + n - 8));
  }

  // An empty piece (an LF at the start of a read) keeps nothing: the line's
  // last byte, a CR say, came with the read before.
  void keep(std::string_view bytes) {
    if (bytes.empty()) return;
    if (length_ == 0) non_blank_ = 0;
    if (length_ < KEPT) {
      const std::size_t room = KEPT - length_;
      std::memcpy(kept_ + length_, bytes.data(), bytes.size() < room ? bytes.size() : room);
    }
    // Two non-blank bytes make the line not blank, whatever its CR.
    for (std::size_t i = 0; i < bytes.size() && non_blank_ < 2; ++i) {
      if (!is_amount_blank(bytes[i])) ++non_blank_;
    }
    last_ = bytes.back();
    length_ += bytes.size();
  }

  split_line kept_line() const {
    const bool carriage_return = last_ == '\r';
    const std::size_t length = length_ - (carriage_return ? 1 : 0);
    const std::size_t kept = length < KEPT ? length : KEPT;
    return {std::string_view(kept_, kept), length,
            non_blank_ == (carriage_return ? std::size_t{1} : std::size_t{0})};
  }

  char kept_[KEPT] = {};
  std::size_t length_ = 0;
  std::size_t non_blank_ = 0;
  char last_ = 0;
};

}  // namespace lira
