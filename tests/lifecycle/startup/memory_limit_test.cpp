// Too little memory, at every address-space limit from 2 MB to 40 MB in
// steps of 250 KB: the program runs normally, or the dynamic loader refuses
// it, or it says "Out of memory" and ends with status 255. No
// limit may make it abort or crash.
#include <gtest/gtest.h>

#include <string>

#include "support/process.hpp"
#include "support/target_quirks.hpp"

namespace lira_test {
namespace {

enum class outcome { normal, refused_by_loader, out_of_memory, other };

outcome classify(const process_result& ran, const std::string& normal_text) {
  if (ran.status == 0 && ran.output.find(normal_text) != std::string::npos) return outcome::normal;
  if (ran.status == 127 &&
      ran.output.find("error while loading shared libraries") != std::string::npos)
    return outcome::refused_by_loader;
  if (ran.status == 255 && ran.output.find("Out of memory") != std::string::npos)
    return outcome::out_of_memory;
  return outcome::other;
}

void sweep(const std::string& arguments, const std::string& input, const std::string& normal_text) {
  const std::string quirk = under_qemu_user(qemu_quirk::address_space_limit);
  if (!quirk.empty()) GTEST_SKIP() << quirk;
  int normal = 0;
  for (int kilobytes = 2000; kilobytes <= 40000; kilobytes += 250) {
    const process_result ran = run_shell(
        "ulimit -v " + std::to_string(kilobytes) + "; exec " LIRA_BINARY + arguments + " 2>&1",
        input);
    const outcome seen = classify(ran, normal_text);
    EXPECT_NE(seen, outcome::other)
        << "ulimit -v " << kilobytes << ": status " << ran.status << ", " << ran.output;
    if (seen == outcome::normal) ++normal;
  }
  // The sweep reaches limits where the program runs.
  EXPECT_GT(normal, 0);
}

TEST(memory_limit, the_program_runs_says_out_of_memory_or_is_refused_by_the_loader) {
  sweep("", "3", "IYI GUNLER");
}

TEST(memory_limit, the_filter_runs_says_out_of_memory_or_is_refused_by_the_loader) {
  sweep(" --tl-to-ytl", "5\n", ".000005\n");
}

}  // namespace
}  // namespace lira_test
