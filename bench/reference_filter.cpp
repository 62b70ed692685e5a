// The filter a C++ programmer would write for the TL to YTL column: 1 MiB
// reads, std::from_chars, the division by 1000000, std::to_chars with seven
// significant digits, 64 KiB writes. With --ytl-to-tl the other way: the
// amount read as a float, multiplied by 1000000 as a double, fifteen digits.
// The whole-program benchmark runs it beside lira's filter as the reference.
#include <unistd.h>

#include <charconv>
#include <cstring>
#include <vector>

namespace {

bool write_all(const char* bytes, std::size_t length) {
  while (length > 0) {
    ssize_t put = ::write(STDOUT_FILENO, bytes, length);
    if (put <= 0) return false;
    bytes += put;
    length -= static_cast<std::size_t>(put);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool from_ytl = argc > 1 && std::strcmp(argv[1], "--ytl-to-tl") == 0;
  constexpr std::size_t READ_SIZE = 1 << 20;
  constexpr std::size_t WRITE_SIZE = 1 << 16;
  std::vector<char> input(READ_SIZE);
  std::vector<char> output(WRITE_SIZE + 64);
  std::size_t kept = 0;  // an unfinished line carried to the next read
  std::size_t out = 0;
  for (;;) {
    ssize_t got = ::read(STDIN_FILENO, input.data() + kept, READ_SIZE - kept);
    if (got < 0) return 1;
    const char* at = input.data();
    const char* end = input.data() + kept + got;
    for (const char* line_end; (line_end = static_cast<const char*>(
                                    std::memchr(at, '\n', static_cast<std::size_t>(end - at))));
         at = line_end + 1) {
      char* text = output.data() + out;
      if (from_ytl) {
        float ytl = 0;
        std::from_chars(at, line_end, ytl);
        text = std::to_chars(text, text + 64, static_cast<double>(ytl) * 1000000,
                             std::chars_format::general, 15)
                   .ptr;
      } else {
        double tl = 0;
        std::from_chars(at, line_end, tl);
        text = std::to_chars(text, text + 64, tl / 1000000, std::chars_format::general, 7).ptr;
      }
      *text++ = '\n';
      out = static_cast<std::size_t>(text - output.data());
      if (out >= WRITE_SIZE) {
        if (!write_all(output.data(), out)) return 1;
        out = 0;
      }
    }
    kept = static_cast<std::size_t>(end - at);
    std::memmove(input.data(), at, kept);
    if (got == 0) break;
  }
  return write_all(output.data(), out) ? 0 : 1;
}
