// The keyboard layer on real descriptors: redirected standard input taken
// byte by byte with the unused rest left for the next reader, and raw mode on
// a pseudo-terminal, handed back exactly. Every case runs in a child process
// of its own, in a new session, so the terminal running the tests is never
// touched.
#include "console/keyboard.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <iconv.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <thread>

#include "console/terminal/sequences/key_decoder.hpp"
#include "console/terminal/terminal.hpp"
#include "lifecycle/startup/posix/native_start.hpp"
#include "lifecycle/startup/posix/signals.hpp"
#include "support/process.hpp"

namespace {

using lira_test::process_state;

std::string read_all(int fd) {
  std::string out;
  char buffer[256];
  ssize_t got = 0;
  while ((got = read(fd, buffer, sizeof buffer)) > 0) out.append(buffer, got);
  return out;
}

int wait_status(pid_t child) {
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A temporary file holding `bytes`, open for reading at offset 0.
int temporary_file(const std::string& bytes) {
  char name[] = "/tmp/lira_keyboard_XXXXXX";
  const int fd = mkstemp(name);
  unlink(name);
  EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  lseek(fd, 0, SEEK_SET);
  return fd;
}

// A pipe holding `bytes`, its writing end closed; `read_end` is left open.
void pipe_holding(const std::string& bytes, int& read_end) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  ASSERT_EQ(write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(ends[1]);
  read_end = ends[0];
}

// Runs `body` in a child with `input` as its standard input and no terminal.
template <typename Body>
int run_child(int input, Body body) {
  const pid_t child = fork();
  if (child == 0) {
    setsid();
    dup2(input, STDIN_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    lira::native_start_host().attach_front_ends();
    _exit(body());
  }
  return wait_status(child);
}

TEST(redirected_input, file_rest_is_left_for_the_next_reader) {
  // { lira; cat; } < file: lira uses "3", cat gets the rest.
  const int file = temporary_file("3rest of the file");
  EXPECT_EQ(run_child(file,
                      [] {
                        lira::keyboard_start();
                        if (lira::input_is_console()) return 10;
                        const int byte = lira::read_input_byte();
                        lira::keyboard_end();
                        return byte;
                      }),
            '3');
  EXPECT_EQ(lseek(file, 0, SEEK_CUR), 1);
  EXPECT_EQ(read_all(file), "rest of the file");
  close(file);
}

TEST(redirected_input, file_offset_put_back_by_signal_safe_hand_back) {
  const int file = temporary_file(std::string(10000, 'a') + "tail");
  EXPECT_EQ(run_child(file,
                      [] {
                        lira::keyboard_start();
                        for (int i = 0; i < 5000; ++i) lira::read_input_byte();
                        lira::hand_back_keyboard_signal_safe();
                        return 0;
                      }),
            0);
  EXPECT_EQ(lseek(file, 0, SEEK_CUR), 5000);
  close(file);
}

// Bytes taken from the read-ahead count as used: the offset put back at the
// end is just after them, across a refill of the block.
TEST(redirected_input, buffered_bytes_taken_in_runs_keep_the_offset) {
  std::string bytes;
  for (int i = 0; i < 100000; ++i) bytes += static_cast<char>('a' + i % 26);
  const int file = temporary_file(bytes);
  EXPECT_EQ(run_child(file,
                      [&bytes] {
                        lira::keyboard_start();
                        if (lira::read_input_byte() != 'a') return 1;
                        std::span<const unsigned char> ahead = lira::buffered_input_bytes();
                        if (ahead.empty() || ahead[0] != 'b') return 2;
                        std::size_t used = 1 + ahead.size();
                        lira::consume_input_bytes(ahead.size());
                        if (!lira::buffered_input_bytes().empty()) return 3;
                        // The next byte comes from a new block.
                        if (lira::read_input_byte() != static_cast<unsigned char>(bytes[used])) {
                          return 4;
                        }
                        lira::consume_input_bytes(2);
                        used += 3;
                        lira::keyboard_end();
                        if (lseek(STDIN_FILENO, 0, SEEK_CUR) != static_cast<off_t>(used)) return 5;
                        return read_all(STDIN_FILENO) == bytes.substr(used) ? 0 : 6;
                      }),
            0);
  close(file);
}

// A stream that can be peeked at (a pipe, a stream socket) holding `bytes`,
// written by a thread of its own as the reader makes room, then ended. The
// returned descriptor is the reading end; the writer is joined by `finish`.
struct peeked_stream {
  const char* name;
  bool socket;
};
constexpr peeked_stream PEEKED_STREAMS[] = {{"pipe", false}, {"stream socket", true}};

class stream_holding {
 public:
  stream_holding(const peeked_stream& kind, const std::string& bytes) {
    int ends[2];
    const int made = kind.socket ? socketpair(AF_UNIX, SOCK_STREAM, 0, ends) : pipe(ends);
    if (made != 0) lira_test::harness_failure("no pipe or socket pair");
    read_end = ends[0];
    writer_ = std::thread([write_end = ends[1], bytes, socket = kind.socket] {
      std::size_t at = 0;
      while (at < bytes.size()) {
        const ssize_t put = write(write_end, bytes.data() + at, bytes.size() - at);
        if (put <= 0) break;
        at += static_cast<std::size_t>(put);
      }
      if (socket) shutdown(write_end, SHUT_WR);
      close(write_end);
    });
  }
  ~stream_holding() {
    if (writer_.joinable()) writer_.join();
    close(read_end);
  }
  // What the next reader gets: everything left after the child's end.
  std::string rest() {
    std::string left = read_all(read_end);
    writer_.join();
    return left;
  }
  int read_end = -1;

 private:
  std::thread writer_;
};

// printf '3rest' | { lira; cat; }: lira uses "3" and sees the rest waiting
// (peeked, not taken), and cat gets the rest.
TEST(redirected_input, a_peeked_stream_leaves_the_rest_for_the_next_reader) {
  for (const peeked_stream& kind : PEEKED_STREAMS) {
    stream_holding input(kind, "3rest");
    // The whole write is in the stream before the child peeks.
    for (int polls = 0; polls < 2000; ++polls) {
      int waiting = 0;
      if (ioctl(input.read_end, FIONREAD, &waiting) == 0 && waiting == 5) break;
      usleep(500);
    }
    EXPECT_EQ(run_child(input.read_end,
                        [] {
                          lira::keyboard_start();
                          if (lira::read_input_byte() != '3') return 1;
                          const std::span<const unsigned char> ahead = lira::buffered_input_bytes();
                          if (std::string(ahead.begin(), ahead.end()) != "rest") return 2;
                          lira::keyboard_end();
                          return 0;
                        }),
              0)
        << kind.name;
    EXPECT_EQ(input.rest(), "rest") << kind.name;
  }
}

// More than one peek's bytes: taken one by one and in runs across peeks, the
// used ones are exactly what standard input has lost at the end, the normal
// one and a signal handler's.
TEST(redirected_input, a_peeked_stream_loses_exactly_the_used_bytes_across_peeks) {
  std::string bytes;
  for (int i = 0; i < 300000; ++i) bytes += static_cast<char>('a' + i % 26);
  constexpr std::size_t USED = 150000;
  for (const peeked_stream& kind : PEEKED_STREAMS) {
    for (const bool signal_safe : {false, true}) {
      stream_holding input(kind, bytes);
      EXPECT_EQ(
          run_child(input.read_end,
                    [&bytes, signal_safe] {
                      lira::keyboard_start();
                      std::size_t used = 0;
                      while (used < USED) {
                        if (lira::read_input_byte() != static_cast<unsigned char>(bytes[used]))
                          return 1;
                        ++used;
                        // Half of what was peeked taken as a run, the rest byte by byte.
                        const std::size_t run =
                            std::min(lira::buffered_input_bytes().size() / 2, USED - used);
                        const std::span<const unsigned char> ahead = lira::buffered_input_bytes();
                        if (run > 0 &&
                            ahead[run - 1] != static_cast<unsigned char>(bytes[used + run - 1]))
                          return 2;
                        lira::consume_input_bytes(run);
                        used += run;
                      }
                      if (signal_safe) {
                        lira::hand_back_keyboard_signal_safe();
                        lira::hand_back_keyboard_signal_safe();  // safe to run twice
                      } else {
                        lira::keyboard_end();
                      }
                      return 0;
                    }),
          0)
          << kind.name;
      const std::string rest = input.rest();
      EXPECT_EQ(rest.size(), bytes.size() - USED) << kind.name << " " << signal_safe;
      EXPECT_TRUE(rest == bytes.substr(USED)) << kind.name << " " << signal_safe;
    }
  }
}

TEST(redirected_input, file_bytes_come_undecoded_then_the_end) {
  const std::string bytes = std::string("\x1b[A\x7f\xC3\x87\r\n\x03", 9) + std::string(1, '\0');
  const int file = temporary_file(bytes);
  EXPECT_EQ(run_child(file,
                      [&bytes] {
                        lira::keyboard_start();
                        for (char expected : bytes) {
                          if (lira::read_input_byte() != static_cast<unsigned char>(expected)) {
                            return 1;
                          }
                        }
                        return lira::read_input_byte() == -1 ? 0 : 2;
                      }),
            0);
  close(file);
}

TEST(redirected_input, poll_key_ends_the_program_at_the_end) {
  int input = -1;
  ASSERT_NO_FATAL_FAILURE(pipe_holding("x", input));
  EXPECT_EQ(run_child(input,
                      [] {
                        lira::keyboard_start();
                        lira::string_value first = lira::poll_key();
                        if (first.length() != 1 || first.bytes()[0] != 'x') return 3;
                        lira::release_string(first);
                        lira::poll_key();  // the end of input: exit_program(0)
                        return 4;
                      }),
            0);
  close(input);
}

// A child on a pseudo-terminal of its own (its controlling terminal).
class pty_child {
 public:
  template <typename Body>
  explicit pty_child(Body body) {
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    // The settings are read before the child exists, so a child that runs
    // first and enters raw mode at once cannot be mistaken for the start.
    int slave = -1;
    if (openpty(&master_, &slave, nullptr, nullptr, &size) != 0) return;
    tcgetattr(slave, &termios_before_);
    pid_ = fork();
    if (pid_ == 0) {
      close(master_);
      if (login_tty(slave) != 0) _exit(98);
      lira::native_start_host().attach_front_ends();
      _exit(body());
    }
    close(slave);
  }
  ~pty_child() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(master_);
  }
  termios mode() const {
    termios t{};
    tcgetattr(master_, &t);
    return t;
  }
  void send(const std::string& bytes) const {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Reads until `marker` appears (bounded); returns what came before it.
  std::string read_until(const std::string& marker) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      const std::size_t at = output_.find(marker);
      if (at != std::string::npos) {
        std::string before = output_.substr(0, at);
        output_.erase(0, at + marker.size());
        return before;
      }
      pollfd ready = {master_, POLLIN, 0};
      if (poll(&ready, 1, 100) > 0) {
        char buffer[256];
        const ssize_t got = read(master_, buffer, sizeof buffer);
        if (got <= 0) break;
        output_.append(buffer, got);
      }
    }
    ADD_FAILURE() << "no " << marker << " in " << ::testing::PrintToString(output_);
    return {};
  }
  int wait_exit() {
    const int status = wait_status(pid_);
    pid_ = -1;
    return status;
  }
  pid_t pid() const { return pid_; }
  const termios& mode_before() const { return termios_before_; }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  termios termios_before_{};
  std::string output_;
};

bool same_mode(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

void say(const char* text) {
  if (write(STDOUT_FILENO, text, std::strlen(text)) < 0) _exit(99);
}

// Reports every key as "character/code;" until q, then hands the terminal back.
int echo_keys_until_q() {
  lira::keyboard_start();
  say(lira::input_is_console() ? "<ready>" : "<not console>");
  while (true) {
    const lira::key_event key = lira::take_key();
    if (key.character == 'q' && key.code == 0) break;
    char line[16];
    std::snprintf(line, sizeof line, "%d/%d;", key.character, key.code);
    say(line);
  }
  lira::keyboard_end();
  say("<done>");
  return 0;
}

TEST(terminal_keyboard, raw_mode_and_exact_hand_back) {
  pty_child child(echo_keys_until_q);
  EXPECT_EQ(child.read_until("<ready>"), "");
  const termios raw = child.mode();
  EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
  EXPECT_EQ(raw.c_iflag & (IXON | IXOFF | ICRNL), 0u);
  EXPECT_EQ(raw.c_cc[VMIN], 1);
  // Control keys arrive as bytes: Ctrl-C, Ctrl-Z, Ctrl-\, Ctrl-S, Ctrl-Q, CR.
  child.send("\x03\x1a\x1c\x13\x11\r");
  EXPECT_EQ(child.read_until("13/0;"), "3/0;26/0;28/0;19/0;17/0;");
  // Sequences, the erase character, UTF-8.
  child.send("\x1b[A\x1b[1;5C\x7f\xC4\xB0");
  EXPECT_EQ(child.read_until("152/0;"), "72/30;116/6;8/0;");
  // A lone Esc is a key of its own once the rest fails to come.
  child.send("\x1b");
  EXPECT_EQ(child.read_until("27/0;"), "");
  child.send("q");
  child.read_until("<done>");
  EXPECT_TRUE(same_mode(child.mode(), child.mode_before()));
  EXPECT_EQ(child.wait_exit(), 0);
}

// The process state letter of /proc/<pid>/stat ('T' when stopped).
bool wait_for_state(pid_t pid, char state) {
  for (int i = 0; i < 500; ++i) {
    if (process_state(pid) == state) return true;
    usleep(10000);
  }
  return false;
}

// Job control needs a process group that is not orphaned: the keyboard runs
// in a foreground job under the pty's session leader, as under a shell.
int echo_keys_as_a_job() {
  int go[2];
  if (pipe(go) != 0) return 90;
  const pid_t job = fork();
  if (job == 0) {
    char byte = 0;
    if (read(go[0], &byte, 1) != 1) _exit(91);
    char line[32];
    std::snprintf(line, sizeof line, "<pid %d>", static_cast<int>(getpid()));
    say(line);
    _exit(echo_keys_until_q());
  }
  setpgid(job, job);
  tcsetpgrp(STDIN_FILENO, job);
  if (write(go[1], "g", 1) != 1) return 92;
  int status = 0;
  while (waitpid(job, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 93;
}

TEST(terminal_keyboard, stop_hands_the_terminal_back_and_continue_takes_it_again) {
  pty_child child(echo_keys_as_a_job);
  child.read_until("<pid ");
  const pid_t job = std::stoi(child.read_until(">"));
  child.read_until("<ready>");
  const termios raw = child.mode();
  kill(job, SIGTSTP);
  ASSERT_TRUE(wait_for_state(job, 'T'));
  EXPECT_TRUE(same_mode(child.mode(), child.mode_before()));
  EXPECT_NE(child.read_until("\x1b[?25h").find("\x1b[0 q"), std::string::npos);
  kill(job, SIGCONT);
  ASSERT_TRUE(wait_for_state(job, 'S'));
  // Still reading keys, in raw mode again.
  child.send("\x03");
  EXPECT_EQ(child.read_until("3/0;"), "");
  EXPECT_TRUE(same_mode(child.mode(), raw));
  child.send("q");
  child.read_until("<done>");
  EXPECT_TRUE(same_mode(child.mode(), child.mode_before()));
  EXPECT_EQ(child.wait_exit(), 0);
}

// ESC O and its final byte in a later read (a slow link splits them) are
// still one key, as ESC [ sequences are; the gap is well within the wait
// for a sequence's rest. A gap that grew past it (a loaded machine) proves
// nothing, and the run is tried again.
TEST(terminal_keys, esc_o_split_across_two_reads_is_still_one_key) {
  std::string first_run;
  for (int attempt = 0; attempt < 5; ++attempt) {
    pty_child child(echo_keys_until_q);
    child.read_until("<ready>");
    const auto sent = std::chrono::steady_clock::now();
    child.send("\x1b");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));  // its own read
    child.send("OP");
    const auto gap = std::chrono::steady_clock::now() - sent;
    child.send("q");
    const std::string keys = child.read_until("<done>");
    EXPECT_EQ(child.wait_exit(), 0);
    if (gap >= std::chrono::milliseconds(lira::ESCAPE_TIMEOUT_MS - 5)) continue;
    // F1: ESC O P, one key; never Esc, 'O', 'P'.
    EXPECT_EQ(keys, "59/32;");
    return;
  }
  GTEST_SKIP() << "the two writes never came within the wait for a sequence";
}

// A lone Esc is a key once the wait for a sequence's rest is over: about
// 40 ms, far less than the 400 the line would otherwise wait.
TEST(terminal_keys, a_lone_esc_is_a_key_within_the_sequence_wait) {
  pty_child child(echo_keys_until_q);
  child.read_until("<ready>");
  const auto sent = std::chrono::steady_clock::now();
  child.send("\x1b");
  const std::string keys = child.read_until(";");
  const auto waited = std::chrono::steady_clock::now() - sent;
  child.send("q");
  child.read_until("<done>");
  EXPECT_EQ(child.wait_exit(), 0);
  EXPECT_EQ(keys, "27/0") << "Esc alone";
  EXPECT_GE(waited, std::chrono::milliseconds(lira::ESCAPE_TIMEOUT_MS - 5));
  EXPECT_LT(waited, std::chrono::milliseconds(300)) << "the Esc waited too long";
}

TEST(terminal_keyboard, peek_never_waits_and_poll_gives_the_key_bytes) {
  pty_child child([] {
    lira::keyboard_start();
    if (lira::peek_key()) return 1;  // nothing typed yet
    say("<ready>");
    int found = 0;
    while (found < 3) {
      lira::string_value key = lira::poll_key();
      if (key.empty()) continue;
      char line[64];
      std::snprintf(line, sizeof line, "%zu:%d,%d;", key.length(), key.bytes()[0],
                    key.length() > 1 ? key.bytes()[1] : -1);
      say(line);
      lira::release_string(key);
      ++found;
    }
    lira::keyboard_end();
    return 0;
  });
  child.read_until("<ready>");
  child.send("1\x1bOP\x1b[57362;5u");
  EXPECT_EQ(child.read_until("2:0,0;"), "1:49,-1;2:0,59;");
  EXPECT_EQ(child.wait_exit(), 0);
}

TEST(terminal_keyboard, cursor_report_leaves_typed_keys_queued) {
  pty_child child([] {
    lira::keyboard_start();
    int row = 0;
    int column = 0;
    if (!lira::query_cursor_position(row, column)) return 1;
    const lira::key_event key = lira::take_key();
    lira::keyboard_end();
    return row == 5 && column == 7 && key.character == 'x' ? 0 : 2;
  });
  child.read_until("\x1b[6n");
  child.send("x\x1b[5;7R");
  EXPECT_EQ(child.wait_exit(), 0);
}

// In an 8-bit locale (Turkish Latin-5, built for the test with localedef)
// the terminal sends one byte per character, and the keyboard reads it so.
TEST(terminal_keyboard, eight_bit_locale_types_one_byte_per_character) {
  // A static program on another processor has no converter module of its
  // own for the charset (the system's are for this one's).
  const iconv_t probe = iconv_open("UTF-32LE", "ISO-8859-9");
  if (probe == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "iconv lacks ISO-8859-9";
  iconv_close(probe);
  char directory[] = "/tmp/lira-locale-XXXXXX";
  ASSERT_NE(mkdtemp(directory), nullptr);
  const std::string locales = directory;
  const std::string build =
      "localedef -i tr_TR -f ISO-8859-9 " + locales + "/tr_TR.ISO-8859-9 >/dev/null 2>&1";
  const bool built = std::system(build.c_str()) == 0;
  if (built) {
    pty_child child([&locales] {
      setenv("LOCPATH", locales.c_str(), 1);
      setenv("LC_ALL", "tr_TR.ISO-8859-9", 1);
      return echo_keys_until_q();
    });
    EXPECT_EQ(child.read_until("<ready>"), "");
    child.send("\xFE\xDD\xF0");  // ş İ ğ
    EXPECT_EQ(child.read_until("167/0;"), "159/0;152/0;");
    child.send("q");
    child.read_until("<done>");
    EXPECT_EQ(child.wait_exit(), 0);
  }
  std::filesystem::remove_all(locales);
  if (!built) GTEST_SKIP() << "localedef cannot build tr_TR.ISO-8859-9 here";
}

}  // namespace
