// The interfaces through which the core reaches the outside: a key source of
// one of two kinds (console keys or input bytes), an output sink and a host.
// A front end (the terminal, redirected streams, the in-memory one of the
// tests, the browser, the Windows console) implements them; the core never
// learns which one runs.
#pragma once

#include <cstddef>
#include <span>

#include "console/key_event.hpp"
#include "console/screen.hpp"

namespace lira {

// The text cursor the display shows at the print position.
enum class cursor_shape { hidden, underline, block };

// What every kind of input has: taking it over. A front end's input is one
// of the two kinds below; which one is fixed when it is attached.
class key_source {
 public:
  // keyboard_start: take the keyboard over (raw mode on a terminal). What
  // it changes, it pushes the undo of into the hand-back's keyboard slot
  // (console/hand_back.hpp), and standard input's place into its input
  // slot; keyboard_end runs them.
  virtual void start() {}

 protected:
  ~key_source() = default;
};

// Standard input is the console: key events.
class console_keys : public key_source {
 public:
  // The next key event. With `wait` false it never waits and gives false
  // when no key is there; with `wait` true it returns once a key came. The
  // core has presented the screen before it waits.
  virtual bool next_key(key_event& key, bool wait) = 0;
  // Drops every key waiting.
  virtual void discard_keys() = 0;
  // Waits until a key may have come (or something else needs the program,
  // such as a resize); it may return with no key there.
  virtual void wait_for_input() = 0;

 protected:
  ~console_keys() = default;
};

// Standard input is redirected: its bytes as they are.
class input_bytes : public key_source {
 public:
  // The next byte, waiting as a blocking read waits, or -1 at its real end.
  virtual int next_byte() = 0;
  // Bytes already read ahead: what next_byte gives next, without waiting
  // (empty when a read would be needed). consume_bytes takes the first ones.
  virtual std::span<const unsigned char> buffered_bytes() { return {}; }
  virtual void consume_bytes(std::size_t) {}
  // The next byte when it is read ahead, taken as next_byte takes it; -1
  // when a read would be needed.
  virtual int take_buffered_byte() {
    const std::span<const unsigned char> ahead = buffered_bytes();
    if (ahead.empty()) return -1;
    const unsigned char byte = ahead[0];
    consume_bytes(1);
    return byte;
  }

 protected:
  ~input_bytes() = default;
};

class output_sink {
 public:
  // Whether standard output is the console (the screen) or redirected
  // (bytes). Fixed for the run: asked once, when the sink is attached.
  virtual bool is_console() const = 0;
  // console_start: the screen as found (its size and the cursor); the sink
  // fills in what it knows and leaves the rest. What it changes on the
  // display, it pushes the undo of into the hand-back's display slot.
  virtual void start(int& width, int& height, screen_position& cursor) {
    static_cast<void>(width), static_cast<void>(height), static_cast<void>(cursor);
  }
  // console_end: the last frame, the last changes shown. The display slot
  // then puts the display back (the cursor visible at the print position
  // with its default shape) unless the sink settled it (settle_undo) by
  // putting it back in that frame itself.
  virtual void end(screen_model& screen) { screen.clear_changes(); }

  // Brings the display to the model's state, the text cursor as wanted, and
  // forgets the model's changes. With `place_cursor` the display's cursor
  // ends at the print position, where raw bytes then follow it.
  virtual void present(screen_model& screen, cursor_shape wanted, bool place_cursor) = 0;
  // Raw bytes moved the display's cursor.
  virtual void raw_written() {}
  // Draws the whole display anew, as after a continue or a resize.
  virtual void redraw(screen_model&, cursor_shape) {}

  // Standard output's bytes as they are: redirected output, and the raw
  // bytes of reports on any output.
  virtual void write(const unsigned char* bytes, std::size_t length) = 0;

 protected:
  ~output_sink() = default;
};

class host {
 public:
  // The normal ending begins: nothing may interrupt the hand-back.
  virtual void ending_begins() {}
  // Puts back what the host changed for the run and ends with the status.
  [[noreturn]] virtual void exit(int status) = 0;

 protected:
  ~host() = default;
};

// Attaches the front ends, the input as the kind it is, once before the
// start-up's first step; they must outlive the run.
void attach_front_end(console_keys& keys, output_sink& output, host& platform);
void attach_front_end(input_bytes& bytes, output_sink& output, host& platform);

}  // namespace lira
