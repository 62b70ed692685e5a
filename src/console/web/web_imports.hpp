// What the page gives the module besides WASI: the keyboard's bytes.
#pragma once

namespace lira::web {

extern "C" {
// Suspends the module until input bytes wait (1) or timeout_ms passed (0);
// -1 waits without a time-out. The page runs on meanwhile.
[[clang::import_module("lira"), clang::import_name("wait_input")]] int wait_input(int timeout_ms);
// Copies up to capacity waiting bytes to buffer; how many. Never waits.
[[clang::import_module("lira"), clang::import_name("read_input")]] int read_input(
    unsigned char* buffer, int capacity);
}

}  // namespace lira::web
