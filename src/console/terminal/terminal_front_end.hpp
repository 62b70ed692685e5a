// The front end of a run on a terminal: the screen drawn on the controlling
// terminal by the renderer, and keys decoded from its bytes. Either standard
// stream may still be redirected: then its bytes go or come as they are,
// while the terminal shows what the program draws there.
#pragma once

#include <cstdint>
#include <optional>

#include "console/front_end.hpp"
#include "console/redirected/redirected_input.hpp"
#include "console/terminal/sequences/charsets.hpp"
#include "console/terminal/sequences/renderer.hpp"

namespace lira {

class terminal_screen final : public output_sink {
 public:
  // output_console: standard output is the terminal itself.
  explicit terminal_screen(bool output_console) : console_(output_console) {}

  bool is_console() const override { return console_; }
  void start(int& width, int& height, screen_position& cursor) override;
  void end(screen_model& screen) override;
  void end_signal_safe() override;
  void present(screen_model& screen, cursor_shape wanted, bool place_cursor) override;
  void raw_written() override;
  void write(const unsigned char* bytes, std::size_t length) override;

  // Draws the whole screen anew (after a continue or a resize).
  void redraw(screen_model& screen, cursor_shape wanted);

 private:
  void write_painted(const screen_model& screen);

  bool console_;
  std::optional<renderer> painter_;  // from start on
};

class terminal_keys final : public key_source {
 public:
  // input_console: standard input is the terminal; otherwise its bytes are
  // read as they are, and the terminal only answers queries and signals.
  terminal_keys(terminal_screen& screen, bool input_console)
      : screen_(screen), console_(input_console) {}

  bool is_console() const override { return console_; }
  void start() override;
  void end() override;
  void end_signal_safe() override;
  bool next_key(key_event& key, bool wait) override;
  void discard_keys() override;
  void wait_for_input() override;
  int next_byte() override;
  std::span<const unsigned char> buffered_bytes() override { return input_.buffered(); }
  void consume_bytes(std::size_t count) override { input_.consume(count); }

 private:
  // Decodes the terminal's queued bytes into `key`; never waits.
  bool decode_waiting(key_event& key);
  bool escape_timed_out() const;
  // How long a wait may last so that a lone Esc still ends in time.
  int wait_limit(int timeout_ms) const;
  void handle_signals();

  terminal_screen& screen_;
  bool console_;
  redirected_input input_;
  std::uint8_t erase_character_ = 0x7F;
  input_charset typed_charset_;
  // When the bytes at the head of the terminal queue were first seen to
  // begin a sequence whose rest had not come (-1: no such head).
  long long sequence_since_ = -1;
  // The queue held nothing but an ESC when the terminal had no more bytes: a
  // terminal sends an Alt combination in one write, so a printable key that
  // comes in a later read is a key of its own. Only ESC [ and ESC O sequences
  // are joined across reads (slow links split them).
  bool escape_came_alone_ = false;
};

}  // namespace lira
