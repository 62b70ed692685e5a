/*
 * Ends the process at once with status 0, reading no environment.
 */
#include "lifecycle/startup.hpp"

#include <cstdlib>

namespace lira {

// std::exit runs atexit handlers and static destructors first.
[[noreturn]] void start_up(char**) { std::exit(0); }

}  // namespace lira
