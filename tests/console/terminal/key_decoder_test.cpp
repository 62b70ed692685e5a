// Terminal bytes to key events, one line per sequence.
#include "console/terminal/sequences/key_decoder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/terminal/locale_charsets.hpp"

namespace {

using lira::decode_key;
using lira::decode_status;
using lira::decoded_key;
using lira::key_event;

constexpr std::uint8_t ERASE = 0x7F;

decoded_key ordinary(std::size_t length, std::uint8_t byte) {
  return {decode_status::key, length, {byte, 0}};
}
decoded_key special(std::size_t length, std::uint8_t scan_code) {
  return {decode_status::key, length, lira::special_key(scan_code)};
}
decoded_key dropped(std::size_t length) {
  return {decode_status::dropped, length, {}};
}
decoded_key incomplete() {
  return {decode_status::incomplete, 0, {}};
}

struct decode_case {
  std::string bytes;
  bool no_more_bytes;
  decoded_key expected;
};

decoded_key run(const std::string& bytes, bool no_more_bytes, std::uint8_t erase = ERASE) {
  return decode_key({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()}, erase,
                    no_more_bytes);
}

void check_table(const std::vector<decode_case>& cases) {
  for (const decode_case& c : cases) {
    const decoded_key got = run(c.bytes, c.no_more_bytes);
    EXPECT_EQ(got, c.expected) << "bytes " << ::testing::PrintToString(c.bytes) << " gave status "
                               << static_cast<int>(got.status) << " length " << got.length
                               << " event " << int(got.event.character) << "/"
                               << int(got.event.code);
  }
}

// Every key of a stream, decoding as the keyboard does once no more bytes come.
std::vector<key_event> decode_stream(const std::string& bytes) {
  std::vector<key_event> keys;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const decoded_key got = run(bytes.substr(at), true);
    EXPECT_NE(got.status, decode_status::incomplete);
    EXPECT_GT(got.length, 0u);
    if (got.length == 0) break;
    if (got.status == decode_status::key) keys.push_back(got.event);
    at += got.length;
  }
  return keys;
}

TEST(key_decoder, ordinary_bytes) {
  check_table({
      {"a", false, ordinary(1, 'a')},
      {"ab", false, ordinary(1, 'a')},
      {"\r", false, ordinary(1, 13)},
      {"\n", false, ordinary(1, 10)},
      {"\t", false, ordinary(1, 9)},
      {"\x03", false, ordinary(1, 3)},     // Ctrl-C is a character, not a signal
      {"\x1a", false, ordinary(1, 0x1A)},  // Ctrl-Z
      {"\x13", false, ordinary(1, 0x13)},  // Ctrl-S: no flow control
      {std::string(1, '\0'), false, ordinary(1, 0)},
      {"\x7f", false, ordinary(1, 8)},  // the erase character is Backspace
      {"\x08", false, ordinary(1, 8)},
      {"1", false, ordinary(1, '1')},
  });
}

TEST(key_decoder, erase_character_other_than_delete) {
  EXPECT_EQ(run("\x7f", false, 0x08), ordinary(1, 0x7F));
  EXPECT_EQ(run("\x08", false, 0x08), ordinary(1, 8));
  EXPECT_EQ(run("\x15", false, 0x15), ordinary(1, 8));
}

TEST(key_decoder, utf8_to_code_page857) {
  check_table({
      {"\xC3\x87", false, ordinary(2, 0x80)},      // Ç
      {"\xC3\xBC", false, ordinary(2, 0x81)},      // ü
      {"\xC4\xB1", false, ordinary(2, 0x8D)},      // ı
      {"\xC4\xB0", false, ordinary(2, 0x98)},      // İ
      {"\xC5\x9E", false, ordinary(2, 0x9E)},      // Ş
      {"\xC5\x9F", false, ordinary(2, 0x9F)},      // ş
      {"\xC4\x9E", false, ordinary(2, 0xA6)},      // Ğ
      {"\xC4\x9F", false, ordinary(2, 0xA7)},      // ğ
      {"\xC3\x96x", false, ordinary(2, 0x99)},     // Ö, the x left for later
      {"\xE2\x96\x91", false, ordinary(3, 0xB0)},  // ░
      {"\xC2\xA0", false, ordinary(2, 0xFF)},      // no-break space
      // Characters the code page lacks are dropped whole.
      {"\xE2\x82\xAC", false, dropped(3)},      // €
      {"\xE6\x97\xA5", false, dropped(3)},      // 日
      {"\xF0\x9F\x98\x80", false, dropped(4)},  // an emoji
      {"\xE2\x86\x90", false, dropped(3)},      // ← shows byte 1Bh but is not Esc
  });
}

