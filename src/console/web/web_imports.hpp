// What the page gives the module besides WASI: the keys typed, as the bytes
// its terminal sends for them. Each key (or each paste) arrives as one chunk,
// whole: a sequence is never split between chunks, so the module needs no
// time limit to tell a lone Esc from the start of a sequence.
#pragma once

#include "console/web/page_protocol.hpp"

namespace lira::web {

// Never more than this is asked for at once.
inline constexpr int READ_CAPACITY_LIMIT = ENDS_CHUNK - 1;

extern "C" {
// Suspends the module until key bytes wait; the page runs on meanwhile (the
// module is built with Asyncify, which unwinds and rewinds its stack).
[[clang::import_module("lira"), clang::import_name("wait_input")]] void wait_input();
// Copies up to capacity waiting bytes of the first chunk to buffer: how many,
// plus ENDS_CHUNK when they are its last (and PAGE_KEY for a page key). 0
// when nothing waits. Never waits.
[[clang::import_module("lira"), clang::import_name("read_input")]] int read_input(
    unsigned char* buffer, int capacity);
}

}  // namespace lira::web
