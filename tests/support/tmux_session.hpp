// A private tmux server running one command in a fixed-size pane, for tests of
// what a person sees in a terminal. Every wait is a bounded poll.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lira_test {

struct cursor_position {
  int x = 0;  // column, from 0
  int y = 0;  // row, from 0
};

class tmux_session {
 public:
  // Starts `command` (run by sh -c) in a width x height pane with a UTF-8
  // locale. The command's exit status is recorded when it ends.
  tmux_session(const std::string& command, int width = 80, int height = 25,
               const std::vector<std::string>& environment = {});
  ~tmux_session();
  tmux_session(const tmux_session&) = delete;
  tmux_session& operator=(const tmux_session&) = delete;

  // tmux send-keys arguments, e.g. send_keys({"-l", "abc"}) or send_keys({"Enter"}).
  void send_keys(const std::vector<std::string>& keys);
  // Literal text (send-keys -l).
  void type(const std::string& text);
  // Raw bytes given as hex (send-keys -H), e.g. "1b 5b 41".
  void send_hex(const std::string& hex_bytes);
  // The pane's new size (the program gets SIGWINCH).
  void resize(int width, int height);

  // A path in the session's own folder, which goes when the session ends.
  std::string path_for(const std::string& name) const { return directory_ + "/" + name; }
  // From now on, every byte the pane's programs write is appended to `path`.
  void record_output(const std::string& path);

  // The pane's rows (height lines, trailing blanks trimmed by tmux), UTF-8.
  std::vector<std::string> screen();
  std::string row(int index_from_0);
  // The pane with its cells' attributes as escape sequences (capture-pane
  // -e): SGR sequences for colours and attributes (cells in the terminal's
  // default colours carry none), and SO (0Eh) before cells shown from the
  // line-drawing set, which -p alone shows as their letters.
  std::string styled_screen();
  cursor_position cursor();
  // Whether the pane's cursor is visible (tmux's cursor_flag).
  bool cursor_visible();

  // Polls until the predicate holds or the timeout passes; returns whether it held.
  bool wait_for(const std::function<bool()>& predicate,
                std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
  // Waits until some row equals `text` exactly (after trimming trailing blanks).
  bool wait_for_row(int index_from_0, const std::string& text,
                    std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
  // Types `text` and Enter, then waits until row `index_from_0` equals `shows`.
  bool enter_line(const std::string& text, int index_from_0, const std::string& shows,
                  std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
  // Waits for the command to end; its exit status, or nothing on timeout.
  std::optional<int> wait_exit(std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
  // The process id of a simple command (one without shell operators).
  int pid();
  // The value of `stty -g` on the pane's terminal, read before the command ran.
  std::string stty_before();
  // The value of `stty -g` on the pane's terminal, read after the command ended.
  std::string stty_after();

  // A tmux format expanded for the pane, e.g. "#{alternate_on}" or "#{pane_title}".
  std::string pane_format(const std::string& format);

  // The private server's socket file in tmux's folder.
  std::string socket_path() const;

  // Everything the screen shows, for failure messages.
  std::string dump();

 private:
  std::string tmux(const std::string& arguments);
  // Ends the server and removes its socket and the session's files.
  void remove_server();
  std::string socket_;
  std::string directory_;
  std::string target_;
};

}  // namespace lira_test
