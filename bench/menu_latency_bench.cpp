// A menu waiting for a key on a pseudo-terminal: CPU used while idle, and the
// time from a key's write to the first byte the program writes back.
//
//   menu_latency_bench [benchmark flags] [path of the program]
//
// The program must show "(3)" when its menu is up and write something when 3
// is typed (lira prints its farewell). Without a path only the built-in
// reference runs: this binary with --fixture, a bare keyboard_start and
// poll_key loop that writes "!" on 3.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "console/keyboard.hpp"
#include "console/strings.hpp"
#include "lifecycle/ending/program_end.hpp"
#include "lifecycle/startup/posix/native_start.hpp"

namespace {

using clock_type = std::chrono::steady_clock;

int run_fixture() {
  lira::native_start_host().attach_front_ends();
  lira::install_standard_ending();
  lira::keyboard_start();
  lira::string_variable menu_key;
  const lira::string_value three = lira::string_value::constant("3");
  if (write(STDOUT_FILENO, "(3)", 3) != 3) return 1;
  while (true) {
    assign_string(menu_key, lira::poll_key());
    if (lira::compare_strings(menu_key.value(), three) == 0) break;
  }
  if (write(STDOUT_FILENO, "!", 1) != 1) return 1;
  lira::keyboard_end();
  return 0;
}

class menu_process {
 public:
  explicit menu_process(const std::string& path) {
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      if (path.empty()) {
        execl("/proc/self/exe", "menu_latency_bench", "--fixture", static_cast<char*>(nullptr));
      } else {
        execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
      }
      _exit(127);
    }
  }
  ~menu_process() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    close(master_);
  }
  // Reads until `marker` has come (answering cursor position requests).
  bool wait_for(const std::string& marker) {
    const auto deadline = clock_type::now() + std::chrono::seconds(5);
    while (clock_type::now() < deadline) {
      if (seen_.find(marker) != std::string::npos) return true;
      read_some(100);
    }
    return false;
  }
  void send(char key) {
    if (write(master_, &key, 1) != 1) std::perror("write");
  }
  // Waits for the first byte after the key.
  bool wait_first_byte() {
    const std::size_t before = seen_.size();
    const auto deadline = clock_type::now() + std::chrono::seconds(5);
    while (seen_.size() == before && clock_type::now() < deadline) read_some(1000);
    return seen_.size() > before;
  }
  pid_t pid() const { return pid_; }

 private:
  void read_some(int timeout_ms) {
    pollfd ready = {master_, POLLIN, 0};
    if (poll(&ready, 1, timeout_ms) <= 0) return;
    char buffer[4096];
    const ssize_t got = read(master_, buffer, sizeof buffer);
    if (got <= 0) return;
    seen_.append(buffer, static_cast<std::size_t>(got));
    if (seen_.find("\x1b[6n", reported_) != std::string::npos) {
      reported_ = seen_.size();
      if (write(master_, "\x1b[1;1R", 6) != 6) std::perror("write");
    }
  }
  int master_ = -1;
  pid_t pid_ = -1;
  std::string seen_;
  std::size_t reported_ = 0;
};

// CPU time of a process in nanoseconds: /proc/<pid>/stat (clock ticks).
double cpu_seconds_from_stat(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const std::size_t after_name = line.rfind(')');
  if (after_name == std::string::npos) return 0;
  unsigned long utime = 0;
  unsigned long stime = 0;
  // Fields 3.. after the name; utime and stime are fields 14 and 15.
  std::sscanf(line.c_str() + after_name + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu",
              &utime, &stime);
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The scheduler's own count, in nanoseconds, for a finer figure.
double cpu_seconds_from_schedstat(pid_t pid) {
  std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
  double nanoseconds = 0;
  schedstat >> nanoseconds;
  return nanoseconds / 1e9;
}

std::string program_path;

void BM_idle_cpu(benchmark::State& state, bool reference) {
  const double seconds = 3.0;
  for (auto _ : state) {
    menu_process menu(reference ? std::string() : program_path);
    if (!menu.wait_for("(3)")) {
      state.SkipWithError("the menu never came up");
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const double stat_before = cpu_seconds_from_stat(menu.pid());
    const double sched_before = cpu_seconds_from_schedstat(menu.pid());
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    state.counters["cpu_percent_stat"] =
        100.0 * (cpu_seconds_from_stat(menu.pid()) - stat_before) / seconds;
    state.counters["cpu_percent_schedstat"] =
        100.0 * (cpu_seconds_from_schedstat(menu.pid()) - sched_before) / seconds;
  }
}

void BM_key_to_first_byte(benchmark::State& state, bool reference) {
  for (auto _ : state) {
    menu_process menu(reference ? std::string() : program_path);
    if (!menu.wait_for("(3)")) {
      state.SkipWithError("the menu never came up");
      return;
    }
    // Let it settle into its idle wait, where a key is hardest to notice fast.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const auto start = clock_type::now();
    menu.send('3');
    if (!menu.wait_first_byte()) {
      state.SkipWithError("no answer to the key");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(clock_type::now() - start).count());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--fixture") == 0) return run_fixture();
  benchmark::Initialize(&argc, argv);
  if (argc >= 2) program_path = argv[1];
  benchmark::RegisterBenchmark("idle_cpu/reference", BM_idle_cpu, true)
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("key_to_first_byte/reference", BM_key_to_first_byte, true)
      ->Iterations(30)
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);
  if (!program_path.empty()) {
    benchmark::RegisterBenchmark("idle_cpu/program", BM_idle_cpu, false)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("key_to_first_byte/program", BM_key_to_first_byte, false)
        ->Iterations(30)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
