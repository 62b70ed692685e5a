#include "console/command_line/command_line.hpp"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "console/command_line/amount.hpp"
#include "console/command_line/help_text.hpp"
#include "console/command_line/line_splitter.hpp"
#include "console/redirected/stream_io.hpp"

namespace lira {
namespace {

constexpr int STATUS_REFUSED = 1;
constexpr int STATUS_IO_ERROR = 255;

// What a refusal of a longer amount quotes of it.
constexpr std::size_t QUOTED_HEAD = 32;

bool write_text(int fd, std::string_view text) {
  return write_all(fd, text.data(), text.size());
}

// Standard output's results, gathered and written in one write: before every
// read of more input, before every message on standard error, and when full.
class output_batch {
 public:
  // Room for one result's text and its line feed at the batch's end, the
  // batch written first when it is too full; null when that write failed
  // (last_stream_error tells which). `taken` then keeps what was written there.
  char* room() {
    if (CAPACITY - length_ < AMOUNT_TEXT_ROOM && !flush()) return nullptr;
    return bytes_ + length_;
  }
  void taken(std::size_t count) { length_ += count; }
  bool flush() {
    const std::size_t length = length_;
    length_ = 0;
    return write_all(STDOUT_FILENO, bytes_, length);
  }

 private:
  static constexpr std::size_t CAPACITY = 64 * 1024;
  char bytes_[CAPACITY];
  std::size_t length_ = 0;
};

// The refusal's line: the amount escaped, or for one longer than any amount
// its first bytes, "..." and its length.
std::string refusal(std::string_view amount, std::size_t length, const char* reason) {
  std::string message = "lira: '";
  if (length <= AMOUNT_MAX_LENGTH) {
    message += escaped_amount(amount) + "': ";
  } else {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, length).ptr;
    message += escaped_amount(amount.substr(0, QUOTED_HEAD)) + "...' (" + std::string(digits, end) +
               " bytes): ";
  }
  return message + reason + "\n";
}

const char* reason_of(amount_outcome outcome) {
  switch (outcome) {
    case amount_outcome::out_of_range:
      return "out of range";
    case amount_outcome::too_large_to_convert:
      return "too large to convert";
    default:
      return "not a number";
  }
}

// The run's state: the exit status so far, the direction and the results not
// yet written.
struct run {
  explicit run(conversion way) : direction(way) {}
  conversion direction;
  int status = 0;
  output_batch results;

  // The run stops at a write error to standard output: said, status 255.
  bool write_failed() {
    say_stream_error("write", last_stream_error());
    status = STATUS_IO_ERROR;
    return false;
  }

  // Converts one amount and takes its result or writes its message; false
  // on a write error to standard output. `length` is the amount's length,
  // of which only the first bytes are given when it is longer than any amount.
  bool take(std::string_view amount, std::size_t length) {
    char* out = results.room();
    if (out == nullptr) return write_failed();
    const amount_text result =
        length <= AMOUNT_MAX_LENGTH ? convert_amount(amount, direction, out) : amount_text{};
    return taken(result, out, amount, length);
  }

  // The same for a line that is already the editor's line where it lies in
  // the read buffer: its zero byte is written over its CR or LF.
  bool take_in_place(char* line, std::size_t length) {
    char* out = results.room();
    if (out == nullptr) return write_failed();
    line[length] = 0;
    const amount_text result =
        convert_line(reinterpret_cast<const unsigned char*>(line), direction, out);
    return taken(result, out, {line, length}, length);
  }

  // A result's text written at `out` kept with its line feed, or the
  // amount's message written.
  bool taken(const amount_text& result, char* out, std::string_view amount, std::size_t length) {
    if (result.outcome == amount_outcome::converted) {
      out[result.length] = '\n';
      results.taken(result.length + std::size_t{1});
      return true;
    }
    // Standard output's results come first, as a shared stream shows them.
    if (!results.flush()) return write_failed();
    // A lost message does not stop the rest; the status says it.
    bool told = write_text(STDERR_FILENO, refusal(amount, length, reason_of(result.outcome)));
    if (status == 0) status = STATUS_REFUSED;
    if (!told) status = STATUS_IO_ERROR;
    return true;
  }

  // One line of the filter (a CR before the LF already dropped): a blank one
  // is skipped. A line that lies whole in the read buffer `input` and needs
  // no typing rule (no TAB, no other control byte, not too long) is
  // converted where it lies; any other through the editor's line.
  bool take_line(const split_line& line, char* input) {
    if (line.blank) return true;
    if (line.in_place && line.control_free && line.length <= AMOUNT_MAX_LENGTH)
      return take_in_place(input + (line.head.data() - input), line.length);
    return take(line.head, line.length);
  }

  // Standard input line by line. The results of the complete lines of one
  // read are written before the next read waits for more.
  void filter() {
    static char input[256 * 1024];
    line_splitter lines;
    for (;;) {
      if (!results.flush()) {
        write_failed();
        return;
      }
      ssize_t got = ::read(STDIN_FILENO, input, sizeof input);
      if (got < 0) {
        if (errno == EINTR) continue;
        say_stream_error("read", last_stream_error());
        status = STATUS_IO_ERROR;
        return;
      }
      if (got == 0) break;
      if (!lines.split({input, static_cast<std::size_t>(got)},
                       [this](const split_line& line) { return take_line(line, input); }))
        return;
    }
    if (lines.finish([this](const split_line& line) { return take_line(line, input); }) &&
        !results.flush())
      write_failed();
  }
};

// No allocation of the command line is large, but none may abort either.
void on_allocation_failure() {
  write_text(STDERR_FILENO, "lira: Out of memory\n");
  _exit(STATUS_IO_ERROR);
}

int write_or_say(std::string_view text) {
  if (write_text(STDOUT_FILENO, text)) return 0;
  say_stream_error("write", last_stream_error());
  return STATUS_IO_ERROR;
}

}  // namespace

bool is_command_line_option(const char* argument) {
  for (const char* option : {"--help", "-h", "--version", "--tl-to-ytl", "--ytl-to-tl"}) {
    if (std::strcmp(argument, option) == 0) return true;
  }
  return false;
}

int run_command_line(int argc, char** argv) {
  std::set_new_handler(on_allocation_failure);
  std::string_view option = argv[1];
  if (option == "--help" || option == "-h") return write_or_say(help_text());
  if (option == "--version") return write_or_say(version_text());
  static run conversions(option == "--tl-to-ytl" ? conversion::tl_to_ytl : conversion::ytl_to_tl);
  if (argc == 2) {
    conversions.filter();
    return conversions.status;
  }
  for (int i = 2; i < argc; ++i) {
    std::string_view amount = argv[i];
    if (!conversions.take(amount, amount.size())) return conversions.status;
  }
  if (!conversions.results.flush()) conversions.write_failed();
  return conversions.status;
}

}  // namespace lira
