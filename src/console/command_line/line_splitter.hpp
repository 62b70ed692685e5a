// The filter's lines out of standard input's reads, in time linear in the
// bytes and in a fixed space: a line that spans reads keeps only as many of
// its bytes as an amount can have (and a CR); of a longer one its length
// alone is counted, and whether it is blank.
#pragma once

#include <algorithm>
#include <cstddef>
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

  static split_line whole_line(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return {line, line.size(), std::all_of(line.begin(), line.end(), is_amount_blank)};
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
