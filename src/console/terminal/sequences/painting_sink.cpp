/*
 * Has the renderer build each step's bytes in its buffer, which write_painted hands to
 * write_display and empties; until take_over creates the renderer, no step draws.
 */
#include "console/terminal/sequences/painting_sink.hpp"

namespace lira {

void painting_sink::take_over(int width, int height, const glyph_table& glyphs,
                              std::optional<screen_position> cursor) {
  painter_.emplace(width, height, glyphs);
  if (!cursor) return;
  painter_->set_terminal_cursor(*cursor);
  painter_->begin_run();
  if (painter_->output().empty()) return;
  write_display(painter_->output().data(), painter_->output().size());
  painter_->clear_output();
}

void painting_sink::write_painted(const screen_model& screen) {
  renderer& painter = *painter_;
  drawing(painter);
  if (!painter.output().empty()) {
    write_display(painter.output().data(), painter.output().size());
    painter.clear_output();
  }
  // Runs even when no bytes were written.
  drawn(screen, painter);
}

void painting_sink::present(screen_model& screen, cursor_shape wanted, bool place_cursor) {
  if (!painter_) {
    // Changes made before the take-over are dropped, not queued.
    screen.clear_changes();
    return;
  }
  painter_->render(screen, wanted);
  // Also forgets the raw bytes kept for a redraw.
  if (place_cursor) painter_->place_cursor(screen);
  write_painted(screen);
}

void painting_sink::raw_written() {
  if (painter_) painter_->forget_cursor();
}

void painting_sink::end(screen_model& screen) {
  if (!painter_) return;
  painter_->finish(screen);
  write_painted(screen);
}

void painting_sink::redraw(screen_model& screen, cursor_shape wanted) {
  if (!painter_) return;
  int width = 0;
  int height = 0;
  if (display_size(width, height)) painter_->set_terminal_size(width, height);
  painter_->invalidate();
  // Both calls are needed: render visits only dirty rows, and within them writes only cells that
  // differ from the shadow.
  screen.mark_all_dirty();
  painter_->render(screen, wanted);
  // After render, or the model's rows would overwrite the replayed bytes.
  painter_->replay_raw();
  write_painted(screen);
}

}  // namespace lira
