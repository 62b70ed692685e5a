// A death test's check of what the program wrote before it ended, for runs
// through the memory front end.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>

#include "console/memory/memory_front_end.hpp"

namespace lira_test {

// The end pause's line as the reports write it.
inline const std::string PAUSE_LINE = "\r\nHit any key to return to system\r\n";

// In a death test's child: the run ends with status 0 only when what it
// wrote to standard output is `expected`; else it says what came and ends
// with 3.
inline std::string expected_output;
inline void expect_output_at_exit(std::string expected) {
  expected_output = std::move(expected);
  lira::observe_memory_exit([](int) {
    const std::string got = lira::take_redirected_output();
    if (got == expected_output) return;
    std::fprintf(stderr, "output: %s\n", ::testing::PrintToString(got).c_str());
    _exit(3);
  });
}

}  // namespace lira_test
