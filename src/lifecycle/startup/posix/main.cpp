#include "console/command_line/command_line.hpp"
#include "lifecycle/startup/posix/native_start.hpp"
#include "lifecycle/startup/startup.hpp"

extern char** environ;

// The command line's options run before anything of the program starts; any
// other argument list is not read.
int main(int argc, char** argv) {
  lira::open_closed_standard_streams();
  if (argc > 1 && lira::is_command_line_option(argv[1])) return lira::run_command_line(argc, argv);
  lira::start_up(lira::native_start_host(), environ);
}