// With an 8-bit charset (here ISO-8859-9, Latin-5) each byte from 80h up is
// one character; UTF-8 is then no longer read.
TEST(key_decoder, eight_bit_charset_byte_by_byte) {
  const lira::input_charset latin5 = lira::input_charset_for_charset("ISO-8859-9");
  if (latin5.is_utf8()) GTEST_SKIP() << "iconv lacks ISO-8859-9";
  const std::vector<decode_case> cases = {
      {"\xFE", false, ordinary(1, 0x9F)},      // ş
      {"\xDD", false, ordinary(1, 0x98)},      // İ
      {"\xFD", false, ordinary(1, 0x8D)},      // ı
      {"\xF0x", false, ordinary(1, 0xA7)},     // ğ, the x left for later
      {"\xC5\x9F", false, ordinary(1, 0x8F)},  // UTF-8 ş read as Å, then a control
      {"\xA0", false, ordinary(1, 0xFF)},      // no-break space
      {"\x85", false, dropped(1)},             // a C1 control
      {"\x1B\xFE", false, dropped(2)},         // Alt+ş: no PC key
      {"5", false, ordinary(1, '5')},
  };
  for (const decode_case& c : cases) {
    const decoded_key got =
        decode_key({reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size()}, ERASE,
                   c.no_more_bytes, latin5);
    EXPECT_EQ(got, c.expected) << ::testing::PrintToString(c.bytes);
  }
}

TEST(key_decoder, invalid_and_truncated_utf8) {
  check_table({
      {"\x80", false, dropped(1)},  // a lone continuation byte
      {"\xBFz", false, dropped(1)},
      {"\xC0\x80", false, dropped(1)},  // overlong NUL: the lead is never valid
      {"\xC1\xBF", false, dropped(1)},
      {"\xE0\x80\x80", false, dropped(1)},      // overlong three-byte form
      {"\xED\xA0\x80", false, dropped(1)},      // a surrogate
      {"\xF4\x90\x80\x80", false, dropped(1)},  // beyond U+10FFFF
      {"\xF5\x80", false, dropped(1)},
      {"\xFF", false, dropped(1)},
      {"\xC3"
       "a",
       false, dropped(1)},  // the a starts afresh
      {"\xE2\x82"
       "a",
       false, dropped(2)},
      {"\xC3\x1b[A", false, dropped(1)},  // the sequence starts afresh
      {"\xC3", false, incomplete()},      // the rest may still come
      {"\xE2\x82", false, incomplete()},
      {"\xF0\x9F\x98", false, incomplete()},
      {"\xC3", true, dropped(1)},  // it did not
      {"\xE2\x82", true, dropped(2)},
  });
}

TEST(key_decoder, lone_escape_needs_the_timeout) {
  check_table({
      {"\x1b", false, incomplete()},
      {"\x1b", true, ordinary(1, 27)},
      {"\x1b\x1b", false, ordinary(1, 27)},  // Esc Esc: two keys
      {"\x1b\x03", false, ordinary(1, 27)},  // Esc then Ctrl-C
      {"\x1b[", false, incomplete()},
      {"\x1bO", false, incomplete()},
      {"\x1b[", true, special(2, 26)},  // Alt+[
      {"\x1bO", true, special(2, 24)},  // Alt+O
  });
}

