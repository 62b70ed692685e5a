#include "lifecycle/startup/posix/native_host.hpp"

#include <unistd.h>

#include "console/terminal/terminal.hpp"
#include "lifecycle/floating_point_setup.hpp"
#include "lifecycle/startup/posix/signals.hpp"

namespace lira {

void native_host::ending_begins() {
  block_ending_signals();
}

void native_host::exit(int status) {
  restore_fault_routing();
  restore_floating_point();
  // A Ctrl-C that broke the run ends it as SIGINT does, so that a shell
  // sees the interrupt and a `cmd | lira && next` goes no further.
  if (terminal_interrupted()) raise_by_default(SIGINT);
  // Nothing is held back anywhere, so nothing needs flushing; ending without
  // running static destructors keeps the program's state valid for whatever
  // step of the run called us.
  _exit(status & 0xFF);
}

}  // namespace lira
