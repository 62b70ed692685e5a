// Number entry over arbitrary lines: the kernel never crashes, never reads
// past the zero byte (the line sits in a buffer of exactly its size, so the
// address sanitizer sees any over-read), always moves forward within the
// line, never delivers an infinity or a NaN, and gives on its fast path for
// plain items exactly what the general rules give.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "lifecycle/errors.hpp"
#include "numbers/parse_number.hpp"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

void parse_items(const unsigned char* line, std::size_t length, lira::item_type type) {
  std::size_t position = 0;
  for (;;) {
    lira::parse_result r = lira::parse_number_kernel(line, position, type);
    lira::parse_result general = lira::parse_number_general(line, position, type);
    check(std::memcmp(&r.value, &general.value, sizeof r.value) == 0);
    check(r.terminator == general.terminator && r.next == general.next && r.error == general.error);
    check(r.next > position && r.next <= length + 1);
    check(std::isfinite(r.value));
    check(r.error == 0 || r.error == lira::ERROR_OVERFLOW || r.error == lira::ERROR_TYPE_MISMATCH);
    if (r.error != 0) check(r.value == 0);
    if (r.terminator != ',') break;
    position = r.next;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The line ends at the first zero byte; what follows it must never be read,
  // so only the bytes up to it are kept.
  const void* zero = std::memchr(data, 0, size);
  std::size_t length = zero != nullptr
                           ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - data)
                           : size;
  auto line = std::make_unique<unsigned char[]>(length + 1);
  if (length != 0) std::memcpy(line.get(), data, length);
  line[length] = 0;
  parse_items(line.get(), length, lira::item_type::single_item);
  parse_items(line.get(), length, lira::item_type::double_item);
  return 0;
}
