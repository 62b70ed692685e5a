// The host of a process on Windows (windows_start.cpp), and what the
// Windows edition's entry needs before the start-up.
#pragma once

#include "lifecycle/startup/start_host.hpp"

namespace lira {

start_host& windows_start_host();

// The standard streams in binary mode for the C runtime too (the command
// line reads through it): no CR LF turned into LF, no end of input at 1Ah.
void set_binary_streams();

// The wide command line's arguments as the command line reads them: an ASCII
// character as itself, any other as its bytes in the messages' code page
// (message_code_page) with no best fit, or '?' where that code page lacks it
// or gives it ASCII bytes. So no look-alike becomes an amount's character
// (∞ is no 8, a full-width １ no 1, U+2212 no '-'), an argument that is not
// ASCII is refused whole, and its refusal quotes the bytes its reader's code
// page has. Never freed.
char** arguments_in_message_code_page(int argc, wchar_t** argv);

// The environment as the start-up reads it: Windows keeps it in UTF-16, so
// each entry is converted to code page 857 the way typed text is (a
// character the code page lacks is left out), and NO87's name, which Windows
// matches in any case, is given in capitals. Never freed.
char** environment_in_cp857();

}  // namespace lira
