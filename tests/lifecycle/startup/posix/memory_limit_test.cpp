// Too little memory, at every address-space limit from 1000 KB to 8000 KB in
// steps of 10 KB (where the loader, the static objects and the start-up meet
// their limits), then to 40 MB in steps of 500 KB: the program runs
// normally, or nothing of it runs because the kernel or the dynamic loader
// refuses it, or it says "Out of memory" and ends with status 255. No limit
// may make it abort or crash.
#include <gtest/gtest.h>

#include <string>

#include "support/process.hpp"
#include "support/target_quirks.hpp"

namespace lira_test {
namespace {

enum class outcome { normal, refused_by_loader, out_of_memory, other };

std::string limited(int kilobytes, const std::string& command) {
  return "ulimit -v " + std::to_string(kilobytes) + "; " + command + " 2>&1";
}

// Whether the loader alone fails at this limit: with LD_TRACE_LOADED_OBJECTS
// it maps the program and its libraries, lists them and ends, running
// nothing of the program. Below the size of the program's own segments the
// kernel cannot even finish the exec and kills the process with SIGSEGV;
// a little above, the loader says it cannot map a library (status 127).
bool loader_alone_fails(int kilobytes) {
  return run_shell(limited(kilobytes, "LD_TRACE_LOADED_OBJECTS=1 exec " LIRA_BINARY), "").status !=
         0;
}

outcome classify(const process_result& ran, int kilobytes, const std::string& normal_text) {
  if (ran.status == 0 && ran.output.find(normal_text) != std::string::npos) return outcome::normal;
  if (ran.status == 255 && ran.output.find("Out of memory") != std::string::npos)
    return outcome::out_of_memory;
  // Status 127 is the loader's; a signal (128 + its number) may be the kernel's.
  const bool signalled = ran.status > 128 && ran.status < 255;
  if ((ran.status == 127 || signalled) && loader_alone_fails(kilobytes))
    return outcome::refused_by_loader;
  return outcome::other;
}

void sweep(const std::string& arguments, const std::string& input, const std::string& normal_text) {
  const std::string quirk = under_qemu_user(qemu_quirk::address_space_limit);
  if (!quirk.empty()) GTEST_SKIP() << quirk;
  int seen[4] = {};
  for (int kilobytes = 1000; kilobytes <= 40000; kilobytes += kilobytes < 8000 ? 10 : 500) {
    const process_result ran =
        run_shell(limited(kilobytes, "exec " LIRA_BINARY + arguments), input);
    const outcome found = classify(ran, kilobytes, normal_text);
    EXPECT_NE(found, outcome::other)
        << "ulimit -v " << kilobytes << ": status " << ran.status << ", " << ran.output;
    ++seen[static_cast<int>(found)];
  }
  // The sweep reaches the limits where the loader refuses the program and
  // those where it runs.
  EXPECT_GT(seen[static_cast<int>(outcome::refused_by_loader)], 0) << "no limit refused";
  EXPECT_GT(seen[static_cast<int>(outcome::normal)], 0) << "no limit ran normally";
}

TEST(memory_limit, the_screens_run_say_out_of_memory_or_are_refused_by_the_loader) {
  sweep("", "3", "IYI GUNLER");
}

TEST(memory_limit, the_help_runs_says_out_of_memory_or_is_refused_by_the_loader) {
  sweep(" --help", "", "Usage: lira");
}

TEST(memory_limit, an_amount_argument_runs_says_out_of_memory_or_is_refused_by_the_loader) {
  sweep(" --tl-to-ytl 5", "", ".000005\n");
}

TEST(memory_limit, the_filter_runs_says_out_of_memory_or_is_refused_by_the_loader) {
  sweep(" --tl-to-ytl", "5\n", ".000005\n");
}

}  // namespace
}  // namespace lira_test
