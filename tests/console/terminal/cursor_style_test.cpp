// The cursor's style and the terminal's modes put back as the terminal had
// them, with the test as the terminal: the program on a pseudo-terminal asks
// for the style (DECRQSS), the modes (DECRQM) and the position, the test
// answers as a terminal would (or answers the position alone, as tmux does),
// types, and reads every byte written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace lira_test {
namespace {

const std::string STYLE_REQUEST = "\x1bP$q q\x1b\\";
const std::string POSITION_REQUEST = "\x1b[6n";

// The keys from a file instead of the terminal, in line mode or not.
struct keys_from_file {
  const char* path = nullptr;
  bool line_mode = true;
};

class scripted_terminal {
 public:
  explicit scripted_terminal(const char* term = "xterm", keys_from_file keys = {}) {
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      setenv("LC_ALL", "C.UTF-8", 1);
      setenv("TERM", term, 1);
      if (keys.path != nullptr) {
        termios mode{};
        tcgetattr(STDOUT_FILENO, &mode);
        if (!keys.line_mode) mode.c_lflag &= ~static_cast<tcflag_t>(ICANON);
        tcsetattr(STDOUT_FILENO, TCSANOW, &mode);
        const int file = open(keys.path, O_RDONLY);
        if (file < 0 || dup2(file, STDIN_FILENO) < 0) _exit(126);
      }
      execl(LIRA_BINARY, LIRA_BINARY, static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~scripted_terminal() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  scripted_terminal(const scripted_terminal&) = delete;
  scripted_terminal& operator=(const scripted_terminal&) = delete;

  void send(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Reads until `marker` has come (bounded); false when it did not.
  bool read_until(const std::string& marker) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (output_.find(marker, seen_) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline || !read_some(100)) return false;
    }
    seen_ = output_.find(marker, seen_) + marker.size();
    return true;
  }
  // Everything until the program has ended; its exit status.
  int read_to_the_end() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline && read_some(100)) {
    }
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  pid_t pid() const { return pid_; }
  const std::string& output() const { return output_; }

  // The parameter of the last DECSCUSR written, or "" when none was.
  std::string last_shape() const {
    for (std::size_t at = output_.rfind(" q"); at != std::string::npos && at > 0;
         at = output_.rfind(" q", at - 1)) {
      const std::size_t start = output_.rfind("\x1b[", at);
      if (start == std::string::npos) break;
      const std::string parameter = output_.substr(start + 2, at - start - 2);
      if (!parameter.empty() && parameter.find_first_not_of("0123456789") == std::string::npos)
        return parameter;
    }
    return "";
  }

 private:
  // False at the end of the output (the program gone).
  bool read_some(int timeout_ms) {
    pollfd ready = {master_, POLLIN, 0};
    if (poll(&ready, 1, timeout_ms) <= 0) return true;  // the callers' deadlines bound it
    char buffer[4096];
    const ssize_t got = read(master_, buffer, sizeof buffer);
    if (got <= 0) return false;
    output_.append(buffer, static_cast<std::size_t>(got));
    return true;
  }

