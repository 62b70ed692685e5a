// The output sink of a display that speaks the terminal's language: the
// screen model drawn by the renderer, each step's bytes handed to the
// display's byte writer in one piece. The terminal and the page's terminal
// are both one; each is its own writer (`write_display`, on the display's
// object, so its state lives there), gives its size and glyphs at the start,
// and says what standard output's own bytes do.
#pragma once

#include <cstddef>
#include <optional>

#include "console/front_end.hpp"
#include "console/screen.hpp"
#include "console/terminal/sequences/charsets.hpp"
#include "console/terminal/sequences/renderer.hpp"

namespace lira {

class painting_sink : public output_sink {
 public:
  void present(screen_model& screen, cursor_shape wanted, bool place_cursor) override;
  void raw_written() override;
  void end(screen_model& screen) override;
  void redraw(screen_model& screen, cursor_shape wanted) override;

 protected:
  ~painting_sink() = default;

  // The byte writer: writes all the bytes to the display.
  virtual void write_display(const char* bytes, std::size_t length) = 0;
  // The start's part: the renderer for a display of that size, its cursor
  // there when known (then the run's modes are written at once). Until then
  // nothing is drawn.
  void take_over(int width, int height, const glyph_table& glyphs,
                 std::optional<screen_position> cursor);
  bool taken_over() const { return painter_.has_value(); }
  // The renderer, once taken over.
  renderer& painter() { return *painter_; }
  // Before each drawing is written: what holds from its first byte on (the
  // terminal keeps, for a signal during the write, that a shape was set).
  virtual void drawing(const renderer&) {}
  // After each drawing is written (the terminal copies what a signal
  // handler needs).
  virtual void drawn(const screen_model&, const renderer&) {}
  // The display's size now, for a redraw; false when it cannot tell.
  virtual bool display_size(int&, int&) { return false; }

 private:
  void write_painted(const screen_model& screen);

  std::optional<renderer> painter_;  // from the start on
};

}  // namespace lira