TEST(key_decoder, cursor_keys_in_both_cursor_modes) {
  check_table({
      {"\x1b[A", false, special(3, 72)},    {"\x1bOA", false, special(3, 72)},
      {"\x1b[B", false, special(3, 80)},    {"\x1bOB", false, special(3, 80)},
      {"\x1b[C", false, special(3, 77)},    {"\x1bOC", false, special(3, 77)},
      {"\x1b[D", false, special(3, 75)},    {"\x1bOD", false, special(3, 75)},
      {"\x1b[Axyz", false, special(3, 72)},  // only the sequence is taken
      {"\x1b[H", false, special(3, 71)},    {"\x1bOH", false, special(3, 71)},
      {"\x1b[1~", false, special(4, 71)},   {"\x1b[7~", false, special(4, 71)},
      {"\x1b[F", false, special(3, 79)},    {"\x1bOF", false, special(3, 79)},
      {"\x1b[4~", false, special(4, 79)},   {"\x1b[8~", false, special(4, 79)},
      {"\x1b[2~", false, special(4, 82)},   {"\x1b[3~", false, special(4, 83)},
      {"\x1b[5~", false, special(4, 73)},   {"\x1b[6~", false, special(4, 81)},
      {"\x1b[E", false, special(3, 76)},    {"\x1bOE", false, special(3, 76)},
      {"\x1b[G", false, special(3, 76)},    {"\x1b[Z", false, special(3, 15)},
  });
}

TEST(key_decoder, key_codes_of_the_cursor_keys) {
  EXPECT_EQ(run("\x1b[A", false).event.code, 30);
  EXPECT_EQ(run("\x1b[B", false).event.code, 31);
  EXPECT_EQ(run("\x1b[C", false).event.code, 28);
  EXPECT_EQ(run("\x1b[D", false).event.code, 29);
  EXPECT_EQ(run("\x1b[H", false).event.code, 11);
  EXPECT_EQ(run("\x1b[F", false).event.code, 14);
  EXPECT_EQ(run("\x1b[2~", false).event.code, 18);
  EXPECT_EQ(run("\x1b[3~", false).event.code, 127);
  EXPECT_EQ(run("\x1b[5~", false).event.code, 128);  // PgUp has no code of its own
}

TEST(key_decoder, modified_keys) {
  check_table({
      {"\x1b[1;5C", false, special(6, 116)},  // Ctrl+Right, xterm
      {"\x1b[1;5D", false, special(6, 115)},  // Ctrl+Left
      {"\x1b[1;5H", false, special(6, 119)},  // Ctrl+Home
      {"\x1b[1;5F", false, special(6, 117)},  // Ctrl+End
      {"\x1b[6;5~", false, special(6, 118)},  // Ctrl+PgDn
      {"\x1b[5;5~", false, special(6, 132)},  // Ctrl+PgUp
      {"\x1b[1;5A", false, special(6, 141)},  // Ctrl+Up
      {"\x1b[1;7C", false, special(6, 116)},  // Ctrl+Alt+Right counts as Ctrl
      {"\x1b[1;3A", false, special(6, 152)},  // Alt+Up
      {"\x1b[1;9A", false, special(6, 152)},  // Meta+Up
      {"\x1b[1;2A", false, special(6, 72)},   // Shift+Up is Up
      {"\x1b[3;5~", false, special(6, 147)},  // Ctrl+Del
      {"\x1bO5C", false, special(4, 116)},    // older xterm
      {"\x1bO1;5D", false, special(6, 115)}, {"\x1bOc", false, special(3, 116)},  // rxvt Ctrl+Right
      {"\x1bOd", false, special(3, 115)},                                         // rxvt Ctrl+Left
      {"\x1b[a", false, special(3, 72)},                                          // rxvt Shift+Up
      {"\x1b[7^", false, special(4, 119)},                                        // rxvt Ctrl+Home
      {"\x1b[8^", false, special(4, 117)},                                        // rxvt Ctrl+End
      {"\x1b[6^", false, special(4, 118)},                                        // rxvt Ctrl+PgDn
      {"\x1b[2$", false, special(4, 82)},                                         // rxvt Shift+Ins
      {"\x1b[3@", false, special(4, 147)},  // rxvt Ctrl+Shift+Del
      {"\x1b[1;3E", false, dropped(6)},     // Alt+keypad 5: no PC key
  });
}

