#include "lifecycle/errors.hpp"

#include <cstdlib>

namespace lira {

error_detail::error_point error_detail::point;

namespace {

program_ending* installed = nullptr;

program_ending& ending() {
  // No ending installed: nothing was taken over, so nothing needs handing back.
  if (installed == nullptr) std::abort();
  return *installed;
}

}  // namespace

void install_program_ending(program_ending& with) {
  installed = &with;
}

// An ending never comes back; should one, nothing may go on after it.
void raise_error(std::uint16_t number) {
  ending().report_error(number);
  std::abort();
}
void break_program() {
  ending().break_program();
  std::abort();
}
void exit_program(int status) {
  ending().exit_program(status);
  std::abort();
}
void end_program() {
  exit_program(0);
}

}  // namespace lira
