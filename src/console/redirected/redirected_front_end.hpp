// The front end of a run with neither standard stream on a terminal: keys
// are the bytes of standard input, and the screen is only standard output's
// bytes (nothing is drawn).
#pragma once

#include "console/front_end.hpp"
#include "console/redirected/redirected_input.hpp"

namespace lira {

// The redirected input's ending (its end_signal_safe: the file offset put
// back, a peeked pipe's used bytes taken out) is the hand-back's step for
// standard input from now on.
void push_input_undo(redirected_input& input);

class redirected_bytes final : public input_bytes {
 public:
  void start() override { push_input_undo(input_); }
  int next_byte() override {
    unsigned char byte = 0;
    return input_.next_byte(byte) == input_read::byte ? byte : -1;
  }
  std::span<const unsigned char> buffered_bytes() override { return input_.buffered(); }
  void consume_bytes(std::size_t count) override { input_.consume(count); }
  int take_buffered_byte() override { return input_.take_buffered_byte(); }

 private:
  redirected_input input_;
};

class redirected_output final : public output_sink {
 public:
  bool is_console() const override { return false; }
  void present(screen_model& screen, cursor_shape, bool) override { screen.clear_changes(); }
  void write(const unsigned char* bytes, std::size_t length) override;
};

}  // namespace lira
