// What the standard streams' layer on Windows handles (windows_stream_io.cpp)
// gives the rest of the Windows edition beyond stream_io.hpp.
#pragma once

namespace lira {

// The code page lira's messages on standard error are written in, and read
// in: the console's output code page when standard error is the console,
// else the system's ANSI code page.
unsigned message_code_page();

}  // namespace lira
