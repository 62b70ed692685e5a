#include "console/terminal/sequences/key_decoder.hpp"

#include <array>
#include <cstring>
#include <string_view>

#include "console/terminal/sequences/charsets.hpp"
#include "console/terminal/sequences/decimal.hpp"
#include "console/terminal/sequences/key_sequences.hpp"

namespace lira {
namespace {

constexpr unsigned char ESC = 0x1B;
constexpr std::uint8_t BACKSPACE = 8;

using namespace xterm_modifier;

// The keypad in application mode: ESC O and a final that stands for one of
// its characters (no special key: the keypad's digits, operators and Enter).
struct keypad_row {
  char final_byte;
  std::uint8_t character;
};

constexpr keypad_row KEYPAD_CHARACTERS[] = {
    {'p', '0'}, {'q', '1'}, {'r', '2'}, {'s', '3'}, {'t', '4'}, {'u', '5'},
    {'v', '6'}, {'w', '7'}, {'x', '8'}, {'y', '9'}, {'j', '*'}, {'k', '+'},
    {'l', ','}, {'m', '-'}, {'n', '.'}, {'o', '/'}, {'X', '='}, {'M', 13},
};

// Alt with an ordinary key: the PC scan code of that key.
std::uint8_t alt_scan_code(unsigned character, std::uint8_t erase) {
  // A letter's scan code is its place in the row plus the row's first code: r is at 3 in the top
  // row, so 16 + 3 = 19.
  constexpr std::string_view TOP = "qwertyuiop";      // 16..25
  constexpr std::string_view HOME_ROW = "asdfghjkl";  // 30..38
  constexpr std::string_view BOTTOM = "zxcvbnm";      // 44..50
  // Comes first so that the terminal's erase character counts as Backspace whatever else it could
  // mean.
  if (character == erase || character == 0x7F) return 14;
  if (const std::uint8_t own = alt_own_scan_code(character); own != 0) return own;
  if (character >= 'A' && character <= 'Z') character += 'a' - 'A';
  // Must stay ahead of the narrowing to char: a reported code such as 171h would otherwise be cut
  // to 71h and found as q.
  if (character >= 0x80) return 0;
  const char c = static_cast<char>(character);
  if (auto at = TOP.find(c); at != std::string_view::npos)
    return static_cast<std::uint8_t>(16 + at);
  if (auto at = HOME_ROW.find(c); at != std::string_view::npos) {
    return static_cast<std::uint8_t>(30 + at);
  }
  if (auto at = BOTTOM.find(c); at != std::string_view::npos) {
    return static_cast<std::uint8_t>(44 + at);
  }
  switch (c) {
    case '[':
      return 26;
    case ']':
      return 27;
    case ';':
      return 39;
    case '\'':
      return 40;
    case '`':
      return 41;
    case '\\':
      return 43;
    case ',':
      return 51;
    case '.':
      return 52;
    case '/':
      return 53;
    default:
      return 0;
  }
}

decoded_key key(std::size_t length, key_event event) {
  return {decode_status::key, length, event};
}
decoded_key dropped(std::size_t length) {
  return {decode_status::dropped, length, {}};
}
decoded_key incomplete() {
  return {decode_status::incomplete, 0, {}};
}
decoded_key special(std::size_t length, std::uint8_t scan_code) {
  // The bytes are still consumed when the PC has no such key, so the tail of the sequence is not
  // read as typed text.
  if (scan_code == 0) return dropped(length);
  return key(length, special_key(scan_code));
}
decoded_key character(std::size_t length, std::uint8_t byte) {
  return key(length, {byte, KEY_CODE_ORDINARY});
}

std::uint8_t scan_with_modifiers(const special_key_row& k, unsigned modifiers) {
  return scan_code_with(k, {.shift = (modifiers & SHIFT) != 0,
                            .ctrl = (modifiers & CTRL) != 0,
                            .alt = (modifiers & (ALT | META)) != 0});
}

// A UTF-8 character at the start of `bytes` (its first byte is 80h or above).
decoded_key decode_utf8(std::span<const unsigned char> bytes, bool no_more_bytes,
                        char32_t& code_point) {
  // On success the character is in code_point and the event stays empty, for the caller to fill
  // in. E2 82 AC goes from 2 to 82h to 20ACh. After any other status code_point may hold a partial
  // value and must not be used.
  const unsigned char lead = bytes[0];
  std::size_t length = 0;
  // The range allowed for the next byte. Some lead bytes narrow it for the second byte only; the
  // loop widens it again after that.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code_point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code_point = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code_point = lead & 0x07;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
  } else {
    // A continuation byte without a lead, or a lead that no valid character has. Dropping one byte
    // lets decoding resume at the next.
    return dropped(1);
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= bytes.size()) return no_more_bytes ? dropped(i) : incomplete();
    const unsigned char next = bytes[i];
    // Only the bytes before the wrong one go: in E2 41 the E2 is dropped and the next call reads
    // A.
    if (next < low || next > high) return dropped(i);  // the byte starts afresh
    low = 0x80;
    high = 0xBF;
    code_point = (code_point << 6) | (next & 0x3F);
  }
  return {decode_status::key, length, {}};
}