  int master_ = -1;
  pid_t pid_ = -1;
  std::string output_;
  std::size_t seen_ = 0;
};

// Answers the start's queries: the style first when given, then the position.
void answer_queries(scripted_terminal& terminal, const std::string& style_answer) {
  ASSERT_TRUE(terminal.read_until(POSITION_REQUEST)) << ::testing::PrintToString(terminal.output());
  // The style is asked for before the position, whose answer marks the end.
  const std::size_t style_at = terminal.output().find(STYLE_REQUEST);
  ASSERT_NE(style_at, std::string::npos) << ::testing::PrintToString(terminal.output());
  EXPECT_LT(style_at, terminal.output().find(POSITION_REQUEST));
  terminal.send(style_answer + "\x1b[1;1R");
  ASSERT_TRUE(terminal.read_until("(3)")) << ::testing::PrintToString(terminal.output());
}

// An amount typed (the editor sets its shape), a result, and the end.
void convert_and_leave(scripted_terminal& terminal) {
  terminal.send("1");
  ASSERT_TRUE(terminal.read_until(":?")) << ::testing::PrintToString(terminal.output());
  terminal.send("5");
  ASSERT_TRUE(terminal.read_until("5")) << ::testing::PrintToString(terminal.output());
  terminal.send("\r");
  ASSERT_TRUE(terminal.read_until("(3) e")) << ::testing::PrintToString(terminal.output());
  terminal.send("3");
}

TEST(cursor_style, the_style_the_terminal_answered_is_put_back) {
  for (const std::string style : {"1", "2", "3"}) {
    scripted_terminal terminal;
    answer_queries(terminal, "\x1bP1$r" + style + " q\x1b\\");
    convert_and_leave(terminal);
    EXPECT_EQ(terminal.read_to_the_end(), 0);
    EXPECT_NE(terminal.output().find("\x1b[4 q"), std::string::npos) << "the editor's shape";
    EXPECT_EQ(terminal.last_shape(), style) << ::testing::PrintToString(terminal.output());
    EXPECT_EQ(terminal.output().find("\x1b[0 q"), std::string::npos);
  }
}

// The last frame puts the terminal back; the hand-back's display step, which
// an ending by signal runs, adds nothing after it.
TEST(cursor_style, the_normal_ending_hands_the_terminal_back_once) {
  scripted_terminal terminal;
  answer_queries(terminal, "\x1bP1$r5 q\x1b\\");
  convert_and_leave(terminal);
  EXPECT_EQ(terminal.read_to_the_end(), 0);
  const std::string& output = terminal.output();
  const std::size_t put_back = output.find("\x1b[5 q");
  ASSERT_NE(put_back, std::string::npos) << ::testing::PrintToString(output);
  EXPECT_EQ(output.find("\x1b[5 q", put_back + 1), std::string::npos)
      << ::testing::PrintToString(output);
  EXPECT_EQ(output.substr(put_back), "\x1b[5 q\x1b[?25h") << ::testing::PrintToString(output);
}

TEST(cursor_style, a_terminal_that_does_not_answer_gets_its_default_shape) {
  for (const std::string answer : {"", "\x1bP0$r\x1b\\"}) {
    scripted_terminal terminal;
    answer_queries(terminal, answer);
    convert_and_leave(terminal);
    EXPECT_EQ(terminal.read_to_the_end(), 0);
    EXPECT_EQ(terminal.last_shape(), "0") << ::testing::PrintToString(terminal.output());
  }
}

// An ending signal hands the style back from its handler.
TEST(cursor_style, an_ending_signal_puts_back_the_style_answered) {
  scripted_terminal terminal;
  answer_queries(terminal, "\x1bP1$r2 q\x1b\\");
  terminal.send("1");
  ASSERT_TRUE(terminal.read_until(":?")) << ::testing::PrintToString(terminal.output());
  terminal.send("5");
  ASSERT_TRUE(terminal.read_until("\x1b[4 q")) << ::testing::PrintToString(terminal.output());
  ASSERT_EQ(kill(terminal.pid(), SIGTERM), 0);
  EXPECT_EQ(terminal.read_to_the_end(), 128 + SIGTERM);
  EXPECT_EQ(terminal.last_shape(), "2") << ::testing::PrintToString(terminal.output());
}

// Over a slow link the answers come after the start's wait, when the menu
// already waits for a key: they are taken out of the keys, in either form
// of the controls, and the style answered late is the one put back.
TEST(cursor_style, a_late_answer_is_no_keys_and_its_style_is_put_back) {
  for (const std::string& late : {
           std::string("\x1bP1$r2 q\x1b\\"),
           std::string("\x1bP1$r2 q\x1b\\\x1b[1;1R"),
           std::string("\x90"
                       "1$r2 q\x9c"),
           std::string("\xc2\x90"
                       "1$r2 q\xc2\x9c\xc2\x9b"
                       "1;1R"),
       }) {
    scripted_terminal terminal;
    ASSERT_TRUE(terminal.read_until(POSITION_REQUEST)) << ::testing::PrintToString(late);
    // Not answered in time: the menu comes after the wait.
    ASSERT_TRUE(terminal.read_until("(3)")) << ::testing::PrintToString(terminal.output());
    terminal.send(late);
    // Its 1 would pick YTL to TL: the 2 after it must find the main menu.
    terminal.send("2");
    ASSERT_TRUE(terminal.read_until("\x1b[1;1HTL DE"))
        << ::testing::PrintToString(late) << "\n"
        << ::testing::PrintToString(terminal.output());
    EXPECT_EQ(terminal.output().find("YTL DE"), std::string::npos)
        << ::testing::PrintToString(late) << "\n"
        << ::testing::PrintToString(terminal.output());
    terminal.send("5");
    ASSERT_TRUE(terminal.read_until("5")) << ::testing::PrintToString(terminal.output());
    terminal.send("\r");
    ASSERT_TRUE(terminal.read_until("(3) e")) << ::testing::PrintToString(terminal.output());
    terminal.send("3");
    EXPECT_EQ(terminal.read_to_the_end(), 0);
    EXPECT_EQ(terminal.output().find('\a'), std::string::npos) << "no beep";
    EXPECT_EQ(terminal.last_shape(), "2") << ::testing::PrintToString(late) << "\n"
                                          << ::testing::PrintToString(terminal.output());
  }
}

// With the keys from elsewhere, a late answer would find no reader and stay
// in the terminal's input for the shell (in line mode even one on time):
// the terminal is asked nothing, whatever its mode.
TEST(cursor_style, a_terminal_that_is_not_the_keyboard_is_asked_nothing) {
  char path[] = "/tmp/lira-keys-XXXXXX";
  const int file = mkstemp(path);
  ASSERT_GE(file, 0);
  ASSERT_EQ(write(file, "3", 1), 1);
  close(file);
  for (const bool line_mode : {true, false}) {
    scripted_terminal terminal("xterm", {path, line_mode});
    EXPECT_EQ(terminal.read_to_the_end(), 0);
    EXPECT_NE(terminal.output().find("IYI GUNLER"), std::string::npos)
        << ::testing::PrintToString(terminal.output());
    EXPECT_EQ(terminal.output().find(POSITION_REQUEST), std::string::npos) << line_mode;
    EXPECT_EQ(terminal.output().find(STYLE_REQUEST), std::string::npos) << line_mode;
  }
  unlink(path);
}

// The Linux console knows no DCS and would print the request: it is not
// asked, and gets its default shape back. It knows no DECRQM either.
TEST(cursor_style, the_linux_console_is_not_asked) {
  scripted_terminal terminal("linux");
  ASSERT_TRUE(terminal.read_until(POSITION_REQUEST)) << ::testing::PrintToString(terminal.output());
  EXPECT_EQ(terminal.output().find(STYLE_REQUEST), std::string::npos);
  EXPECT_EQ(terminal.output().find("$p"), std::string::npos) << "no DECRQM either";
  terminal.send("\x1b[1;1R");
  ASSERT_TRUE(terminal.read_until("(3)")) << ::testing::PrintToString(terminal.output());
  convert_and_leave(terminal);
  EXPECT_EQ(terminal.read_to_the_end(), 0);
  EXPECT_EQ(terminal.last_shape(), "0") << ::testing::PrintToString(terminal.output());
}

const std::string MODE_REQUESTS = "\x1b[4$p\x1b[?6$p\x1b[?7$p\x1b[?69$p";
// Insert mode and origin mode found set, auto-wrap reset; DECLRMM unknown to
// the terminal.
const std::string MODE_ANSWERS = "\x1b[4;1$y\x1b[?6;1$y\x1b[?7;2$y\x1b[?69;0$y";

// Answers the start's queries with the style and the modes above, once the
// modes were asked for between the style and the position.
void answer_with_modes(scripted_terminal& terminal) {
  ASSERT_TRUE(terminal.read_until(POSITION_REQUEST)) << ::testing::PrintToString(terminal.output());
  const std::size_t modes_at = terminal.output().find(MODE_REQUESTS);
  ASSERT_NE(modes_at, std::string::npos) << ::testing::PrintToString(terminal.output());
  EXPECT_LT(terminal.output().find(STYLE_REQUEST), modes_at);
  EXPECT_LT(modes_at, terminal.output().find(POSITION_REQUEST));
  terminal.send("\x1bP1$r2 q\x1b\\" + MODE_ANSWERS + "\x1b[1;1R");
  ASSERT_TRUE(terminal.read_until("(3)")) << ::testing::PrintToString(terminal.output());
}

// What follows the run's last setting of its modes: the modes found back,
// origin mode followed by a CUP (it moved the cursor home).
void expect_modes_put_back(const std::string& output) {
  const std::size_t run = output.rfind("\x1b[?69l");
  ASSERT_NE(run, std::string::npos) << ::testing::PrintToString(output);
  const std::string end = output.substr(run);
  EXPECT_NE(end.find("\x1b[4h"), std::string::npos) << ::testing::PrintToString(end);
  EXPECT_NE(end.find("\x1b[?7l"), std::string::npos) << ::testing::PrintToString(end);
  EXPECT_EQ(end.find("\x1b[?69h"), std::string::npos) << ::testing::PrintToString(end);
  const std::size_t origin = end.find("\x1b[?6h");
  ASSERT_NE(origin, std::string::npos) << ::testing::PrintToString(end);
  const std::size_t cup = end.find('H', origin + 5);
  EXPECT_NE(cup, std::string::npos) << ::testing::PrintToString(end);
  EXPECT_EQ(end.substr(end.size() - 6), "\x1b[?25h") << ::testing::PrintToString(end);
}

// The run's modes are set as soon as the terminal has answered where its
// cursor is, and the cursor goes back there (they moved it home), so that
// a report written before the first drawing meets them too.
TEST(terminal_modes_found, the_run_sets_them_at_the_start_and_puts_the_cursor_back) {
  scripted_terminal terminal;
  ASSERT_TRUE(terminal.read_until(POSITION_REQUEST)) << ::testing::PrintToString(terminal.output());
  terminal.send("\x1b[7;3R");
  const std::string RUN = "\x1b(B\x0f\x1b[4l\x1b[?6l\x1b[?7h\x1b[?69l\x1b[r";
  ASSERT_TRUE(terminal.read_until(RUN + "\x1b[7;3H"))
      << ::testing::PrintToString(terminal.output());
  ASSERT_TRUE(terminal.read_until("(3)")) << ::testing::PrintToString(terminal.output());
  // Before anything is drawn, and once only: the first drawing does not
  // repeat them.
  const std::size_t run_at = terminal.output().find(RUN);
  EXPECT_LT(run_at, terminal.output().find("\x1b[?25l"));
  EXPECT_EQ(terminal.output().find(RUN, run_at + 1), std::string::npos);
}

TEST(terminal_modes_found, are_put_back_at_the_end) {
  scripted_terminal terminal;
  answer_with_modes(terminal);
  convert_and_leave(terminal);
  EXPECT_EQ(terminal.read_to_the_end(), 0);
  expect_modes_put_back(terminal.output());
}

TEST(terminal_modes_found, are_put_back_by_an_ending_signal) {
  scripted_terminal terminal;
  answer_with_modes(terminal);
  terminal.send("1");
  ASSERT_TRUE(terminal.read_until(":?")) << ::testing::PrintToString(terminal.output());
  ASSERT_EQ(kill(terminal.pid(), SIGTERM), 0);
  EXPECT_EQ(terminal.read_to_the_end(), 128 + SIGTERM);
  expect_modes_put_back(terminal.output());
}

// Unanswered, the modes stay at their defaults, the run's: nothing is sent
// for them at the end.
TEST(terminal_modes_found, unanswered_stay_at_their_defaults) {
  scripted_terminal terminal;
  answer_queries(terminal, "");
  convert_and_leave(terminal);
  EXPECT_EQ(terminal.read_to_the_end(), 0);
  const std::string& output = terminal.output();
  const std::size_t run = output.rfind("\x1b[?69l");
  ASSERT_NE(run, std::string::npos) << ::testing::PrintToString(output);
  for (const char* back : {"\x1b[4h", "\x1b[?6h", "\x1b[?7l", "\x1b[?69h"})
    EXPECT_EQ(output.find(back, run), std::string::npos) << ::testing::PrintToString(back);
}

}  // namespace
}  // namespace lira_test
