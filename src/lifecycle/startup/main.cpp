#include "lifecycle/startup/startup.hpp"

extern char** environ;

// The command line is not read.
int main() { lira::start_up(environ); }
