/*
 * Hooks the redirected input's ending into the undo steps and passes output bytes straight to
 * write_output.
 */
#include "console/redirected/redirected_front_end.hpp"

#include "console/hand_back.hpp"
#include "console/redirected/stream_io.hpp"

namespace lira {
namespace {

void undo_input(void* input) {
  // Must match the pointer type push_input_undo registers, since void* carries none.
  static_cast<redirected_input*>(input)->end_signal_safe();
}

}  // namespace

void push_input_undo(redirected_input& input) {
  push_undo(undo_slot::input_stream, undo_input, &input);
}

void redirected_output::write(const unsigned char* bytes, std::size_t length) {
  write_output(bytes, length);
}

}  // namespace lira
