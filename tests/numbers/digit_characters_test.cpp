// The digit characters of integers against their decimal text, on the SSE2
// path where the target has it and on the portable path everywhere.
#include "numbers/digit_characters.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "numbers/little_endian.hpp"
#include "numbers/sixteen_characters.hpp"

namespace {

std::string sixteen_digits(std::uint64_t n) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llu", static_cast<unsigned long long>(n));
  return text;
}

std::string characters_text(lira::uint128 characters) {
  unsigned char text[16];
  lira::store_little_endian(text, characters);
  return {reinterpret_cast<const char*>(text), sizeof text};
}

// Every value of each 4-digit group in each of the four places, with the
// other groups arbitrary, and arbitrary values below 10^16.
std::vector<std::uint64_t> sixteen_digit_values() {
  std::vector<std::uint64_t> values;
  std::mt19937_64 random(16);
  constexpr std::uint64_t TEN_16 = 10000000000000000ULL;
  for (std::uint64_t place = 1; place < TEN_16; place *= 10000) {
    for (std::uint64_t group = 0; group < 10000; ++group) {
      std::uint64_t others = random() % TEN_16;
      values.push_back(others - others / place % 10000 * place + group * place);
    }
  }
  for (int i = 0; i < 100000; ++i) values.push_back(random() % TEN_16);
  values.push_back(0);
  values.push_back(TEN_16 - 1);
  return values;
}

TEST(digit_characters, eight_characters_of_every_group) {
  std::mt19937 random(8);
  for (std::uint32_t low = 0; low < 10000; ++low) {
    std::uint32_t n = static_cast<std::uint32_t>(random() % 10000) * 10000 + low;
    for (std::uint32_t value : {n, low * 10000 + static_cast<std::uint32_t>(random() % 10000)}) {
      unsigned char characters[8];
      lira::store_little_endian(characters, lira::eight_characters(value));
      char text[9];
      std::snprintf(text, sizeof text, "%08u", value);
      ASSERT_EQ(std::memcmp(characters, text, 8), 0) << value;
    }
  }
}

TEST(digit_characters, sixteen_characters_portable) {
  for (std::uint64_t n : sixteen_digit_values()) {
    ASSERT_EQ(characters_text(lira::sixteen_characters_portable(n)), sixteen_digits(n)) << n;
  }
}

TEST(digit_characters, sixteen_characters_of_this_target) {
  for (std::uint64_t n : sixteen_digit_values()) {
    ASSERT_EQ(characters_text(lira::sixteen_characters(n)), sixteen_digits(n)) << n;
  }
}

}  // namespace