TEST(key_decoder, function_keys_of_every_terminal) {
  // xterm/tmux/screen, rxvt and old xterm, the Linux console.
  const std::vector<std::string> vt100 = {"\x1bOP", "\x1bOQ", "\x1bOR", "\x1bOS"};
  const std::vector<std::string> numbered = {"11", "12", "13", "14", "15", "17",
                                             "18", "19", "20", "21", "23", "24"};
  const std::uint8_t scan[12] = {59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 133, 134};
  for (int i = 0; i < 12; ++i) {
    const std::string sequence = "\x1b[" + numbered[i] + "~";
    EXPECT_EQ(run(sequence, false), special(sequence.size(), scan[i])) << sequence;
    const std::uint8_t code =
        i < 10 ? static_cast<std::uint8_t>(32 + i) : static_cast<std::uint8_t>(42 + (i - 10));
    EXPECT_EQ(run(sequence, false).event.code, code) << sequence;
    if (i < 4) {
      EXPECT_EQ(run(vt100[i], false), special(3, scan[i])) << vt100[i];
    }
    if (i < 5) {
      const std::string linux_console = std::string("\x1b[[") + static_cast<char>('A' + i);
      EXPECT_EQ(run(linux_console, false), special(4, scan[i])) << linux_console;
    }
  }
  check_table({
      {"\x1b[1;2P", false, special(6, 84)},    // Shift+F1
      {"\x1b[1;5S", false, special(6, 97)},    // Ctrl+F4
      {"\x1b[15;5~", false, special(7, 98)},   // Ctrl+F5
      {"\x1b[21;3~", false, special(7, 113)},  // Alt+F10
      {"\x1b[24;3~", false, special(7, 140)},  // Alt+F12
      {"\x1b[23;2~", false, special(7, 135)},  // Shift+F11
      {"\x1b[25~", false, special(5, 86)},     // F13: Shift+F3
      {"\x1b[34~", false, special(5, 93)},     // F20: Shift+F10
  });
}

// Every special key with every xterm modifier parameter, in each form a
// terminal sends it, against the PC's scan codes of that key alone, with
// Shift, with Ctrl and with Alt (0: the PC has no such key, nothing comes).
struct special_key_case {
  const char* key;
  std::vector<std::string> sequences;  // ESC [ X, ESC O X or ESC [ n ~
  std::uint8_t plain, shift, ctrl, alt;
};

const std::vector<special_key_case> SPECIAL_KEY_CASES = {
    {"Home", {"\x1b[H", "\x1bOH", "\x1b[1~", "\x1b[7~"}, 71, 71, 119, 151},
    {"Up", {"\x1b[A", "\x1bOA"}, 72, 72, 141, 152},
    {"PgUp", {"\x1b[5~"}, 73, 73, 132, 153},
    {"Left", {"\x1b[D", "\x1bOD"}, 75, 75, 115, 155},
    {"keypad 5", {"\x1b[E", "\x1bOE", "\x1b[G"}, 76, 76, 143, 0},
    {"Right", {"\x1b[C", "\x1bOC"}, 77, 77, 116, 157},
    {"End", {"\x1b[F", "\x1bOF", "\x1b[4~", "\x1b[8~"}, 79, 79, 117, 159},
    {"Down", {"\x1b[B", "\x1bOB"}, 80, 80, 145, 160},
    {"PgDn", {"\x1b[6~"}, 81, 81, 118, 161},
    {"Ins", {"\x1b[2~"}, 82, 82, 146, 162},
    {"Del", {"\x1b[3~"}, 83, 83, 147, 163},
    {"F1", {"\x1bOP", "\x1b[P", "\x1b[11~"}, 59, 84, 94, 104},
    {"F2", {"\x1bOQ", "\x1b[Q", "\x1b[12~"}, 60, 85, 95, 105},
    {"F3", {"\x1bOR", "\x1b[R", "\x1b[13~"}, 61, 86, 96, 106},
    {"F4", {"\x1bOS", "\x1b[S", "\x1b[14~"}, 62, 87, 97, 107},
    {"F5", {"\x1b[15~"}, 63, 88, 98, 108},
    {"F6", {"\x1b[17~"}, 64, 89, 99, 109},
    {"F7", {"\x1b[18~"}, 65, 90, 100, 110},
    {"F8", {"\x1b[19~"}, 66, 91, 101, 111},
    {"F9", {"\x1b[20~"}, 67, 92, 102, 112},
    {"F10", {"\x1b[21~"}, 68, 93, 103, 113},
    {"F11", {"\x1b[23~"}, 133, 135, 137, 139},
    {"F12", {"\x1b[24~"}, 134, 136, 138, 140},
    // Sequences that say Shift themselves: with Shift or without, the same.
    {"Shift+Tab", {"\x1b[Z"}, 15, 15, 148, 165},
    {"F13: Shift+F3", {"\x1b[25~"}, 86, 86, 96, 106},
    {"F14: Shift+F4", {"\x1b[26~"}, 87, 87, 97, 107},
    {"F15: Shift+F5", {"\x1b[28~"}, 88, 88, 98, 108},
    {"F16: Shift+F6", {"\x1b[29~"}, 89, 89, 99, 109},
    {"F17: Shift+F7", {"\x1b[31~"}, 90, 90, 100, 110},
    {"F18: Shift+F8", {"\x1b[32~"}, 91, 91, 101, 111},
    {"F19: Shift+F9", {"\x1b[33~"}, 92, 92, 102, 112},
    {"F20: Shift+F10", {"\x1b[34~"}, 93, 93, 103, 113},
    {"rxvt Shift+Up", {"\x1b[a"}, 72, 72, 141, 152},
    {"rxvt Shift+Down", {"\x1b[b"}, 80, 80, 145, 160},
    {"rxvt Shift+Right", {"\x1b[c"}, 77, 77, 116, 157},
    {"rxvt Shift+Left", {"\x1b[d"}, 75, 75, 115, 155},
};

