// Runs a step in a forked child whose ending only tells, by the exit
// status, which run-time error the step raised: raising ends the run, so a
// test observes it from outside, as a user observes the program.
#pragma once

#include <functional>

namespace lira_test {

// The error number the step raised (255 for a message number), 0 when it
// returned, -1 when the child ended otherwise.
int raised_error(const std::function<void()>& step);

}  // namespace lira_test