decoded_key typed_character(std::size_t length, char32_t code_point) {
  const int byte = unicode_to_cp857(code_point);
  if (byte < 0) return dropped(length);
  return character(length, static_cast<std::uint8_t>(byte));
}

// A character key reported with modifiers (kitty, modifyOtherKeys).
decoded_key modified_character(std::size_t length, unsigned code, unsigned modifiers,
                               std::uint8_t erase) {
  constexpr unsigned PAUSE = 57362;
  // Handled before the rest, where this code would be taken for a Unicode character. It makes an
  // event only with Ctrl.
  if (code == PAUSE) {
    if ((modifiers & CTRL) != 0) return key(length, {0, KEY_CODE_BREAK});
    return dropped(length);
  }
  // Alt wins over Ctrl here, the reverse of the order for special keys.
  if ((modifiers & (ALT | META)) != 0) return special(length, alt_scan_code(code, erase));
  // Keeping the low five bits makes the control character, the same for both cases: c (63h) and C
  // (43h) give 3. 7Fh is left out so that it reaches the Backspace test below.
  if ((modifiers & CTRL) != 0 && code >= 0x40 && code <= 0x7F && code != 0x7F) {
    return character(length, static_cast<std::uint8_t>(code & 0x1F));
  }
  // Space lies below the range above and needs its own case.
  if ((modifiers & CTRL) != 0 && code == ' ') return character(length, 0);
  if (code == 0x7F || code == BACKSPACE || code == erase) return character(length, BACKSPACE);
  if (code < 0x80) return character(length, static_cast<std::uint8_t>(code));
  return typed_character(length, static_cast<char32_t>(code));
}

// A sequence in its canonical form: the bytes after ESC, with the xterm
// modifier parameter taken out and the rxvt finals ^ $ @ turned into ~.
decoded_key from_row(std::size_t length, std::string_view tail, unsigned modifiers) {
  if (tail.size() == 2 && tail[0] == 'O') {
    for (const keypad_row& row : KEYPAD_CHARACTERS) {
      if (row.final_byte == tail[1]) return character(length, row.character);
    }
  }
  for (const key_sequences_row& row : KEY_SEQUENCES) {
    for (const key_sequence& sequence : row.sequences) {
      if (!sequence.bytes.empty() && sequence.bytes.substr(1) == tail) {
        return special(length, scan_with_modifiers(special_key_row_of(row.id),
                                                   modifiers | sequence.implied_modifiers));
      }
    }
  }
  return dropped(length);
}

// Up to three numeric parameters separated by ';'; false for anything else.
struct parameters {
  // The present flags tell an empty field from a written 0: for ;5 the count is 2, the first field
  // is absent and the second is 5.
  unsigned value[3] = {0, 0, 0};
  bool present[3] = {false, false, false};
  int count = 0;
};

bool parse_parameters(std::span<const unsigned char> text, parameters& out) {
  // No parameters at all is valid and leaves the count at 0.
  if (text.empty()) return true;
  out.count = 1;
  for (unsigned char c : text) {
    if (c == ';') {
      if (out.count == 3) return false;
      ++out.count;
    } else if (c >= '0' && c <= '9') {
      unsigned& v = out.value[out.count - 1];
      // Tested before the digit is added, so a value has at most seven digits. That rules out
      // overflow and keeps the tail that decode_csi builds within its buffer.
      if (v > 999999) return false;
      v = v * 10 + (c - '0');
      out.present[out.count - 1] = true;
    } else {
      return false;  // private markers and sub-parameters: not keys we know
    }
  }
  return true;
}

// The xterm modifier parameter as bits (1 or absent: none).
unsigned modifier_bits(const parameters& p, int index) {
  // A written 0 counts as no modifier; subtracting 1 from it would wrap round and set every bit. A
  // parameter of 5 gives 4, which is CTRL.
  if (index >= p.count || !p.present[index] || p.value[index] == 0) return 0;
  return p.value[index] - 1;
}

