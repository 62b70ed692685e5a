/*
 * Passes output bytes to write_output, which retries short writes and handles failure.
 */
#include "console/redirected/redirected_front_end.hpp"

#include "console/redirected/stream_io.hpp"

namespace lira {

void redirected_output::write(const unsigned char* bytes, std::size_t length) {
  write_output(bytes, length);
}

}  // namespace lira
