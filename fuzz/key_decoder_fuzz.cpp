// The key decoder over arbitrary terminal bytes, in the locale charsets the
// keyboard meets, with the terminal's answers awaited or not: every result
// stays within the bytes it was given (the input is copied to a buffer of
// exactly its size), every key is a valid key event, the 8-bit charsets'
// bytes become their table's code page 857 byte, a position report is an
// answer only while one is awaited, and decoding with no more bytes to come
// always makes progress.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "console/key_event.hpp"
#include "console/terminal/locale_charsets.hpp"
#include "console/terminal/sequences/key_decoder.hpp"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

const lira::input_charset& charset(std::uint8_t choice) {
  static const lira::input_charset CHARSETS[] = {
      lira::input_charset{},
      lira::input_charset_for_charset("ISO-8859-9"),
      lira::input_charset_for_charset("CP1254"),
      lira::input_charset_for_charset("ISO-8859-1"),
  };
  return CHARSETS[choice % 4];
}

bool valid_key(const lira::key_event& event) {
  if (event.code == lira::KEY_CODE_ORDINARY) return true;
  if (event.code == lira::KEY_CODE_BREAK) return event.character == 0;
  return event.code == lira::special_key_code(event.character);
}

void check_answer(const lira::decoded_key& got, std::span<const unsigned char> bytes,
                  std::uint8_t erase, bool no_more_bytes, const lira::input_charset& table,
                  lira::awaited_answers awaited) {
  if (got.status == lira::decode_status::incomplete) {
    check(!no_more_bytes && got.length == 0);
    return;
  }
  check(got.length >= 1 && got.length <= bytes.size());
  if (got.status == lira::decode_status::answer) {
    // A position report only while one is awaited (else it is a modified F3).
    check(got.answer.kind == lira::answer_kind::style ||
          (got.answer.kind == lira::answer_kind::position && awaited.position));
    return;
  }
  if (got.status != lira::decode_status::key) return;
  check(valid_key(got.event));
  const unsigned char first = bytes[0];
  if (!table.is_utf8() && first >= 0x80 && first != erase) {
    check(got.length == 1 && got.event.code == lira::KEY_CODE_ORDINARY);
    check(got.event.character == table.cp857_of(first));
  }
}

}  // namespace

// Input: the charset choice (bits 0-1) and the queries awaited (bits 2-3),
// the erase character, then the terminal's bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const lira::input_charset& table = charset(data[0]);
  const lira::awaited_answers awaited{(data[0] & 4) != 0, (data[0] & 8) != 0};
  const std::uint8_t erase = data[1];
  const std::size_t length = size - 2;
  auto bytes = std::make_unique<unsigned char[]>(length == 0 ? 1 : length);
  for (std::size_t i = 0; i < length; ++i) bytes[i] = data[2 + i];
  const std::span<const unsigned char> all(bytes.get(), length);

  // As the keyboard does once nothing more comes: every byte is taken.
  std::size_t at = 0;
  while (at < length) {
    const std::span<const unsigned char> rest = all.subspan(at);
    check_answer(lira::decode_key(rest, erase, false, table, awaited), rest, erase, false, table,
                 awaited);
    const lira::decoded_key got = lira::decode_key(rest, erase, true, table, awaited);
    check_answer(got, rest, erase, true, table, awaited);
    at += got.length;
  }
  // Every prefix, as the bytes arrive read by read.
  for (std::size_t end = 1; end <= length && end <= 64; ++end) {
    const std::span<const unsigned char> prefix = all.first(end);
    check_answer(lira::decode_key(prefix, erase, false, table, awaited), prefix, erase, false,
                 table, awaited);
  }
  return 0;
}
