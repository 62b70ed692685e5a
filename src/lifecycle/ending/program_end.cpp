#include "lifecycle/ending/program_end.hpp"

#include <unistd.h>

#include "lifecycle/floating_point_setup.hpp"
#include "lifecycle/ending/reports.hpp"
#include "lifecycle/startup/signals.hpp"

namespace lira {
namespace {

console_link attached;
void (*exit_observer)(int) = nullptr;

template <typename Field>
void merge(Field& into, Field from) {
  if (from != nullptr) into = from;
}

}  // namespace

void attach_console(const console_link& link) {
  merge(attached.flush, link.flush);
  merge(attached.report_line_end, link.report_line_end);
  merge(attached.raw_written, link.raw_written);
  merge(attached.discard_keys, link.discard_keys);
  merge(attached.wait_key, link.wait_key);
  merge(attached.input_is_console, link.input_is_console);
  merge(attached.output_is_console, link.output_is_console);
  merge(attached.console_end, link.console_end);
  merge(attached.keyboard_end, link.keyboard_end);
  merge(attached.restore_screen_signal_safe, link.restore_screen_signal_safe);
  merge(attached.restore_keyboard_signal_safe, link.restore_keyboard_signal_safe);
  reset_raw_output();
}

const console_link& attached_console() {
  return attached;
}

void exit_program(int status) {
  static bool ending = false;
  if (ending) _exit(status & 0xFF);  // a hand-back step failed and ended again
  ending = true;
  block_ending_signals();
  if (attached.console_end != nullptr) attached.console_end();
  if (attached.keyboard_end != nullptr) attached.keyboard_end();
  restore_fault_routing();
  restore_floating_point();
  restore_ending_signals();
  if (exit_observer != nullptr) exit_observer(status & 0xFF);
  // Nothing is held back anywhere, so nothing needs flushing; ending without
  // running static destructors keeps the program's variables valid for
  // whatever step of the run called us.
  _exit(status & 0xFF);
}

void observe_exit(void (*observer)(int status)) {
  exit_observer = observer;
}

void end_program() {
  exit_program(0);
}

}  // namespace lira