// ESC [ ...: parameter bytes 30h..3Fh, intermediates 20h..2Fh, a final byte
// 40h..7Eh. rxvt ends some keys with $ (an intermediate by the grammar).
decoded_key decode_csi(std::span<const unsigned char> bytes, std::uint8_t erase,
                       bool no_more_bytes) {
  // The caller has seen ESC and [, so there are at least two bytes.
  const std::size_t n = bytes.size();
  if (n == 2) return no_more_bytes ? special(2, 26) : incomplete();  // Alt+[
  // Must come before the general parsing: the three bytes after M are raw data and would otherwise
  // be read as keys.
  if (bytes[2] == 'M') {
    // An X10 mouse report: button, column and row as one byte each.
    constexpr std::size_t X10_LENGTH = 6;
    if (n < X10_LENGTH) return no_more_bytes ? dropped(n) : incomplete();
    return dropped(X10_LENGTH);
  }
  if (bytes[2] == '[') {  // Linux console F1..F5
    if (n == 3) return no_more_bytes ? dropped(3) : incomplete();
    // Only three bytes are dropped, so the unexpected one starts the next key.
    if (bytes[3] < 0x20 || bytes[3] > 0x7E) return dropped(3);
    const char tail[] = {'[', '[', static_cast<char>(bytes[3])};
    return from_row(4, std::string_view(tail, 3), 0);
  }
  std::size_t j = 2;
  // Stays true while there are just digits and semicolons. It tells an rxvt key such as ESC [ 3 $
  // from a reply such as ESC [ ? 7 $ y, where $ is an intermediate and y the final byte.
  bool digits_only = true;
  while (j < n && bytes[j] >= 0x30 && bytes[j] <= 0x3F) {
    if (bytes[j] != ';' && (bytes[j] < '0' || bytes[j] > '9')) digits_only = false;
    ++j;
  }
  const std::size_t parameters_end = j;
  // The empty branch leaves j on the $, which then serves as the final byte.
  if (j < n && bytes[j] == '$' && digits_only && parameters_end > 2) {
    // rxvt Shift with ESC [ n ~
  } else {
    while (j < n && bytes[j] >= 0x20 && bytes[j] <= 0x2F) ++j;
  }
  if (j == n) return no_more_bytes ? dropped(n) : incomplete();
  const unsigned char final_byte = bytes[j];
  if (final_byte != '$' && (final_byte < 0x40 || final_byte > 0x7E)) {
    // A control byte or another sequence breaks this one; it starts afresh.
    return j == 2 ? special(2, 26) : dropped(j);
  }
  const std::size_t length = j + 1;
  if (j != parameters_end) return dropped(length);  // intermediates: no key sends them
  parameters p;
  // Private markers end here too: a mouse report such as ESC [ < 0;3;4 M is dropped as one piece.
  if (!parse_parameters(bytes.subspan(2, parameters_end - 2), p)) return dropped(length);

  // The character code comes first, then the modifier: ESC [ 97;5 u is a with Ctrl and gives 1.
  if (final_byte == 'u') {
    if (!p.present[0]) return dropped(length);
    return modified_character(length, p.value[0], modifier_bits(p, 1), erase);
  }
  // Here the code is the third parameter: ESC [ 27;5;105 ~ is i with Ctrl and gives 9. It has to
  // precede the general ~ case, which refuses three parameters.
  if (final_byte == '~' && p.count == 3 && p.value[0] == 27) {
    return modified_character(length, p.value[2], modifier_bits(p, 1), erase);
  }
  unsigned modifiers = modifier_bits(p, 1);
  char tail[16] = {'['};
  std::size_t tail_length = 1;
  // The rxvt finals add their modifier to those in the parameters and become ~, so one row serves
  // all four: ESC [ 5 ^ looks up [5~ with CTRL and gives Ctrl+PgUp.
  if (final_byte == '~' || final_byte == '^' || final_byte == '$' || final_byte == '@') {
    if (!p.present[0] || p.count > 2) return dropped(length);
    if (final_byte == '^') modifiers |= CTRL;
    if (final_byte == '$') modifiers |= SHIFT;
    if (final_byte == '@') modifiers |= CTRL | SHIFT;
    // Written from the parsed number, not copied from the input, so leading zeros vanish: 02 finds
    // the row for 2.
    tail_length += write_decimal(p.value[0], tail + tail_length);
    tail[tail_length++] = '~';
  } else {
    // Letter finals carry no key number: only 1 (or nothing) before the modifier.
    if (p.count > 2 || (p.present[0] && p.value[0] != 1)) return dropped(length);
    // ESC [ C and ESC [ 1;5 C share the tail [C; the second carries CTRL.
    tail[tail_length++] = static_cast<char>(final_byte);
  }
  return from_row(length, std::string_view(tail, tail_length), modifiers);
}

