// The module's entry in the page. The module is a reactor: the page calls
// _initialize once (the constructors), then lira_run, which the Asyncify glue
// re-enters to resume the run after each wait, with nothing run again.
#include <unistd.h>

#include "lifecycle/startup/startup.hpp"
#include "lifecycle/startup/web/web_start.hpp"

extern "C" [[clang::export_name("lira_run")]] void lira_run() {
  lira::start_up(lira::web_start_host(), environ);
}
