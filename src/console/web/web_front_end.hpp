// The front end of a run in the browser: the page's terminal (its screen,
// site/screen.js, of the page's size in page_protocol.hpp) takes what the
// renderer writes to standard output and gives back the bytes of the keys
// typed (site/keyboard.js), which the key decoder reads as the terminal's.
// Input and output are always the console. The run ends through WASI's
// proc_exit, which the page turns into its end line.
#pragma once

#include "console/front_end.hpp"

namespace lira {

// Attaches the page's terminal as key source and output sink, with the page
// as host.
void attach_web_front_end(host& page);

}  // namespace lira
