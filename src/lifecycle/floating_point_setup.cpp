/*
 * Saves the floating-point environment once before loading the default; set_up keeps a restore
 * from using an environment never saved.
 */
#include "lifecycle/floating_point_setup.hpp"

#include <cfenv>

namespace lira {
namespace {

std::fenv_t saved_environment;
bool set_up = false;

}  // namespace

void set_up_floating_point() {
  if (!set_up) std::fegetenv(&saved_environment);
  std::fesetenv(FE_DFL_ENV);
  set_up = true;
}

void restore_floating_point() {
  if (!set_up) return;
  std::fesetenv(&saved_environment);
  set_up = false;
}

}  // namespace lira
