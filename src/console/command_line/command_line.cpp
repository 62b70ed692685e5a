#include "console/command_line/command_line.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "console/command_line/amount.hpp"
#include "console/command_line/help_text.hpp"
#include "console/redirected/stream_io.hpp"

namespace lira {
namespace {

constexpr int STATUS_REFUSED = 1;
constexpr int STATUS_IO_ERROR = 255;

bool write_text(int fd, std::string_view text) {
  return write_all(fd, text.data(), text.size());
}

// The run's state: the exit status so far and the direction.
struct run {
  conversion direction;
  int status = 0;

  // Converts one amount and writes its result or its message; false on a
  // write error to standard output.
  bool take(std::string_view amount) {
    amount_result result = convert_amount(amount, direction);
    if (result.outcome == amount_outcome::converted) {
      result.text += '\n';
      if (write_text(STDOUT_FILENO, result.text)) return true;
      status = STATUS_IO_ERROR;
      return false;
    }
    const char* reason = result.outcome == amount_outcome::out_of_range ? "out of range"
                         : result.outcome == amount_outcome::too_large_to_convert
                             ? "too large to convert"
                             : "not a number";
    std::string message = "lira: '" + escaped_amount(amount) + "': " + reason + "\n";
    // A lost message does not stop the rest; the status says it.
    bool told = write_text(STDERR_FILENO, message);
    if (status == 0) status = STATUS_REFUSED;
    if (!told) status = STATUS_IO_ERROR;
    return true;
  }

  // One line of the filter: a CR before the LF is dropped, a blank line skipped.
  bool take_line(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(' ') == std::string_view::npos) return true;
    return take(line);
  }

  // Standard input line by line; each result is written before more is read.
  void filter() {
    std::string pending;
    char buffer[4096];
    for (;;) {
      ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
      if (got < 0) {
        if (errno == EINTR) continue;
        status = STATUS_IO_ERROR;
        return;
      }
      if (got == 0) break;
      pending.append(buffer, static_cast<std::size_t>(got));
      std::size_t start = 0;
      for (std::size_t end; (end = pending.find('\n', start)) != std::string::npos;
           start = end + 1) {
        if (!take_line(std::string_view(pending).substr(start, end - start))) return;
      }
      pending.erase(0, start);
    }
    if (!pending.empty()) take_line(pending);
  }
};

}  // namespace

bool is_command_line_option(const char* argument) {
  for (const char* option : {"--help", "-h", "--version", "--tl-to-ytl", "--ytl-to-tl"}) {
    if (std::strcmp(argument, option) == 0) return true;
  }
  return false;
}

int run_command_line(int argc, char** argv) {
  std::string_view option = argv[1];
  if (option == "--help" || option == "-h") {
    return write_text(STDOUT_FILENO, help_text()) ? 0 : STATUS_IO_ERROR;
  }
  if (option == "--version") {
    return write_text(STDOUT_FILENO, version_text()) ? 0 : STATUS_IO_ERROR;
  }
  run conversions{option == "--tl-to-ytl" ? conversion::tl_to_ytl : conversion::ytl_to_tl};
  if (argc == 2) {
    conversions.filter();
  } else {
    for (int i = 2; i < argc; ++i) {
      if (!conversions.take(argv[i])) break;
    }
  }
  return conversions.status;
}

}  // namespace lira
