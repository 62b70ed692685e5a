// Redirected standard output: the raw code page 857 bytes that put_char and
// the print items send, the line ends as 13 10, and the fit rule driven by the
// output column counter.
#include "console/console.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "console/memory/memory_front_end.hpp"
#include "lifecycle/startup/posix/native_start.hpp"
#include "lifecycle/startup/posix/signals.hpp"

namespace lira_test {
namespace {

const std::string CRLF = "\r\n";

// The program's texts, spelt in code page 857.
constexpr char TITLE[] = "BU PROGRAM ESK\x98-YEN\x98 L\x98RA HESAPLAMASINI YAPAR";
constexpr char MENU_ONE[] = "YTL-TL        (1)";
constexpr char MENU_TWO[] = "TL-YTL        (2)";
// A hex escape takes in every hex digit that follows it, so a letter from A to F right after one
// would change the byte; there the literal would have to be split in two.
constexpr char MENU_THREE[] = "\x80IKI\x9E \x98\x80\x98N    (3)";

// Gives each case a fresh console with nothing collected and the column counter at 1. The false is
// what sends the output to the collected stream instead of the screen.
void start_redirected(int width = 80) {
  lira::console_start_in_memory({width, 25, false});
}

// The screen's rows 1 to 24 and the cursor, as one text to compare.
std::string screen_and_cursor() {
  std::string text;
  for (int row = 1; row <= 24; ++row) text += lira::console_screen().row_text(row) + "|";
  return text + std::to_string(lira::cursor_position().row) + "," +
         std::to_string(lira::cursor_position().column);
}

// One call is one item. The fit rule judges the whole text at once, so the same text printed in
// two calls can get its line end in another place.
void print_text(const std::string& text) {
  lira::print_item(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

TEST(redirected_output, main_menu_arrives_as_four_lines_and_the_clear_sends_nothing) {
  start_redirected();
  lira::clear_screen();
  // Taking the output also empties it, so the check after the menu sees the four lines alone.
  EXPECT_EQ(lira::take_redirected_output(), "");
  lira::print_string_line(lira::string_value::constant(TITLE));
  lira::print_string_line(lira::string_value::constant(MENU_ONE));
  lira::print_string_line(lira::string_value::constant(MENU_TWO));
  lira::print_string_line(lira::string_value::constant(MENU_THREE));
  EXPECT_EQ(lira::take_redirected_output(),
            std::string(TITLE) + CRLF + MENU_ONE + CRLF + MENU_TWO + CRLF + MENU_THREE + CRLF);
  // Nothing of it reached the screen.
  EXPECT_EQ(lira::console_screen().row_text(1), std::string(80, ' '));
}

struct byte_case {
  std::string sent;
  std::string arrives;
};

TEST(redirected_output, bytes_go_out_raw_with_line_ends_as13_and10) {
  // Each byte is judged by itself, so a sent 13 10 pair arrives as two line ends. The last row
  // gives its length, because a plain literal would end at its zero byte.
  const byte_case cases[] = {
      {"\r", "\r\n"},
      {"\n", "\r\n"},
      {"\r\n", "\r\n\r\n"},
      {"\x07\x08\x09\x0B\x0C", "\x07\x08\x09\x0B\x0C"},
      {"\x1B\x1C\x1D\x1E\x1F\x7F", "\x1B\x1C\x1D\x1E\x1F\x7F"},
      {std::string("\x00\x80\xFF", 3), std::string("\x00\x80\xFF", 3)},
  };
  for (const byte_case& c : cases) {
    start_redirected();
    for (char byte : c.sent) lira::put_char(static_cast<std::uint8_t>(byte));
    EXPECT_EQ(lira::take_redirected_output(), c.arrives);
  }
}

struct counter_case {
  const char* what;
  std::string before;  // put_char'd first
  std::string item;
  std::string arrives;  // of the item
};

TEST(redirected_output, fit_rule_uses_the_output_column_counter) {
  // These are 9 bytes, sign blank and trailing blank included. After 72 bytes they would end in
  // column 81 of 80 and need a line end first; after 71 they end exactly in column 80.
  const std::string number = " 5000000 ";
  const counter_case cases[] = {
      {"number with its blank after 72 bytes: line end first", std::string(72, '-'), number,
       CRLF + number},
      {"after 71 bytes it fits", std::string(71, '-'), number, number},
      {"13 resets the counter", std::string(72, '-') + "\r", number, number},
      {"10 resets the counter", std::string(72, '-') + "\n", number, number},
      {"11 resets the counter", std::string(72, '-') + "\x0B", number, number},
      {"12 resets the counter", std::string(72, '-') + "\x0C", number, number},
      {"bytes below 9 count", std::string(71, '-') + "\x07", number, CRLF + number},
      {"control bytes from 14 on count", std::string(71, '-') + "\x1C", number, CRLF + number},
      {"an empty item at column 81 sends nothing", std::string(80, '-'), "", ""},
      {"one byte at column 81 gets a line end", std::string(80, '-'), "x", CRLF + "x"},
      {"an item longer than the row is sent whole, no breaks inside", "", std::string(100, 'w'),
       std::string(100, 'w')},
      {"after the long item the counter is past the row", std::string(100, 'w'), "y", CRLF + "y"},
      {"an item of 256 bytes at column 1 gets no line end", "", std::string(256, 'v'),
       std::string(256, 'v')},
      {"an item of 256 bytes at column 2 gets one", "-", std::string(256, 'v'),
       CRLF + std::string(256, 'v')},
  };
  for (const counter_case& c : cases) {
    SCOPED_TRACE(c.what);
    start_redirected();
    for (char byte : c.before) lira::put_char(static_cast<std::uint8_t>(byte));
    // Throws away the bytes of `before` but leaves the column counter where they put it, so
    // `arrives` describes the item alone.
    lira::take_redirected_output();
    print_text(c.item);
    EXPECT_EQ(lira::take_redirected_output(), c.arrives);
  }
}

TEST(redirected_output, line_ends_are_found_anywhere_inside_an_item) {
  // Every position of items of every length up to 40 (runs are taken in
  // blocks, so short items and tails take other paths), for each byte that is
  // not sent plainly; the bytes with the high bit (89h to 8Dh) next to them
  // are plain.
  for (int special = 9; special <= 13; ++special) {
    for (std::size_t length = 1; length <= 40; ++length) {
      for (std::size_t position = 0; position < length; ++position) {
        std::string item;
        for (std::size_t i = 0; i < length; ++i)
          item += static_cast<char>(i % 2 == 0 ? 0x80 + special : 'a' + static_cast<int>(i % 26));
        item[position] = static_cast<char>(special);
        // Only 10 and 13 grow into two bytes; 9, 11 and 12 are sent as they are, though they move
        // the counter in their own way.
        std::string expected = item;
        if (special == 10 || special == 13) expected.replace(position, 1, CRLF);
        // The column counter after the item, counted here byte by byte.
        int counter = 1;
        for (char byte : item) {
          auto b = static_cast<unsigned char>(byte);
          // A tab goes to the next stop, 9, 17, 25 and so on: from column 3, (2 / 8 + 1) * 8 + 1
          // is 9, and from column 9 it is 17. Bytes 10 to 13 return to column 1, and the rest,
          // those with the high bit included, take one column.
          counter = b == 9                 ? ((counter - 1) / 8 + 1) * 8 + 1
                    : (b >= 10 && b <= 13) ? 1
                                           : counter + 1;
        }
        start_redirected();
        print_text(item);
        ASSERT_EQ(lira::take_redirected_output(), expected)
            << special << " at " << position << " of " << length;
        // An item that just fits the rest of the row gets no line end; then
        // the row is full.
        std::string rest(static_cast<std::size_t>(80 - (counter - 1)), '=');
        // The two items test the program's counter from both sides. If it were one too high,
        // `rest` would get a line end before it; if it were one too low, the "!" would still fit
        // and get none.
        print_text(rest);
        print_text("!");
        ASSERT_EQ(lira::take_redirected_output(), rest + CRLF + "!")
            << special << " at " << position;
      }
    }
  }
}

TEST(redirected_output, the_row_width_is_the_screens) {
  start_redirected(40);
  print_text(std::string(35, '-'));
  // 35 + 6 is 41, one more than this row holds; with the usual 80 columns the item would have
  // stayed on the line.
  print_text("123456");
  EXPECT_EQ(lira::take_redirected_output(), std::string(35, '-') + CRLF + "123456");
}

TEST(redirected_output, screen_only_steps_reach_the_screen_not_the_stream) {
  start_redirected();
  lira::put_char_screen('e');
  lira::put_char_screen('c');
  lira::toggle_key_row();
  // The two characters and the key row must leave the stream untouched, even though the same steps
  // show on the screen checked next.
  EXPECT_EQ(lira::take_redirected_output(), "");
  EXPECT_EQ(lira::console_screen().row_text(1).substr(0, 3), "ec ");
  EXPECT_TRUE(lira::console_screen().key_row_on());
  // The end switches the key row off again.
  lira::console_end();
  EXPECT_FALSE(lira::console_screen().key_row_on());
  EXPECT_EQ(lira::console_screen().row_text(25), std::string(80, ' '));
}

// The text comes to 300602 bytes: 300000 letters and 301 line ends of two bytes. The running
// alphabet makes a lost or repeated stretch visible in the comparison.
TEST(redirected_output, a_full_buffer_is_written_out_and_nothing_is_lost) {
  start_redirected();
  std::string expected;
  for (int i = 0; i < 300000; ++i) {
    auto byte = static_cast<std::uint8_t>('a' + i % 26);
    lira::put_char(byte);
    expected += static_cast<char>(byte);
    // 997 is prime, so the line ends keep falling at different offsets and one may meet the
    // buffer's end at any point.
    if (i % 997 == 0) {
      lira::put_char(13);
      expected += CRLF;
    }
  }
  EXPECT_EQ(lira::take_redirected_output(), expected);
}

TEST(redirected_output, present_and_the_link_flush_write_out_the_collected_bytes) {
  start_redirected();
  print_text("prompt? ");
  lira::present();
  lira::put_char('x');
  // The x is still only collected at this point, so it has to be written before the raw byte;
  // otherwise the stream would read "prompt? !x".
  lira::write_raw_output(reinterpret_cast<const unsigned char*>("!"), 1);
  EXPECT_EQ(lira::take_redirected_output(), "prompt? x!");
  EXPECT_FALSE(lira::output_is_console());
}

// A print statement given whole (print_line) and the same items one by one
// with their line end: the bytes, the column after them (a probe item shows
// it) and the writes of collected output must agree.
struct statement_outcome {
  std::string bytes;
  int writes = 0;
  std::size_t written_at_last_write = 0;
};

// The items as pieces, marked plain where they are when `mark_plain`; with
// `blocks`, each is a copy padded to at least a block in `storage`, and
// marked readable in blocks.
std::vector<lira::print_piece> pieces_of(const std::vector<std::string>& items, bool mark_plain,
                                         bool blocks = false,
                                         std::vector<std::string>* storage = nullptr) {
  std::vector<lira::print_piece> pieces;
  if (blocks) {
    storage->clear();
    storage->reserve(items.size());
  }
  for (const std::string& item : items) {
    const bool plain = mark_plain && lira::is_plain_text(item);
    const std::string* bytes = &item;
    if (blocks) {
      std::string padded = item;
      padded.resize(std::max(item.size(), lira::PIECE_BLOCK), '\r');
      storage->push_back(padded);
      bytes = &storage->back();
    }
    pieces.push_back(
        {reinterpret_cast<const unsigned char*>(bytes->data()), item.size(), plain, blocks});
  }
  return pieces;
}

// Redirected output anew over a buffer full of '#' left from before, so
// that a byte a statement failed to write shows.
void start_over_scribbles(int width) {
  start_redirected(width);
  const std::string scribbles((std::size_t{1} << 16) - 2, '#');
  lira::put_chars(reinterpret_cast<const unsigned char*>(scribbles.data()), scribbles.size());
  lira::take_redirected_output();
  start_redirected(width);
}

// Items of one byte up to a row and a half: where the fit rule starts a new
// line among them shows the column they started at.
void probe_column() {
  for (int i = 0; i < 120; ++i) print_text("z");
}

// What the statement just run sent: its writes so far, then its bytes with
// the column it left probed.
statement_outcome outcome_so_far() {
  const lira::memory_display& display = lira::memory_display_record();
  statement_outcome outcome{{}, display.writes, display.written_at_last_write};
  probe_column();
  outcome.bytes = lira::take_redirected_output();
  return outcome;
}

void fill_to(std::size_t before_bytes, std::size_t column) {
  for (std::size_t i = 0; i < before_bytes; ++i) {
    lira::put_char(static_cast<std::uint8_t>(i % 997 == 996 ? 13 : 'a' + i % 26));
  }
  lira::put_char(13);
  for (std::size_t i = 1; i < column; ++i) lira::put_char('-');
}

statement_outcome statement_by(bool whole, int width, std::size_t before_bytes, std::size_t column,
                               const std::vector<std::string>& items, bool mark_plain,
                               bool blocks = false) {
  start_over_scribbles(width);
  fill_to(before_bytes, column);
  if (whole) {
    std::vector<std::string> storage;
    const std::vector<lira::print_piece> pieces = pieces_of(items, mark_plain, blocks, &storage);
    lira::print_line(pieces);
  } else {
    for (const std::string& item : items) print_text(item);
    lira::new_line();
  }
  return outcome_so_far();
}

const std::vector<std::vector<std::string>> STATEMENTS = {
    {" 123456789 ", " TL = ", " 123.4568 ", " YTL YE E\x9E\x98TT\x98R"},
    {" 1.234567890123457D+300 ", " TL = ", "-1#INF ", " YTL"},
    {"a\rb", "cd"},
    {"ab", "c\nd", "e\x0B", "\x0C"},
    {"x\ty", "z"},
    {"", ""},
    {},
    {std::string(200, 'x'), std::string(55, 'y')},
    {std::string(200, 'x'), std::string(56, 'y')},
    {std::string(255, 'w')},
    {std::string(256, 'w')},
    {std::string(40, 'u'), "\r", std::string(79, 'v'), "w"},
    // Runs of one to two blocks, a control byte first, inside and last.
    {"0123456789abcdef\r0123", "x"},
    {std::string(31, 'p') + "\n", "q"},
    {"\t" + std::string(20, 'q')},
    {std::string(16, 'r'), std::string(17, 's'), std::string(32, 't'), std::string(33, 'u')},
    {"abcdefg\v", "abcdefghijklmn\f", "abcdefgh\r"},
    // A tab after plain items: its stop depends on the column they left.
    {"abcdefghijk", "de\tf", "g"},
};

TEST(print_line, gives_what_the_items_one_by_one_and_the_line_end_give) {
  for (const int width : {80, 40}) {
    for (const std::size_t column : {1, 2, 20, 40, 41, 59, 60, 61, 79, 80, 81, 82, 120}) {
      for (std::size_t s = 0; s < STATEMENTS.size(); ++s) {
        for (const bool mark_plain : {true, false}) {
          for (const bool blocks : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "width " << width << ", column " << column << ", statement " << s
                         << ", plain " << mark_plain << ", blocks " << blocks);
            const statement_outcome whole =
                statement_by(true, width, 0, column, STATEMENTS[s], mark_plain, blocks);
            const statement_outcome by_items =
                statement_by(false, width, 0, column, STATEMENTS[s], mark_plain);
            ASSERT_EQ(whole.bytes, by_items.bytes);
          }
        }
      }
    }
  }
}

// Where the collected output is nearly full, the statement given whole
// writes it out exactly where the items one by one would.
TEST(print_line, writes_out_collected_output_where_the_items_one_by_one_would) {
  constexpr std::size_t CAPACITY = std::size_t{1} << 16;
  for (std::size_t before = CAPACITY - 300; before < CAPACITY; ++before) {
    for (const std::size_t s : {std::size_t{0}, std::size_t{3}, std::size_t{7}}) {
      SCOPED_TRACE(testing::Message() << before << " bytes before, statement " << s);
      const statement_outcome whole =
          statement_by(true, 80, before, 5, STATEMENTS[s], true, before % 2 == 0);
      const statement_outcome by_items = statement_by(false, 80, before, 5, STATEMENTS[s], true);
      ASSERT_EQ(whole.bytes, by_items.bytes);
      ASSERT_EQ(whole.writes, by_items.writes);
      ASSERT_EQ(whole.written_at_last_write, by_items.written_at_last_write);
    }
  }
}

statement_outcome pieces_by(bool whole, std::size_t before_bytes,
                            const std::vector<std::string>& items, bool mark_plain,
                            bool blocks = false) {
  start_over_scribbles(80);
  fill_to(before_bytes, 1);
  if (whole) {
    std::vector<std::string> storage;
    const std::vector<lira::print_piece> pieces = pieces_of(items, mark_plain, blocks, &storage);
    lira::put_pieces(pieces);
  } else {
    for (const std::string& item : items) {
      lira::put_chars(reinterpret_cast<const unsigned char*>(item.data()), item.size());
    }
  }
  return outcome_so_far();
}

TEST(put_pieces, gives_what_put_chars_of_each_gives) {
  constexpr std::size_t CAPACITY = std::size_t{1} << 16;
  for (const std::size_t before : {std::size_t{0}, std::size_t{100}, CAPACITY - 600, CAPACITY - 300,
                                   CAPACITY - 200, CAPACITY - 60, CAPACITY - 2}) {
    for (std::size_t s = 0; s < STATEMENTS.size(); ++s) {
      for (const bool mark_plain : {true, false}) {
        SCOPED_TRACE(testing::Message()
                     << before << " bytes before, statement " << s << ", plain " << mark_plain);
        const statement_outcome whole =
            pieces_by(true, before, STATEMENTS[s], mark_plain, mark_plain && s % 2 == 0);
        const statement_outcome by_items = pieces_by(false, before, STATEMENTS[s], mark_plain);
        ASSERT_EQ(whole.bytes, by_items.bytes);
        ASSERT_EQ(whole.writes, by_items.writes);
        ASSERT_EQ(whole.written_at_last_write, by_items.written_at_last_write);
      }
    }
  }
}

// number_item marks a number's text plain: none of its bytes is 9 to 13,
// for numbers of every binary exponent, both kinds, and the special values.
TEST(number_item, every_number_text_is_plain) {
  std::uint64_t state = 0x9E3779B97F4A7C15u;
  for (int i = 0; i < 200000; ++i) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    const auto bits = state ^ (state >> 29);
    for (const lira::number_kind kind :
         {lira::number_kind::single_precision, lira::number_kind::double_precision}) {
      double value = 0;
      if (kind == lira::number_kind::single_precision) {
        value = lira::widen_single(std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
      } else {
        value = std::bit_cast<double>(bits);
      }
      lira::number_text_buffer text = lira::number_text(value, kind);
      const lira::print_piece item = lira::number_item(text);
      const std::string_view bytes(reinterpret_cast<const char*>(item.bytes), item.length);
      ASSERT_TRUE(item.plain);
      ASSERT_TRUE(lira::is_plain_text(bytes)) << bytes;
    }
  }
}

TEST(print_line, on_the_screen_places_the_items_as_one_by_one) {
  for (std::size_t s = 0; s < STATEMENTS.size(); ++s) {
    SCOPED_TRACE(s);
    std::string rows[2];
    for (const bool whole : {true, false}) {
      lira::console_start_in_memory({});
      for (int i = 0; i < 70; ++i) lira::put_char('-');
      if (whole) {
        const std::vector<lira::print_piece> pieces = pieces_of(STATEMENTS[s], true);
        lira::print_line(pieces);
      } else {
        for (const std::string& item : STATEMENTS[s]) print_text(item);
        lira::new_line();
      }
      print_text("0123456789");
      rows[whole ? 0 : 1] = screen_and_cursor();
    }
    ASSERT_EQ(rows[0], rows[1]);
  }
}

// print_line_of's items: constants around a block's length and the row's
// width, and number texts of every form.
template <std::size_t N>
constexpr auto LETTERS = [] {
  std::array<char, N> letters{};
  for (std::size_t i = 0; i < N; ++i) letters[i] = static_cast<char>('a' + i % 26);
  return letters;
}();
template <std::size_t N>
constexpr std::string_view LETTERS_TEXT{LETTERS<N>.data(), N};

constexpr std::string_view NOTHING = "";
constexpr std::string_view SEPARATOR = " TL = ";
constexpr std::string_view TAIL = " YTL YE E\x9E\x98TT\x98R";  // a byte short of a block
constexpr std::string_view WITH_LINE_END = "ab\rcd";           // not plain: the general way
constexpr std::string_view AFTER_RESULT =
    "ANA MENU ICIN (1) YENI HESAP \x98\x80\x98N (2) \x80IKI\x9E \x98\x80\x98N (3) e BASINIZ";
constexpr std::string_view TEXT_16 = LETTERS_TEXT<16>;
constexpr std::string_view TEXT_17 = LETTERS_TEXT<17>;
constexpr std::string_view TEXT_32 = LETTERS_TEXT<32>;
constexpr std::string_view TEXT_33 = LETTERS_TEXT<33>;
constexpr std::string_view TEXT_79 = LETTERS_TEXT<79>;
constexpr std::string_view TEXT_80 = LETTERS_TEXT<80>;
constexpr std::string_view TEXT_81 = LETTERS_TEXT<81>;
constexpr std::string_view TEXT_255 = LETTERS_TEXT<255>;
constexpr std::string_view TEXT_256 = LETTERS_TEXT<256>;

// A statement for print_line_of and its items' bytes for the items one by one.
struct line_of_case {
  std::function<void()> whole;
  std::vector<std::string> items;
};

std::string piece_text(const lira::print_piece& piece) {
  return {reinterpret_cast<const char*>(piece.bytes), piece.length};
}

template <const std::string_view& TEXT>
line_of_case constant_line() {
  return {[] { lira::print_line_of(lira::text_item<TEXT>()); }, {std::string(TEXT)}};
}

// The result line of the TL screen, for a TL amount and its YTL quotient.
line_of_case result_line(double tl, float ytl) {
  lira::number_text_buffer amount = lira::number_text(tl, lira::number_kind::double_precision);
  lira::number_text_buffer result =
      lira::number_text(lira::widen_single(ytl), lira::number_kind::single_precision);
  const std::vector<std::string> items = {piece_text(lira::number_item(amount)),
                                          std::string(SEPARATOR),
                                          piece_text(lira::number_item(result)), std::string(TAIL)};
  return {[=]() mutable {
            lira::print_line_of(lira::number_item(amount), lira::text_item<SEPARATOR>(),
                                lira::number_item(result), lira::text_item<TAIL>());
          },
          items};
}

std::vector<line_of_case> line_of_cases() {
  std::vector<line_of_case> cases = {
      constant_line<NOTHING>(),       constant_line<SEPARATOR>(), constant_line<TEXT_16>(),
      constant_line<TEXT_17>(),       constant_line<TEXT_32>(),   constant_line<TEXT_33>(),
      constant_line<AFTER_RESULT>(),  constant_line<TEXT_79>(),   constant_line<TEXT_80>(),
      constant_line<TEXT_81>(),       constant_line<TEXT_255>(),  constant_line<TEXT_256>(),
      constant_line<WITH_LINE_END>(),
  };
  // Number texts of one to 24 bytes with their blank: the short and the
  // long forms, the special values, the longest exponent form.
  const std::pair<double, float> results[] = {
      {5000000.0, 5.0f},
      {0.0, 0.0f},
      {823590580721.24, 823590.6f},
      {-123456789012345.0, -1.234568e8f},
      {1.234567890123457e300, std::numeric_limits<float>::infinity()},
      {-2.2250738585072014e-308, -1.4e-45f},
      {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<float>::max()},
  };
  for (const auto& [tl, ytl] : results) cases.push_back(result_line(tl, ytl));
  // Constants and a number mixed, up to and past the row's width.
  lira::number_text_buffer number =
      lira::number_text(-1.234567890123457e-300, lira::number_kind::double_precision);
  cases.push_back(
      {[=]() mutable {
         lira::print_line_of(lira::text_item<TEXT_16>(), lira::number_item(number),
                             lira::text_item<TEXT_33>());
       },
       {std::string(TEXT_16), piece_text(lira::number_item(number)), std::string(TEXT_33)}});
  cases.push_back(
      {[=]() mutable {
         lira::print_line_of(lira::number_item(number), lira::text_item<WITH_LINE_END>(),
                             lira::text_item<TEXT_17>());
       },
       {piece_text(lira::number_item(number)), std::string(WITH_LINE_END), std::string(TEXT_17)}});
  return cases;
}

statement_outcome line_of_by(bool whole, int width, std::size_t before_bytes, std::size_t column,
                             const line_of_case& statement) {
  start_over_scribbles(width);
  fill_to(before_bytes, column);
  if (whole) {
    statement.whole();
  } else {
    for (const std::string& item : statement.items) print_text(item);
    lira::new_line();
  }
  return outcome_so_far();
}

TEST(print_line_of, gives_what_the_items_one_by_one_and_the_line_end_give) {
  const std::vector<line_of_case> cases = line_of_cases();
  for (const int width : {80, 40}) {
    for (const std::size_t column : {1, 2, 20, 40, 41, 59, 60, 61, 62, 79, 80, 81, 82, 120}) {
      for (std::size_t s = 0; s < cases.size(); ++s) {
        SCOPED_TRACE(testing::Message()
                     << "width " << width << ", column " << column << ", statement " << s);
        const statement_outcome whole = line_of_by(true, width, 0, column, cases[s]);
        const statement_outcome by_items = line_of_by(false, width, 0, column, cases[s]);
        ASSERT_EQ(whole.bytes, by_items.bytes);
      }
    }
  }
}

TEST(print_line_of, writes_out_collected_output_where_the_items_one_by_one_would) {
  constexpr std::size_t CAPACITY = std::size_t{1} << 16;
  const std::vector<line_of_case> cases = line_of_cases();
  for (std::size_t before = CAPACITY - 200; before < CAPACITY; ++before) {
    for (const std::size_t s : {std::size_t{6}, std::size_t{8}, std::size_t{13}, std::size_t{17}}) {
      SCOPED_TRACE(testing::Message() << before << " bytes before, statement " << s);
      const statement_outcome whole = line_of_by(true, 80, before, 1, cases[s]);
      const statement_outcome by_items = line_of_by(false, 80, before, 1, cases[s]);
      ASSERT_EQ(whole.bytes, by_items.bytes);
      ASSERT_EQ(whole.writes, by_items.writes);
      ASSERT_EQ(whole.written_at_last_write, by_items.written_at_last_write);
    }
  }
}

TEST(print_line_of, on_the_screen_places_the_items_as_one_by_one) {
  const std::vector<line_of_case> cases = line_of_cases();
  for (std::size_t s = 0; s < cases.size(); ++s) {
    SCOPED_TRACE(s);
    std::string rows[2];
    for (const bool whole : {true, false}) {
      lira::console_start_in_memory({});
      for (int i = 0; i < 70; ++i) lira::put_char('-');
      if (whole) {
        cases[s].whole();
      } else {
        for (const std::string& item : cases[s].items) print_text(item);
        lira::new_line();
      }
      print_text("0123456789");
      rows[whole ? 0 : 1] = screen_and_cursor();
    }
    ASSERT_EQ(rows[0], rows[1]);
  }
}

struct report_case {
  lira::screen_position from;
  lira::screen_position to;
};

TEST(report_line_end, moves_the_print_position_without_scrolling) {
  // Column 81 is the position just past a full row of 80, from which the line end still moves down
  // one row only.
  const report_case cases[] = {
      {{3, 7}, {4, 1}},
      {{23, 81}, {24, 1}},
      {{24, 12}, {24, 1}},  // the viewport's bottom row: stays
  };
  for (const report_case& c : cases) {
    lira::console_start_in_memory({});
    // This text in row 1 shows whether anything scrolled: a scroll would carry it off the row.
    lira::print_string_line(lira::string_value::constant("kept"));
    lira::set_cursor_position(c.from);
    lira::raw_line_end_written();
    EXPECT_EQ(lira::cursor_position(), c.to);
    EXPECT_EQ(lira::console_screen().row_text(1).substr(0, 5), "kept ");
  }
}

TEST(report_line_end, resets_the_output_column_counter) {
  start_redirected();
  print_text(std::string(75, '-'));
  // Without the reset the counter would stand at 76, and the 9 bytes that follow would get a line
  // end first, since 75 + 9 is 84.
  lira::raw_line_end_written();
  lira::take_redirected_output();
  print_text(" 5000000 ");
  EXPECT_EQ(lira::take_redirected_output(), " 5000000 ");
}

struct number_case {
  double value;
  bool single;
  std::string arrives;
};

// The blank in front stands in the place of the sign, so -.5 has none there, while the blank
// behind follows every number. The values are exact in single precision, so the cast to float
// changes nothing.
TEST(number_items, print_the_number_text_and_one_blank) {
  const number_case cases[] = {
      {5000000.0, false, " 5000000 "},
      {5.0, true, " 5 "},
      {-0.5, true, "-.5 "},
  };
  for (const number_case& c : cases) {
    start_redirected();
    if (c.single)
      lira::print_single(static_cast<float>(c.value));
    else
      lira::print_double(c.value);
    EXPECT_EQ(lira::take_redirected_output(), c.arrives);
  }
}

// A number item goes out the way a string item of its bytes and a blank
// does, column counter included, even with bytes 09h to 0Dh in it (which no
// number text holds today).
TEST(number_items, go_the_way_of_the_string_items) {
  const std::string texts[] = {" 5",    "-1.5E+20",          "1\t2", "3\r4", "5\n6",
                               "\v7\f", std::string(22, '9')};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    lira::number_text_buffer buffer{};
    // std::copy does not check for room, so a text added to the table must fit the buffer's bytes,
    // and its length must fit in 8 bits.
    std::copy(text.begin(), text.end(), buffer.bytes);
    buffer.length = static_cast<std::uint8_t>(text.size());
    start_redirected();
    // From column 71 an item of up to 10 bytes fits. "-1.5E+20" and its blank take 9 and stay on
    // the line, while the 22 nines and their blank take 23 and get a line end first, so both
    // outcomes are compared.
    print_text(std::string(70, '-'));
    lira::print_number_text(buffer);
    // The bar comes after the item so that a wrong column counter can show up as a line end before
    // it.
    print_text("|");
    const std::string as_number = lira::take_redirected_output();
    start_redirected();
    print_text(std::string(70, '-'));
    // The blank belongs to the same item here; printed on its own it would be judged apart, and
    // the text could stay on a line where text and blank together do not fit.
    print_text(text + " ");
    print_text("|");
    EXPECT_EQ(as_number, lira::take_redirected_output());
  }
}

TEST(number_items, the_trailing_blank_counts_for_the_fit_rule) {
  lira::console_start_in_memory({});
  // From column 73 the 8 bytes of " 5000000" would just reach column 80. The trailing blank makes
  // them 9, so the whole item moves to row 2 and leaves the cursor in column 10.
  lira::set_cursor_position({1, 73});
  lira::print_double(5000000.0);
  EXPECT_EQ(lira::console_screen().row_text(2).substr(0, 10), " 5000000  ");
  EXPECT_EQ(lira::cursor_position(), (lira::screen_position{2, 10}));
}

// Redirected, a number item (its text and its blank) moves the output
// column counter by its whole length: the next item's fit is decided from
// there. Every column before the number and every next item's length near
// the row's end.
TEST(redirected_output, the_column_after_a_number_item_drives_the_fit_rule) {
  struct number_item {
    bool single;
    double value;
    std::string text;  // with its blank
  };
  const number_item numbers[] = {{false, 5000000.0, " 5000000 "}, {true, -0.5, "-.5 "}};
  for (const number_item& number : numbers) {
    for (int before = 50; before <= 80 - static_cast<int>(number.text.size()); ++before) {
      for (int next = 1; next <= 20; ++next) {
        start_redirected();
        for (int i = 0; i < before; ++i) lira::put_char('-');
        lira::take_redirected_output();
        if (number.single)
          lira::print_single(static_cast<float>(number.value));
        else
          lira::print_double(number.value);
        const std::string item(static_cast<std::size_t>(next), 'x');
        print_text(item);
        const int column = before + 1 + static_cast<int>(number.text.size());
        const bool fits = 80 - (column - 1) >= next;
        EXPECT_EQ(lira::take_redirected_output(), number.text + (fits ? "" : CRLF) + item)
            << number.text << " after " << before << " bytes, then " << next;
      }
    }
  }
}

// Runs `body` in a child in a session of its own (so no terminal is the
// controlling one) with standard output on a pipe; returns what it wrote.
std::string output_of_child(const std::function<void()>& body) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return "pipe failed";
  pid_t child = fork();
  if (child == 0) {
    setsid();
    dup2(pipe_ends[1], STDOUT_FILENO);
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    lira::native_start_host().attach_front_ends();
    body();
    // Ends the child without exit handlers or a flush of stdio buffers, and keeps it from
    // returning into the test runner. Output that the body leaves collected is not written here.
    _exit(0);
  }
  // The parent's copy of the write end must be closed before the loop, or read would never report
  // the end of the output and the loop would wait forever.
  close(pipe_ends[1]);
  std::string output;
  char chunk[4096];
  // The pipe is emptied before the wait: a child with more output than the pipe holds would block
  // in its write, and waitpid would never return.
  for (ssize_t got; (got = read(pipe_ends[0], chunk, sizeof chunk)) > 0;)
    output.append(chunk, static_cast<std::size_t>(got));
  close(pipe_ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return output;
}

TEST(console_start, without_a_terminal_the_stream_gets_the_bytes_by_the_end) {
  std::string output = output_of_child([] {
    lira::console_start();
    // A failed EXPECT in the child would be recorded in the child's memory only. Returning early
    // leaves the output empty instead, which the parent's comparison reports.
    if (lira::output_is_console() || lira::screen_width() != 80 || lira::screen_height() != 25)
      return;
    lira::clear_screen();
    lira::print_string_line(lira::string_value::constant(MENU_ONE));
    lira::print_string(lira::string_value::constant("open"));
    lira::console_end();
  });
  // "open" has no line end after it, so its arrival shows that console_end writes out an
  // unfinished line as well.
  EXPECT_EQ(output, std::string(MENU_ONE) + CRLF + "open");
}

TEST(console_start, the_signal_safe_hand_back_writes_what_was_collected_once) {
  std::string output = output_of_child([] {
    lira::console_start();
    lira::print_string(lira::string_value::constant("partial"));
    // The body never calls console_end, so the text has to arrive through this call. The second
    // call must find nothing left, or the output would be "partialpartial".
    lira::hand_back_screen_signal_safe();
    lira::hand_back_screen_signal_safe();
  });
  EXPECT_EQ(output, "partial");
}

}  // namespace
}  // namespace lira_test