// The sequence with the xterm modifier parameter m: ESC [ 1 ; m X,
// ESC [ n ; m ~, and for ESC O X both ESC O m X and ESC O 1 ; m X.
std::vector<std::string> with_parameter(const std::string& sequence, unsigned m) {
  const std::string number = std::to_string(m);
  const std::string head = sequence.substr(0, sequence.size() - 1);
  const char final_byte = sequence.back();
  if (final_byte == '~') return {head + ";" + number + "~"};
  if (sequence[1] == 'O') return {"\x1bO" + number + final_byte, "\x1bO1;" + number + final_byte};
  return {"\x1b[1;" + number + final_byte};
}

decoded_key expected_key(std::size_t length, std::uint8_t scan_code) {
  return scan_code == 0 ? dropped(length) : special(length, scan_code);
}

TEST(key_decoder, every_special_key_with_every_modifier) {
  for (const special_key_case& c : SPECIAL_KEY_CASES) {
    for (const std::string& sequence : c.sequences) {
      EXPECT_EQ(run(sequence, false), expected_key(sequence.size(), c.plain))
          << c.key << " " << ::testing::PrintToString(sequence);
      // 1 + Shift 1 + Alt 2 + Ctrl 4 + Meta 8; Ctrl counts before Alt or
      // Meta, they before Shift.
      for (unsigned m = 1; m <= 16; ++m) {
        const unsigned bits = m - 1;
        const std::uint8_t scan = (bits & 4) != 0    ? c.ctrl
                                  : (bits & 10) != 0 ? c.alt
                                  : (bits & 1) != 0  ? c.shift
                                                     : c.plain;
        for (const std::string& modified : with_parameter(sequence, m)) {
          EXPECT_EQ(run(modified, false), expected_key(modified.size(), scan))
              << c.key << " " << ::testing::PrintToString(modified);
        }
      }
      // rxvt's finals in place of ~: ^ Ctrl, $ Shift, @ Ctrl+Shift.
      if (sequence.back() == '~') {
        const std::string head = sequence.substr(0, sequence.size() - 1);
        EXPECT_EQ(run(head + "^", false), expected_key(sequence.size(), c.ctrl)) << c.key;
        EXPECT_EQ(run(head + "$", false), expected_key(sequence.size(), c.shift)) << c.key;
        EXPECT_EQ(run(head + "@", false), expected_key(sequence.size(), c.ctrl)) << c.key;
      }
    }
  }
}

// Sequences that carry no modifier parameter.
TEST(key_decoder, special_keys_of_fixed_sequences) {
  check_table({
      {"\x1b[[A", false, special(4, 59)},  // Linux console F1..F5
      {"\x1b[[B", false, special(4, 60)},
      {"\x1b[[C", false, special(4, 61)},
      {"\x1b[[D", false, special(4, 62)},
      {"\x1b[[E", false, special(4, 63)},
      {"\x1bOa", false, special(3, 141)},  // rxvt Ctrl+Up..Ctrl+Left
      {"\x1bOb", false, special(3, 145)},
      {"\x1bOc", false, special(3, 116)},
      {"\x1bOd", false, special(3, 115)},
  });
}

