// The command-line front end: `lira --help`, `--version`, `--tl-to-ytl` and
// `--ytl-to-tl`. It writes plain ASCII lines and takes no terminal; any other
// argument list is the interactive program's.
#pragma once

namespace lira {

// Whether the first argument is one of the options, so that the command line
// runs instead of the interactive program.
bool is_command_line_option(const char* argument);

// Runs the option given as argv[1]; gives the exit status: 0 when every
// amount converted, 1 when one was refused, 255 on a read or write error.
int run_command_line(int argc, char** argv);

}  // namespace lira
