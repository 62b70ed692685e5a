// The cursor's style put back as the terminal had it, with the test as the
// terminal: the program on a pseudo-terminal asks for the style (DECRQSS)
// and the position, the test answers as a terminal would (or answers the
// position alone, as tmux does), types, and reads every byte written.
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
// asked, and gets its default shape back.
TEST(cursor_style, the_linux_console_is_not_asked) {
  scripted_terminal terminal("linux");
  ASSERT_TRUE(terminal.read_until(POSITION_REQUEST)) << ::testing::PrintToString(terminal.output());
  EXPECT_EQ(terminal.output().find(STYLE_REQUEST), std::string::npos);
  terminal.send("\x1b[1;1R");
  ASSERT_TRUE(terminal.read_until("(3)")) << ::testing::PrintToString(terminal.output());
  convert_and_leave(terminal);
  EXPECT_EQ(terminal.read_to_the_end(), 0);
  EXPECT_EQ(terminal.last_shape(), "0") << ::testing::PrintToString(terminal.output());
}

}  // namespace
}  // namespace lira_test