TEST(key_decoder, keypad_in_application_mode) {
  for (char digit = '0'; digit <= '9'; ++digit) {
    const std::string sequence = std::string("\x1bO") + static_cast<char>('p' + (digit - '0'));
    EXPECT_EQ(run(sequence, false), ordinary(3, static_cast<std::uint8_t>(digit))) << sequence;
  }
  check_table({
      {"\x1bOM", false, ordinary(3, 13)},
      {"\x1bOj", false, ordinary(3, '*')},
      {"\x1bOk", false, ordinary(3, '+')},
      {"\x1bOl", false, ordinary(3, ',')},
      {"\x1bOm", false, ordinary(3, '-')},
      {"\x1bOn", false, ordinary(3, '.')},
      {"\x1bOo", false, ordinary(3, '/')},
      {"\x1bOX", false, ordinary(3, '=')},
  });
}

TEST(key_decoder, alt_with_a_key) {
  check_table({
      {"\x1bx", false, special(2, 45)},  // Alt+X
      {"\x1bX", false, special(2, 45)},  // Alt+Shift+X is Alt+X on a PC
      {"\x1bq", false, special(2, 16)},
      {"\x1bp", false, special(2, 25)},
      {"\x1b"
       "a",
       false, special(2, 30)},
      {"\x1bl", false, special(2, 38)},
      {"\x1bz", false, special(2, 44)},
      {"\x1bm", false, special(2, 50)},
      {"\x1b"
       "1",
       false, special(2, 120)},
      {"\x1b"
       "9",
       false, special(2, 128)},
      {"\x1b"
       "0",
       false, special(2, 129)},
      {"\x1b-", false, special(2, 130)},
      {"\x1b=", false, special(2, 131)},
      {"\x1b\x7f", false, special(2, 14)},  // Alt+Backspace
      {"\x1b\r", false, special(2, 28)},    // Alt+Enter
      {"\x1b!", false, dropped(2)},         // no PC key: nothing leaks
      {"\x1b\xC3\xA7", false, dropped(3)},  // Alt+ç
      {"\x1b\xC3", false, incomplete()},
  });
  EXPECT_EQ(run("\x1bx", false).event.code, 128);
}

TEST(key_decoder, reported_characters_and_ctrl_break) {
  check_table({
      {"\x1b[57362;5u", false, {decode_status::key, 10, {0, lira::KEY_CODE_BREAK}}},
      {"\x1b[57362u", false, dropped(8)},          // Pause alone does nothing
      {"\x1b[97;5u", false, ordinary(7, 1)},       // Ctrl+A
      {"\x1b[97;3u", false, special(7, 30)},       // Alt+A
      {"\x1b[231u", false, ordinary(6, 0x87)},     // ç
      {"\x1b[27;5;13~", false, ordinary(10, 13)},  // Ctrl+Enter, modifyOtherKeys
      {"\x1b[127;1u", false, ordinary(8, 8)},
  });
}

TEST(key_decoder, unknown_and_broken_sequences_are_consumed_whole) {
  check_table({
      {"\x1b[99~", false, dropped(5)},
      {"\x1b[200~", false, dropped(6)},   // a paste start nobody asked for
      {"\x1b[?1;2c", false, dropped(7)},  // a device attributes answer
      {"\x1b[1;5X", false, dropped(6)},
      {"\x1b[2A", false, dropped(4)},
      {"\x1b[1;2;3;4A", false, dropped(10)},
      {"\x1b[12345678901~", false, dropped(14)},  // a number too long
      {"\x1b[1 q", false, dropped(5)},            // an intermediate byte
      {"\x1bOz", false, dropped(3)},
      {"\x1b[[Z", false, dropped(4)},
      {"\x1b[1;5", false, incomplete()},
      {"\x1b[1;5", true, dropped(5)},
      {"\x1b[15", true, dropped(4)},
      {"\x1bO5", true, dropped(3)},
      {"\x1b[[", true, dropped(3)},
      {"\x1b[1;5\x03", false, dropped(5)},    // the Ctrl-C after it still counts
      {"\x1b[1;5\x1b[A", false, dropped(5)},  // a new sequence starts afresh
  });
}

