#include "console/command_line/command_line.hpp"
#include "lifecycle/startup/startup.hpp"
#include "lifecycle/startup/windows/windows_start.hpp"

// The command line's options run before anything of the program starts; any
// other argument list is not read. The arguments are the wide command line's
// (wmain, with mingw-w64's -municode): the narrow one is made by Windows'
// best-fit conversion, which turns look-alikes into digits and signs.
extern "C" int wmain(int argc, wchar_t** argv) {
  lira::set_binary_streams();
  char** arguments = lira::arguments_in_message_code_page(argc, argv);
  if (argc > 1 && lira::is_command_line_option(arguments[1])) {
    return lira::run_command_line(argc, arguments);
  }
  lira::start_up(lira::windows_start_host(), lira::environment_in_cp857());
}
