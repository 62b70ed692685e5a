// The benchmarks' amounts, one a line: three quarters integers drawn
// uniformly from 1 to 10^12, one quarter the same with two decimals. The
// same seed gives the same lines.
//
// Usage: amount_generator COUNT [SEED]
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: amount_generator COUNT [SEED]\n", stderr);
    return 2;
  }
  const std::uint64_t count = std::strtoull(argv[1], nullptr, 10);
  const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  // The draws are made with the generator's raw output, so that every
  // standard library gives the same lines (the distributions may differ).
  std::mt19937_64 random(seed);
  constexpr std::uint64_t LARGEST = 1000000000000ULL;
  std::string out;
  char line[32];
  for (std::uint64_t i = 0; i < count; ++i) {
    std::uint64_t amount = 1 + random() % LARGEST;
    char* end = std::to_chars(line, line + sizeof line, amount).ptr;
    if (random() % 4 == 0) {
      auto cents = static_cast<unsigned>(random() % 100);
      *end++ = '.';
      *end++ = static_cast<char>('0' + cents / 10);
      *end++ = static_cast<char>('0' + cents % 10);
    }
    *end++ = '\n';
    out.append(line, end);
    if (out.size() >= 1 << 16) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
