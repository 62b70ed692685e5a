// The front end of a run on a terminal: the screen drawn on the controlling
// terminal by the renderer, and keys decoded from its bytes. Either standard
// stream may still be redirected: then its bytes go or come as they are,
// while the terminal shows what the program draws there.
#pragma once

#include <cstdint>

#include "console/front_end.hpp"
#include "console/redirected/redirected_input.hpp"
#include "console/terminal/sequences/charsets.hpp"
#include "console/terminal/sequences/painting_sink.hpp"

namespace lira {

// The screen on the terminal: the painting sink with the terminal as its
// display, and what the hand-back's display step needs kept after every
// drawing (the signal view's display).
class terminal_screen final : public painting_sink {
 public:
  // output_console: standard output is the terminal itself. The display
  // step is in the hand-back from here on.
  explicit terminal_screen(bool output_console);

  bool is_console() const override { return console_; }
  void start(int& width, int& height, screen_position& cursor) override;
  void end(screen_model& screen) override;
  void raw_written() override;
  void write(const unsigned char* bytes, std::size_t length) override;

 private:
  void write_display(const char* bytes, std::size_t length) override;
  void drawing(const renderer& painter) override;
  void drawn(const screen_model& screen, const renderer& painter) override;
  bool display_size(int& width, int& height) override;

  bool console_;
};

// What both kinds of input on a terminal do: take its mode over (its undo
// and the redirected input's in the hand-back), and answer its signals (a
// break, a redraw after a continue or a resize) when they have come.
class terminal_input {
 public:
  // keyboard: standard input is the terminal (raw mode); otherwise the
  // terminal only loses its echo and keeps its signal keys.
  void start(bool keyboard);
  void handle_signals();

  // Standard input's bytes when they are not the terminal's.
  redirected_input bytes;
};

// Standard input is the terminal: its bytes decoded into keys.
class terminal_keys final : public console_keys {
 public:
  void start() override;
  bool next_key(key_event& key, bool wait) override;
  void discard_keys() override;
  void wait_for_input() override;

 private:
  // Decodes the terminal's queued bytes into `key`; never waits.
  bool decode_waiting(key_event& key);
  bool escape_timed_out() const;
  // How long a wait may last so that a lone Esc still ends in time.
  int wait_limit(int timeout_ms) const;

  terminal_input terminal_;
  std::uint8_t erase_character_ = 0x7F;
  input_charset typed_charset_;
  // When the bytes at the head of the terminal queue were first seen to
  // begin a sequence whose rest had not come (-1: no such head).
  long long sequence_since_ = -1;
  // The queue held nothing but an ESC when the terminal had no more bytes:
  // what comes in a later read joins it only as `joins_a_lone_escape` says.
  bool escape_came_alone_ = false;
};

// Standard input comes from elsewhere while the screen is on the terminal:
// its bytes as they are, and the terminal only answers signals.
class terminal_bytes final : public input_bytes {
 public:
  void start() override { terminal_.start(false); }
  int next_byte() override;
  std::span<const unsigned char> buffered_bytes() override { return terminal_.bytes.buffered(); }
  void consume_bytes(std::size_t count) override { terminal_.bytes.consume(count); }

 private:
  terminal_input terminal_;
};

}  // namespace lira
