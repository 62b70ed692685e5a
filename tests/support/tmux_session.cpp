/*
 * Drives a terminal program by running the tmux command line once per action and parsing what it
 * prints, while small files in a temporary folder carry what tmux does not tell. The constructor
 * writes a wrapper script, starts it on a private socket, fixes the pane's size and only then lets
 * the command go. Key methods feed the pane, and the screen methods take a fresh capture at each
 * call, so a test waits by polling them. The wrapper leaves the pid, terminal settings and exit
 * status as files, which the later getters read until the destructor removes the folder.
 */
#include "support/tmux_session.hpp"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/process.hpp"

namespace lira_test {
namespace {

// Makes one shell word of any text: an inner quote closes the string, adds an escaped quote and
// opens it again, so it's becomes 'it'\''s'.
std::string quote(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

std::string trim_right(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

// Together with the process id this keeps socket names apart, both between sessions of one test
// program and between test programs running at once.
std::atomic<int> session_counter{0};

// A simple command is exec'd by an inner shell that first writes its own pid,
// so the pid file names the program itself; a compound one runs as it is.
std::string run_line(const std::string& command, const std::string& env,
                     const std::string& pid_file) {
  // With "a; b", exec would replace the shell by a and b would never run, so such a line gets no
  // exec and writes no pid file.
  bool compound = command.find_first_of("{}|;&()") != std::string::npos;
  if (compound) return env + command;
  std::string prefix = env.empty() ? "" : "env " + env;
  // exec keeps the process id, and so does env when it starts the command, so the $$ written
  // beforehand stays right. The path is quoted twice because two shells read it in turn.
  return "sh -c " + quote("echo $$ > " + quote(pid_file) + "; exec " + prefix + command);
}

}  // namespace

tmux_session::tmux_session(const std::string& command, int width, int height,
                           const std::vector<std::string>& environment) {
  // mkdtemp writes the chosen name into this array, so it cannot be a string literal.
  char pattern[] = "/tmp/lira-tmux-XXXXXX";
  if (mkdtemp(pattern) == nullptr) harness_failure("mkdtemp failed");
  directory_ = pattern;
  socket_ = "lira-test-" + std::to_string(getpid()) + "-" + std::to_string(session_counter++);
  target_ = "t:0.0";
  std::string env;
  for (const auto& e : environment) env += e + " ";
  // The wrapper records stty before and after, and the exit status last.
  std::string script = directory_ + "/run.sh";
  {
    // The inner scope closes the script, and so flushes it, before tmux starts it. Its final sleep
    // keeps the pane alive, so the screen can still be read after the command has ended.
    std::ofstream out(script);
    // A Ctrl-C or Ctrl-\ sent to the command's job reaches the wrapper too: it lives
    // on, so that the status is still recorded (the command gets SIGINT's
    // default action as usual).
    out << "trap true INT QUIT\n"
        << "stty -g > " << quote(directory_ + "/stty-before") << "\n"
        << "touch " << quote(directory_ + "/started") << "\n"
        << "while [ ! -e " << quote(directory_ + "/go") << " ]; do sleep 0.01; done\n"
        << run_line(command, env, directory_ + "/pid") << "\n"
        << "status=$?\n"
        << "stty -g > " << quote(directory_ + "/stty-after") << "\n"
        << "echo $status > " << quote(directory_ + "/status") << "\n"
        << "exec sleep 600\n";
  }
  // The empty configuration keeps a user's own settings, such as another first window number, from
  // making the target t:0.0 wrong.
  tmux("-f /dev/null new-session -d -s t -x " + std::to_string(width) + " -y " +
       std::to_string(height) + " " +
       quote("env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=screen sh " + script));
  // The status line would take a row of the screen; manual sizing then makes the window keep the
  // size that resize-window gives it.
  tmux("set-option -g status off");
  tmux("set-window-option -g window-size manual");
  tmux("resize-window -t t -x " + std::to_string(width) + " -y " + std::to_string(height));
  // The script touches this file after saving the terminal settings, so stty_before() is complete
  // once the constructor returns.
  bool started = wait_for([&] { return access((directory_ + "/started").c_str(), F_OK) == 0; });
  if (!started) {
    // harness_failure does not return, and the destructor never runs for a half-built object, so
    // the server is ended here.
    remove_server();
    harness_failure("tmux session did not start");
  }
  // Releases the waiting script: the command starts in a pane that already has its final size.
  std::ofstream(directory_ + "/go") << "";
}

tmux_session::~tmux_session() {
  remove_server();
}

// kill-server leaves the socket file in tmux's folder: it goes too.
void tmux_session::remove_server() {
  tmux("kill-server");
  unlink(socket_path().c_str());
  command_output("rm -rf " + quote(directory_));
}

// An empty TMUX_TMPDIR counts as unset. For user 1000, process 4242 and the first session the
// result is /tmp/tmux-1000/lira-test-4242-0.
std::string tmux_session::socket_path() const {
  const char* folder = std::getenv("TMUX_TMPDIR");
  const std::string base = folder != nullptr && *folder != '\0' ? folder : "/tmp";
  return base + "/tmux-" + std::to_string(getuid()) + "/" + socket_;
}

// The arguments pass through a shell, so callers quote whatever is not plain. Error messages are
// dropped: a failed call shows only as missing output.
std::string tmux_session::tmux(const std::string& arguments) {
  // -u and a UTF-8 locale for the server and client, whatever the caller runs in.
  return command_output("env LC_ALL=C.UTF-8 LANG=C.UTF-8 tmux -u -L " + socket_ + " " + arguments +
                        " 2>/dev/null");
}

void tmux_session::record_output(const std::string& path) {
  tmux("pipe-pane -o -t " + target_ + " " + quote("cat >> " + quote(path)));
}

void tmux_session::send_keys(const std::vector<std::string>& keys) {
  std::string args;
  for (const auto& k : keys) args += " " + quote(k);
  tmux("send-keys -t " + target_ + args);
}

// "--" ends tmux's options, so text such as "-3" is typed, not parsed.
void tmux_session::type(const std::string& text) {
  send_keys({"-l", "--", text});
}

// Splits at white space, so each byte becomes an argument of its own after -H.
void tmux_session::send_hex(const std::string& hex_bytes) {
  std::istringstream in(hex_bytes);
  std::string args, byte;
  while (in >> byte) args += " " + byte;
  tmux("send-keys -t " + target_ + " -H" + args);
}

void tmux_session::resize(int width, int height) {
  tmux("resize-window -t t -x " + std::to_string(width) + " -y " + std::to_string(height));
}

// Unquoted, the # of a format would begin a shell comment.
std::string tmux_session::pane_format(const std::string& format) {
  return trim_right(tmux("display-message -p -t " + target_ + " " + quote(format)));
}

std::vector<std::string> tmux_session::screen() {
  std::string text = tmux("capture-pane -p -t " + target_);
  std::vector<std::string> rows;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) rows.push_back(trim_right(line));
  return rows;
}

std::string tmux_session::screen_with_attributes() {
  return tmux("capture-pane -p -e -t " + target_);
}

// A failed capture has no rows, so it also gives "", just as an index outside the screen does.
std::string tmux_session::row(int index_from_0) {
  auto rows = screen();
  if (index_from_0 < 0 || index_from_0 >= static_cast<int>(rows.size())) return "";
  return rows[index_from_0];
}

// Stays at 0, 0 when tmux prints nothing.
cursor_position tmux_session::cursor() {
  std::istringstream in(tmux("display -p -t " + target_ + " '#{cursor_x} #{cursor_y}'"));
  cursor_position p;
  in >> p.x >> p.y;
  return p;
}

bool tmux_session::cursor_visible() {
  return pane_format("#{cursor_flag}") == "1";
}

bool tmux_session::wait_for(const std::function<bool()>& predicate,
                            std::chrono::milliseconds timeout) {
  // The predicate runs before the clock is looked at, so it is tried at least once even with a
  // zero timeout. A slow predicate is not interrupted and can overrun the deadline.
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    if (predicate()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

bool tmux_session::wait_for_row(int index_from_0, const std::string& text,
                                std::chrono::milliseconds timeout) {
  return wait_for([&] { return row(index_from_0) == text; }, timeout);
}

bool tmux_session::enter_line(const std::string& text, int index_from_0, const std::string& shows,
                              std::chrono::milliseconds timeout) {
  type(text);
  send_keys({"Enter"});
  // Only the row's text is compared: a row that already shows it ends the wait at once, before the
  // program has dealt with the keys.
  return wait_for_row(index_from_0, shows, timeout);
}

std::optional<int> tmux_session::wait_exit(std::chrono::milliseconds timeout) {
  std::string path = directory_ + "/status";
  // The shell creates the file before echo fills it, so the wait is for content, not for
  // existence. The settings are saved before the status, so stty_after() is complete once this
  // succeeds.
  if (!wait_for([&] { return !trim_right(read_file(path)).empty(); }, timeout)) return std::nullopt;
  return std::atoi(read_file(path).c_str());
}

// Gives 0, which is no program's id, when the file is still empty or absent after the default
// timeout.
int tmux_session::pid() {
  std::string path = directory_ + "/pid";
  wait_for([&] { return !trim_right(read_file(path)).empty(); });
  return std::atoi(read_file(path).c_str());
}

std::string tmux_session::stty_before() {
  return trim_right(read_file(directory_ + "/stty-before"));
}
std::string tmux_session::stty_after() {
  return trim_right(read_file(directory_ + "/stty-after"));
}

std::string tmux_session::dump() {
  std::string out;
  // Rows are numbered from 1 here, though row() and the cursor count from 0: row(0) showing "up"
  // prints as "1|up".
  int i = 1;
  for (const auto& r : screen()) out += std::to_string(i++) + "|" + r + "\n";
  auto c = cursor();
  out += "cursor x=" + std::to_string(c.x) + " y=" + std::to_string(c.y) + "\n";
  return out;
}

}  // namespace lira_test
