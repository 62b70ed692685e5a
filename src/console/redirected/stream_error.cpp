// How a stream error is said and what it does, for every platform and every
// front end: the words are lira's, the text after them the system's, from the
// platform's stream layer.
#include <string>

#include "console/redirected/stream_io.hpp"
#include "lifecycle/ending/program_end.hpp"

namespace lira {
namespace {

constexpr int STANDARD_OUTPUT = 1;
constexpr int STANDARD_ERROR = 2;

// Standard output failed and that was said: what follows is dropped.
bool output_lost = false;
bool error_said = false;

}  // namespace

void say_stream_error(const char* what, int error) {
  const std::string line =
      std::string("lira: ") + what + " error: " + stream_error_text(error) + "\n";
  write_all(STANDARD_ERROR, line.data(), line.size());
  error_said = true;
}

void write_output(const void* bytes, std::size_t length) {
  if (output_lost || write_all(STANDARD_OUTPUT, bytes, length)) return;
  const int error = last_stream_error();
  output_lost = true;
  say_stream_error("write", error);
  end_after_stream_error();
}

void end_on_read_error(int error) {
  say_stream_error("read", error);
  end_after_stream_error();
}

bool stream_error_said() {
  return error_said;
}

}  // namespace lira