TEST(key_decoder, mouse_reports_give_no_key) {
  check_table({
      {"\x1b[M !!", false, dropped(6)},  // X10: button 1 pressed at column 1, row 1
      {"\x1b[M#\xff\xff", false, dropped(6)},
      {"\x1b[M !!a", false, dropped(6)},  // the key after it still counts
      {"\x1b[M", false, incomplete()},
      {"\x1b[M !", false, incomplete()},
      {"\x1b[M !", true, dropped(5)},
      {"\x1b[<0;1;1M", false, dropped(9)},  // SGR
      {"\x1b[<0;1;1m", false, dropped(9)},
  });
  const std::vector<key_event> keys = decode_stream("a\x1b[M !!b");
  const std::vector<key_event> expected = {{'a', 0}, {'b', 0}};
  EXPECT_EQ(keys, expected);
}

TEST(key_decoder, streams_never_leak_sequence_bytes) {
  const std::vector<key_event> keys =
      decode_stream("a\x1b[1;5Cb\x1b[99~c\x1b[1;5\x1b[Ad\x80\xC3\xA7\x1b");
  const std::vector<key_event> expected = {
      {'a', 0},
      lira::special_key(116),
      {'b', 0},
      {'c', 0},
      lira::special_key(72),
      {'d', 0},
      {0x87, 0},
      {27, 0},
  };
  EXPECT_EQ(keys, expected);
}

// The keyboard's reads, one chunk each, decoded as the terminal's keyboard
// does: what waits for its rest waits for the next read (the last one ends
// by the timeout), and an answer that came is no longer awaited.
struct keyboard_result {
  std::string keys;  // characters as themselves, special keys as <scan code>
  std::vector<lira::terminal_answer> answers;
};

keyboard_result keyboard(const std::vector<std::string>& reads, lira::awaited_answers awaited) {
  keyboard_result result;
  std::string queue;
  for (std::size_t read = 0; read < reads.size(); ++read) {
    queue += reads[read];
    const bool last = read + 1 == reads.size();
    while (!queue.empty()) {
      const decoded_key got =
          decode_key({reinterpret_cast<const unsigned char*>(queue.data()), queue.size()}, ERASE,
                     last, {}, awaited);
      if (got.status == decode_status::incomplete) break;
      if (got.status == decode_status::key && got.event.code == 0)
        result.keys += static_cast<char>(got.event.character);
      if (got.status == decode_status::key && got.event.code != 0)
        result.keys += "<" + std::to_string(got.event.character) + ">";
      if (got.status == decode_status::answer) {
        result.answers.push_back(got.answer);
        awaited = lira::after_answer(awaited, got.answer);
      }
      queue.erase(0, got.length);
    }
  }
  return result;
}

TEST(key_decoder, the_terminals_answers_are_no_keys_whenever_they_come) {
  using lira::answer_kind;
  const lira::terminal_answer style_2{answer_kind::style, 0, 0, 2};
  const lira::terminal_answer at_3_4{answer_kind::position, 3, 4, -1};
  struct answer_case {
    std::vector<std::string> reads;
    lira::awaited_answers awaited;
    std::string keys;
    std::vector<lira::terminal_answer> answers;
  };
  const answer_case cases[] = {
      // On time, then keys.
      {{"\x1bP1$r2 q\x1b\\\x1b[3;4R", "5"}, {true, true}, "5", {style_2, at_3_4}},
      // Late, among typed keys: the menu's 1 and the amount's line get nothing.
      {{"2", "\x1bP1$r2 q\x1b\\", "5\r"}, {true, true}, "25\r", {style_2}},
      {{"2", "\x1bP1$r2 q\x1b\\\x1b[3;4R", "5"}, {true, true}, "25", {style_2, at_3_4}},
      // Split over reads, after its ESC and within.
      {{"\x1b", "P1$r2 q\x1b\\5"}, {true, true}, "5", {style_2}},
      {{"\x1bP", "1$", "r2 q\x1b", "\\5"}, {true, true}, "5", {style_2}},
      {{"\x1b[3;", "4R5"}, {true, false}, "5", {at_3_4}},
      // 8-bit controls: as bytes, and UTF-8 encoded as a UTF-8 terminal sends them.
      {{"\x90"
        "1$r2 q\x9c"
        "5"},
       {true, true},
       "5",
       {style_2}},
      {{"\xc2\x90"
        "1$r2 q",
        "\xc2\x9c"
        "5"},
       {true, true},
       "5",
       {style_2}},
      {{"\xc2",
        "\x90"
        "1$r2 q\xc2",
        "\x9c\xc2\x9b"
        "3;4R"},
       {true, true},
       "",
       {style_2, at_3_4}},
      {{"\x9b"
        "3;4R"},
       {true, false},
       "",
       {at_3_4}},
      // Once the position came, ESC [ 1 ; 2 R is Shift+F3 again, ESC P Alt+P.
      {{"\x1b[3;4R", "\x1b[1;2R", "\x1bP"}, {true, true}, "<86><25>", {at_3_4}},
      {{"\x1b[1;2R"}, {false, false}, "<86>", {}},
      // A style answer needs no awaiting: no key starts so.
      {{"\x1bP1$r2 q\x1b\\"
        "5"},
       {false, false},
       "5",
       {style_2}},
      // Broken after its "$ r": dropped, never typed.
      {{"\x1bP1$r2 q"}, {false, true}, "", {}},
      {{"\x1bP1$r2 q\x1b[A"}, {false, true}, "<72>", {}},
  };
  for (const answer_case& c : cases) {
    const keyboard_result got = keyboard(c.reads, c.awaited);
    EXPECT_EQ(got.keys, c.keys) << ::testing::PrintToString(c.reads);
    EXPECT_EQ(got.answers, c.answers) << ::testing::PrintToString(c.reads);
  }
}

