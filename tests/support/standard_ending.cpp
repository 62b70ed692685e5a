// Linked into the test programs that drive the core: the program's own
// ending is installed before any test runs, as the start-up installs it.
#include "lifecycle/ending/program_end.hpp"

namespace {

struct installer {
  installer() { lira::install_standard_ending(); }
} const installed;

}  // namespace
