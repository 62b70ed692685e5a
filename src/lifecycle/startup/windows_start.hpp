// The host of a process on Windows (windows_start.cpp), and what the
// Windows edition's entry needs before the start-up.
#pragma once

#include "lifecycle/startup/start_host.hpp"

namespace lira {

start_host& windows_start_host();

// The standard streams in binary mode for the C runtime too (the command
// line reads through it): no CR LF turned into LF, no end of input at 1Ah.
void set_binary_streams();

// The environment as the start-up reads it: Windows keeps it in UTF-16, so
// each entry is converted to code page 857 the way typed text is (a
// character the code page lacks is left out), and NO87's name, which Windows
// matches in any case, is given in capitals. Never freed.
char** environment_in_cp857();

}  // namespace lira
