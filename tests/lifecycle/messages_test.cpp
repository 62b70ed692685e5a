/*
 * Checks the message table byte by byte and the two ways of looking a text up in it. A
 * hand-written list of number and text pairs is the reference: one test turns it into the expected
 * memory image, another looks up each pair through find_message. find_message answers for exact
 * numbers and otherwise returns an empty optional. message_text always has a text to give, because
 * it widens short error numbers and falls back to the entry 10FFh.
 */
#include "lifecycle/messages.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/process.hpp"

namespace {

using entry = std::pair<std::uint16_t, std::string>;

// Every entry in table order, texts as bytes.
const std::vector<entry>& expected_entries() {
  // Built on the first call and kept until the process ends, so the returned reference stays valid
  // and the tests share one list.
  static const std::vector<entry> entries = {
      {0x1002, "Syntax error"},
      {0x1003, "RETURN without GOSUB"},
      {0x1004, "Out of DATA"},
      {0x1005, "Illegal function call"},
      {0x1006, "Overflow"},
      {0x1007, "Out of memory"},
      {0x1009, "Subscript out of range"},
      {0x100A, "Duplicate definition"},
      {0x100B, "Division by zero"},
      {0x100D, "Type mismatch"},
      {0x100E, "Out of string space"},
      {0x1010, "String formula too complex"},
      {0x1013, "No RESUME"},
      {0x1014, "RESUME without error"},
      {0x1033, "Internal error"},
      {0x1044, "Device unavailable"},
      {0x1046, "Permission denied"},
      {0x1049, "Feature unavailable"},
      {0x1050, "Feature removed"},
      {0x10FF, "Unprintable error"},
      {0x8000, "Redo from start"},
      {0x8001, "Bytes free"},
      {0x8006, "Random-number seed (-32768 to 32767)"},
      {0x8007, "Hit any key to return to system"},
      {0x8008, " in "},
      {0x8009, " of "},
      {0x800A, "line "},
      {0x800B, "module "},
      {0x800C, " at address "},
      {0x800D, "*Break*"},
      {0x9000, "String space corrupt"},
      {0x9006, "STOP"},
      {0x9007, "Out of stack space"},
      {0x9400, "No line number in "},
      {0x9801, "Error during run-time initialization"},
      {0x9802, "Out of memory"},
      {0x9803, "DOS memory-arena error"},
      {0x9804, "Far heap corrupt"},
      {0x9A00, "R6000\r\n- stack overflow\r\n"},
      {0x9A02, "R6002\r\n- floating point not loaded\r\n"},
      {0x9A03, "R6003\r\n- integer divide by 0\r\n"},
      {0x9A04, "R6004\r\n- DOS 2.10 or later required"},
      {0x9A08, "R6008\r\n- not enough space for arguments\r\n"},
      {0x9A09, "R6009\r\n- not enough space for environment\r\n"},
      {0x9A0C, "R6012\r\n- illegal near pointer use\r\n"},
      {0x9A0D, "R6013\r\n- illegal far pointer use\r\n"},
      {0x9A0E, "R6014\r\n- control-BREAK encountered\r\n"},
      {0x9A0F, "R6015\r\n- unexpected interrupt\r\n"},
      {0x9AFF, "\r\nrun-time error "},
  };
  return entries;
}

// Copies by length, so zero bytes inside the table are kept and do not cut the string short.
std::string as_text(std::span<const unsigned char> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// The table as it must lie in memory, assembled independently of the code.
std::string expected_table_bytes() {
  std::string bytes = "<<FMSG>>";
  for (const auto& [number, text] : expected_entries()) {
    // Low byte first: 0x1002 is stored as 02 10.
    bytes += static_cast<char>(number & 0xFF);
    bytes += static_cast<char>(number >> 8);
    bytes += text;
    // The zero byte ends the text. It is added as a char, since appending the literal "\0" would
    // add nothing.
    bytes += '\0';
  }
  // The end mark stands where the next entry's number would be, so FFFFh can't be used as a
  // message number.
  return bytes + "\xFF\xFF";
}

TEST(message_table, is_the_tagged_list_of_49_entries_ended_by_ffff) {
  // Checks the reference list itself first; a lost or doubled line there would otherwise look like
  // an error in the table.
  ASSERT_EQ(expected_entries().size(), 49u);
  std::string table = as_text(lira::message_table());
  EXPECT_EQ(table.substr(0, 8), "<<FMSG>>");
  // substr throws if the table has fewer than two bytes, which ends the test as a failure.
  EXPECT_EQ(table.substr(table.size() - 2), "\xFF\xFF");
  EXPECT_EQ(table, expected_table_bytes());
}

TEST(message_table, numbers_are_little_endian) {
  // The tag takes bytes 0 to 7, so index 8 is the low byte of the first number.
  auto table = lira::message_table();
  // The first entry, 1002h, right after the tag.
  EXPECT_EQ(table[8], 0x02);
  EXPECT_EQ(table[9], 0x10);
}

TEST(find_message, finds_every_entry_with_its_exact_text) {
  for (const auto& [number, text] : expected_entries()) {
    auto found = lira::find_message(number);
    // Stops the test here on a miss, because the next line dereferences the optional.
    ASSERT_TRUE(found.has_value()) << std::hex << number;
    EXPECT_EQ(as_text(*found), text) << std::hex << number;
  }
}

TEST(find_message, has_no_entry_for_numbers_between_and_beyond_the_entries) {
  // Error numbers without text, the short form (below 100h, which only
  // message_text widens), the end mark and gaps of every range.
  for (int number : {0x0000, 0x0006, 0x1000, 0x1001, 0x1008, 0x103E, 0x10FE, 0x8002, 0x9001, 0x9401,
                     0x9800, 0x9A01, 0x9A10, 0xFFFF}) {
    // The list holds plain ints, so each one is cast to the 16-bit parameter type; all of them
    // fit.
    EXPECT_FALSE(lira::find_message(static_cast<std::uint16_t>(number)).has_value())
        << std::hex << number;
  }
}

// A number below 100h has 1000h added before the lookup: 6 becomes 1006h, "Overflow", while 24 is
// 18h and becomes 1018h, which has no entry and so gives the text of 10FFh. Larger numbers are
// looked up as they are.
TEST(message_text, widens_error_numbers_and_falls_back_to_unprintable_error) {
  struct text_case {
    std::uint16_t number;
    const char* text;
  };
  const text_case cases[] = {
      {6, "Overflow"},                // 1006h
      {11, "Division by zero"},       // 100Bh
      {13, "Type mismatch"},          // 100Dh
      {62, "Unprintable error"},      // 103Eh has no text
      {24, "Unprintable error"},      // 1018h has no text
      {0xFF, "Unprintable error"},    // 10FFh itself
      {0x1006, "Overflow"},           // already a message number
      {0x1234, "Unprintable error"},  // no entry
      {0x9A01, "Unprintable error"},  // a gap among the fatal entries
      {0x9006, "STOP"},
  };
  for (const auto& c : cases) EXPECT_EQ(as_text(lira::message_text(c.number)), c.text) << c.number;
}

}  // namespace
