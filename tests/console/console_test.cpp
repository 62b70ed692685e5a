// Redirected standard output: the raw code page 857 bytes that put_char and
// the print items send, the line ends as 13 10, and the fit rule driven by the
// output column counter.
#include "console/console.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "console/memory/memory_front_end.hpp"
#include "lifecycle/startup/native_start.hpp"
#include "lifecycle/startup/signals.hpp"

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