// ESC O ...: an optional modifier (ESC O 5 C, ESC O 1;5 C), then one final byte.
decoded_key decode_ss3(std::span<const unsigned char> bytes, bool no_more_bytes) {
  const std::size_t n = bytes.size();
  if (n == 2) return no_more_bytes ? special(2, 24) : incomplete();  // Alt+O
  std::size_t j = 2;
  while (j < n && ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';')) ++j;
  if (j == n) return no_more_bytes ? dropped(n) : incomplete();
  const unsigned char final_byte = bytes[j];
  // Right after ESC O such a byte means that Alt+O was typed; after parameters the broken sequence
  // is dropped. Either way the byte itself is left for the next call.
  if (final_byte < 0x40 || final_byte > 0x7E) return j == 2 ? special(2, 24) : dropped(j);
  const std::size_t length = j + 1;
  parameters p;
  if (!parse_parameters(bytes.subspan(2, j - 2), p)) return dropped(length);
  // The last parameter is the modifier in both forms, so ESC O 5 C and ESC O 1;5 C are each
  // Ctrl+Right. A count of 0 must not reach the index.
  const unsigned modifiers = p.count == 0 ? 0 : modifier_bits(p, p.count - 1);
  const char tail[] = {'O', static_cast<char>(final_byte)};
  return from_row(length, std::string_view(tail, 2), modifiers);
}

decoded_key decode_escape(std::span<const unsigned char> bytes, std::uint8_t erase,
                          bool no_more_bytes, const input_charset& charset) {
  // A lone ESC may be the Esc key or the start of a sequence; only the caller can tell, by saying
  // that nothing more is coming.
  if (bytes.size() == 1) return no_more_bytes ? character(1, ESC) : incomplete();
  const unsigned char next = bytes[1];
  if (next == '[') return decode_csi(bytes, erase, no_more_bytes);
  if (next == 'O') return decode_ss3(bytes, no_more_bytes);
  if (next >= 0x80) {
    // Alt with a character beyond ASCII: no PC key; drop it whole.
    if (!charset.is_utf8()) return dropped(2);
    char32_t ignored = 0;
    decoded_key rest = decode_utf8(bytes.subspan(1), no_more_bytes, ignored);
    // Returned as it is, since an incomplete result takes no bytes; the others need 1 added for
    // the ESC.
    if (rest.status == decode_status::incomplete) return rest;
    return dropped(1 + rest.length);
  }
  const std::uint8_t scan = alt_scan_code(next, erase);
  if (scan != 0) return special(2, scan);
  // ESC then Esc or another control key: the first ESC was a key of its own.
  if (next < 0x20) return character(1, ESC);
  // A printable byte without an Alt code goes together with its ESC, so that it is not typed as
  // plain text.
  return dropped(2);
}

}  // namespace

decoded_key decode_key(std::span<const unsigned char> bytes, std::uint8_t erase, bool no_more_bytes,
                       const input_charset& charset, awaited_answers awaited) {
  if (bytes.empty()) return incomplete();
  const answer_match answer = match_answer(bytes, awaited, no_more_bytes);
  if (answer.status == answer_status::incomplete) return incomplete();
  if (answer.status == answer_status::answer) {
    if (answer.answer.kind == answer_kind::none) return dropped(answer.length);
    return {decode_status::answer, answer.length, {}, answer.answer};
  }
  const unsigned char first = bytes[0];
  if (first == ESC) return decode_escape(bytes, erase, no_more_bytes, charset);
  if (first == erase || first == BACKSPACE) return character(1, BACKSPACE);
  if (first < 0x80) return character(1, first);
  if (!charset.is_utf8()) {
    const int byte = charset.cp857_of(first);
    if (byte < 0) return dropped(1);
    return character(1, static_cast<std::uint8_t>(byte));
  }
  char32_t code_point = 0;
  decoded_key utf8 = decode_utf8(bytes, no_more_bytes, code_point);
  if (utf8.status != decode_status::key) return utf8;
  return typed_character(utf8.length, code_point);
}

bool joins_a_lone_escape(unsigned char next, awaited_answers awaited) {
  return next == '[' || next == 'O' || (next == 'P' && awaited.style);
}

// Runs the key decoder over a whole text and keeps the ordinary characters; special keys and
// invalid bytes leave no output. Each step writes at most one byte, and text beyond the capacity
// is cut off.
std::size_t typed_text_to_cp857(std::span<const unsigned char> text, unsigned char* out,
                                std::size_t capacity) {
  std::size_t written = 0;
  while (!text.empty() && written < capacity) {
    // Backspace as the erase character: then DEL, like every other byte
    // below 80h, is an ordinary character.
    const decoded_key decoded = decode_key(text, BACKSPACE, true);
    if (decoded.status == decode_status::key && decoded.event.code == KEY_CODE_ORDINARY) {
      out[written++] = decoded.event.character;
    }
    // The loop ends because the text is not empty and no more bytes are promised: each result then
    // takes at least one byte.
    text = text.subspan(decoded.length);
  }
  return written;
}

}  // namespace lira