// An ESC that came alone in one read and what the next read brings.
TEST(key_decoder, a_lone_escape_joins_only_sequences_split_by_a_link) {
  const struct {
    unsigned char next;
    lira::awaited_answers awaited;
    bool joins;
  } cases[] = {
      {'[', {}, true},
      {'O', {}, true},
      {'P', {}, false},             // Esc, then P
      {'P', {false, true}, true},   // the style's answer, split after its ESC
      {'P', {true, false}, false},  // only the style's answer is a DCS
      {'x', {true, true}, false},   // Esc, then x
      {'1', {true, true}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lira::joins_a_lone_escape(c.next, c.awaited), c.joins)
        << c.next << " awaited " << c.awaited.position << c.awaited.style;
  }
}

TEST(special_key_code, table_by_scan_code) {
  for (std::uint8_t scan = 59; scan <= 68; ++scan) {
    EXPECT_EQ(lira::special_key_code(scan), scan - 27) << int(scan);
  }
  const std::pair<std::uint8_t, std::uint8_t> rows[] = {
      {133, 42}, {134, 43}, {115, 2},  {117, 5},  {116, 6},  {71, 11}, {119, 12},
      {79, 14},  {82, 18},  {118, 26}, {77, 28},  {75, 29},  {72, 30}, {80, 31},
      {83, 127}, {73, 128}, {81, 128}, {45, 128}, {84, 128}, {0, 128}, {255, 128},
  };
  for (const auto& [scan, code] : rows) EXPECT_EQ(lira::special_key_code(scan), code) << int(scan);
}

}  // namespace

// Text handed over from outside (the page's address) read as typed text.
TEST(typed_text, becomes_code_page857_as_typed) {
  struct text_case {
    std::string utf8;
    std::string cp857;
  };
  const std::vector<text_case> cases = {
      {"on", "on"},
      {"\xC5\x9E\xC4\xB0\xC4\x9E\xC3\x87", "\x9E\x98\xA6\x80"},  // ŞİĞÇ
      {"a\xE2\x82\xAC"
       "b",
       "ab"},                                    // € is not in the code page
      {"\xE2\x86\x90", ""},                      // ← only shows as byte 1Bh
      {"\x01\x7F\x08\t\r", "\x01\x7F\x08\t\r"},  // controls stay themselves
      {"x\x1B[Ay", "xy"},                        // a key's sequence is no text
      {"\xC5", ""},                              // UTF-8 cut short
      {"\xFF"
       "1",
       "1"},  // not UTF-8 at all
  };
  for (const text_case& c : cases) {
    unsigned char out[16];
    const std::size_t length = lira::typed_text_to_cp857(
        {reinterpret_cast<const unsigned char*>(c.utf8.data()), c.utf8.size()}, out, sizeof out);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out), length), c.cp857)
        << ::testing::PrintToString(c.utf8);
  }
  unsigned char two[2];
  const std::string three = "abc";
  EXPECT_EQ(lira::typed_text_to_cp857(
                {reinterpret_cast<const unsigned char*>(three.data()), three.size()}, two, 2),
            2u);
}
