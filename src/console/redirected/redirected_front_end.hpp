// The front end of a run with neither standard stream on a terminal: keys
// are the bytes of standard input, and the screen is only standard output's
// bytes (nothing is drawn).
#pragma once

#include "console/front_end.hpp"
#include "console/redirected/redirected_input.hpp"

namespace lira {

class redirected_bytes final : public input_bytes {
 public:
  void end() override { input_.end_signal_safe(); }
  void end_signal_safe() override { input_.end_signal_safe(); }
  int next_byte() override {
    unsigned char byte = 0;
    return input_.next_byte(byte) == input_read::byte ? byte : -1;
  }
  std::span<const unsigned char> buffered_bytes() override { return input_.buffered(); }
  void consume_bytes(std::size_t count) override { input_.consume(count); }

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
