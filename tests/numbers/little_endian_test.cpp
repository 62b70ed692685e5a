// Words stored and loaded lowest byte first, on either byte order: the
// bytes in memory of every word size, a store of the first bytes alone,
// and a load that gives the stored word back.
#include "numbers/little_endian.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

std::string hex(const unsigned char* bytes, std::size_t count) {
  static constexpr char DIGITS[] = "0123456789abcdef";
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    text += DIGITS[bytes[i] >> 4];
    text += DIGITS[bytes[i] & 15];
  }
  return text;
}

template <typename Word>
std::string stored(Word word, std::size_t count = sizeof(Word)) {
  unsigned char bytes[16] = {};
  lira::store_little_endian(bytes, word, count);
  return hex(bytes, sizeof bytes);
}

TEST(little_endian, stores_the_lowest_byte_first) {
  EXPECT_EQ(stored(std::uint16_t{0x0201}), "01020000000000000000000000000000");
  EXPECT_EQ(stored(std::uint32_t{0x04030201}), "01020304000000000000000000000000");
  EXPECT_EQ(stored(std::uint64_t{0x0807060504030201}), "01020304050607080000000000000000");
  EXPECT_EQ(stored(lira::uint128{0x100F0E0D0C0B0A09} << 64 | 0x0807060504030201),
            "0102030405060708090a0b0c0d0e0f10");
  // The first bytes alone: the number display's exponent part.
  EXPECT_EQ(stored(std::uint64_t{0x0807060504030201}, 5), "01020304050000000000000000000000");
}

TEST(little_endian, loads_what_was_stored) {
  const unsigned char bytes[] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(lira::load_little_endian<std::uint16_t>(bytes), 0x0201u);
  EXPECT_EQ(lira::load_little_endian<std::uint32_t>(bytes), 0x04030201u);
  EXPECT_EQ(lira::load_little_endian<std::uint64_t>(bytes), 0x0807060504030201u);
  EXPECT_EQ(lira::load_little_endian<std::uint32_t>(bytes + 3), 0x07060504u);
}

}  // namespace
