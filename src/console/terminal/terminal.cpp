#include "console/terminal/terminal.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "console/hand_back.hpp"
#include "console/redirected/stream_io.hpp"
#include "console/terminal/sequences/terminal_answers.hpp"
#include "console/terminal/sequences/terminal_modes.hpp"
#include "lifecycle/errors.hpp"

namespace lira {
namespace {

constexpr int CURSOR_REPORT_TIMEOUT_MS = 200;
// The most of a terminal taken over, whatever it claims.
constexpr int MAX_WIDTH = 255;
constexpr int MAX_HEIGHT = 255;
constexpr std::size_t QUEUE_CAPACITY = 4096;

terminal_hand_back hand_back;
bool fd_decided = false;  // hand_back.fd is the terminal (or -1) once decided

unsigned char queue[QUEUE_CAPACITY];
std::size_t queued = 0;

// Async-signal-safe (tcsetattr).
int set_mode(int fd, const struct termios& mode) {
  if (hand_back.handed_back != 0) return 0;  // the shell's settings stay
  int result = 0;
  do {
    result = tcsetattr(fd, TCSANOW, &mode);
  } while (result != 0 && errno == EINTR);
  return result;
}

void undo_raw_mode(void*) {
  terminal_restore_mode();
}

// The terminal is gone (read gives 0 or EIO): end as a hang-up ends.
[[noreturn]] void terminal_hung_up() {
  std::raise(SIGHUP);
  exit_program(0);  // SIGHUP ignored or survived
}

// The queries sent whose answers have not come.
awaited_answers awaited;

// The first answer of that kind in the queue, taken out.
bool take_answer(answer_kind kind, terminal_answer& answer) {
  const found_answer found = find_answer({queue, queued}, kind);
  if (!found.found) return false;
  answer = found.answer;
  const std::size_t end = found.start + found.length;
  std::memmove(&queue[found.start], &queue[end], queued - end);
  queued -= found.length;
  terminal_took_answer(answer);
  return true;
}

}  // namespace

terminal_hand_back& terminal_signal_view() {
  return hand_back;
}

long long monotonic_ms() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

namespace {

// Whether the terminal on fd (known to be one) is our session's.
bool controls_our_session(int fd) {
  const pid_t session = getsid(0);
  return session != -1 && tcgetsid(fd) == session;
}

}  // namespace

bool is_controlling_terminal(int fd) {
  return isatty(fd) && controls_our_session(fd);
}

// Standard input is asked once whether it is a terminal, for both questions.
int terminal_fd() {
  if (fd_decided) return hand_back.fd;
  fd_decided = true;
  int fd = -1;
  const bool keyboard_terminal = isatty(STDIN_FILENO) != 0;
  const bool keyboard_controls = keyboard_terminal && controls_our_session(STDIN_FILENO);
  if (keyboard_controls || is_controlling_terminal(STDOUT_FILENO)) {
    // An open of our own: its flags are not shared with whoever gave us fd 0 and 1.
    fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) fd = keyboard_controls ? STDIN_FILENO : STDOUT_FILENO;
  } else if (keyboard_terminal) {
    fd = STDIN_FILENO;  // a terminal all the same: the keyboard
  }
  hand_back.fd = fd;
  return fd;
}

bool is_the_terminal(int fd) {
  if (is_controlling_terminal(fd)) return true;
  // Else the terminal, if any, is one on standard input that controls nothing.
  if (terminal_fd() != STDIN_FILENO || !isatty(fd)) return false;
  struct stat keyboard {};
  struct stat other {};
  return fstat(STDIN_FILENO, &keyboard) == 0 && fstat(fd, &other) == 0 &&
         keyboard.st_rdev == other.st_rdev;
}

bool terminal_in_foreground() {
  const int fd = terminal_fd();
  return fd >= 0 && tcgetpgrp(fd) == getpgrp();
}

void terminal_write(const char* bytes, std::size_t length) {
  const int fd = terminal_fd();
  // A terminal that is gone takes nothing more; the hang-up ends the run.
  if (fd >= 0 && hand_back.handed_back == 0) write_all(fd, bytes, length);
}

bool terminal_size(int& width, int& height) {
  const int fd = terminal_fd();
  winsize size{};
  if (fd < 0 || ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
    return false;
  }
  width = std::min<int>(size.ws_col, MAX_WIDTH);
  height = std::min<int>(size.ws_row, MAX_HEIGHT);
  return true;
}

namespace {

// A mode's DECRPM answer in the queue, taken out: its state in `modes`.
bool take_mode_report(int& modes) {
  const found_mode_report answer = find_mode_report({queue, queued});
  if (!answer.found) return false;
  if (answer.known)
    modes = answer.set ? modes | mode_bit(answer.mode) : modes & ~mode_bit(answer.mode);
  const std::size_t end = answer.start + answer.length;
  std::memmove(&queue[answer.start], &queue[end], queued - end);
  queued -= answer.length;
  return true;
}

// Whether the terminal is the keyboard, read byte by byte in raw mode, so
// that an answer is read on time or, late, by the key decoder. When it is
// not, its lines stay canonical and an answer, which ends no line, would
// stay for whoever reads a line next: the shell after the end, or another
// reader of the terminal (`cat | lira`) at once. Taking the terminal out of
// line mode for the answer would hand it to that other reader as well, and
// a late answer would find no reader: then nothing is asked at all.
bool answers_readable() {
  return hand_back.mode_saved && (hand_back.raw_mode.c_lflag & ICANON) == 0 &&
         is_the_terminal(STDIN_FILENO);
}

// The Linux console knows no DCS: it would show the request's bytes as text.
bool takes_device_control_strings() {
  const char* term = std::getenv("TERM");
  return term == nullptr || std::strncmp(term, "linux", 5) != 0;
}

}  // namespace

bool query_cursor_position(int& row, int& column, int* cursor_style, int* modes) {
  if (cursor_style != nullptr) *cursor_style = -1;
  if (terminal_fd() < 0 || !answers_readable()) return false;
  // Every terminal answers the position; it answers in order, so when the
  // position came without the style or a mode before it, none is coming.
  // What has not come in time is still awaited: the key decoder takes it out.
  static const char REQUEST[] = "\x1b[6n";
  // The Linux console answers neither DECRQSS nor DECRQM: it is asked neither.
  if (!takes_device_control_strings()) {
    cursor_style = nullptr;
    modes = nullptr;
  }
  if (cursor_style != nullptr) {
    terminal_write(CURSOR_STYLE_REQUEST, sizeof CURSOR_STYLE_REQUEST - 1);
    awaited.style = true;
  }
  if (modes != nullptr) {
    char mode_requests[MODE_REQUESTS_CAPACITY];
    terminal_write(mode_requests, compose_mode_requests(mode_requests));
  }
  terminal_write(REQUEST, sizeof REQUEST - 1);
  awaited.position = true;
  const long long deadline = monotonic_ms() + CURSOR_REPORT_TIMEOUT_MS;
  terminal_answer answer;
  while (true) {
    if (cursor_style != nullptr && take_answer(answer_kind::style, answer))
      *cursor_style = answer.style;
    if (modes != nullptr)
      while (take_mode_report(*modes)) {
      }
    if (take_answer(answer_kind::position, answer)) {
      row = answer.row;
      column = answer.column;
      return row > 0 && column > 0;
    }
    const long long left = deadline - monotonic_ms();
    if (left <= 0) return false;
    terminal_wait_input(static_cast<int>(left));
  }
}

awaited_answers terminal_awaited_answers() {
  return awaited;
}

void terminal_took_answer(const terminal_answer& answer) {
  awaited = after_answer(awaited, answer);
  if (answer.kind == answer_kind::style && answer.style >= 0)
    hand_back.display.found_shape = answer.style;
}

namespace {

// The bytes typed before raw mode came through the terminal's input
// translation of the settings found: with ICRNL a typed Enter waits there
// as LF, which raw mode would give as Ctrl-J. What waits when raw mode
// begins is read at once, each byte put back as it was typed where the
// translation is one to one: LF was CR under ICRNL (without IGNCR, and then
// also with INLCR, which swaps the two), CR was LF under INLCR (with IGNCR
// or ICRNL). A CR under INLCR alone could have been either and stays.
// Bytes typed from now on are raw and stay as they come.
void take_typed_ahead(int fd, tcflag_t found_input_flags) {
  int waiting = 0;
  if (ioctl(fd, FIONREAD, &waiting) != 0 || waiting <= 0) return;
  const std::size_t from = queued;
  const std::size_t until =
      from + std::min(static_cast<std::size_t>(waiting), QUEUE_CAPACITY - queued);
  while (queued < until) {
    pollfd ready = {fd, POLLIN, 0};
    if (poll(&ready, 1, 0) <= 0 || (ready.revents & POLLIN) == 0) break;
    const ssize_t got = read(fd, queue + queued, until - queued);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // a hang-up is found by the next wait
    queued += static_cast<std::size_t>(got);
  }
  const bool ignored_cr = (found_input_flags & IGNCR) != 0;
  const bool cr_to_lf = (found_input_flags & ICRNL) != 0 && !ignored_cr;
  const bool lf_to_cr = (found_input_flags & INLCR) != 0;
  for (std::size_t i = from; i < queued; ++i) {
    if (queue[i] == '\n' && cr_to_lf)
      queue[i] = '\r';
    else if (queue[i] == '\r' && lf_to_cr && (ignored_cr || cr_to_lf))
      queue[i] = '\n';
  }
}

}  // namespace

bool terminal_enter_raw_mode(bool keyboard) {
  const int fd = terminal_fd();
  if (fd < 0 || tcgetattr(fd, &hand_back.saved_mode) != 0) return false;
  struct termios& raw = hand_back.raw_mode;
  raw = hand_back.saved_mode;
  if (keyboard) {
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
  } else {
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  }
  hand_back.mode_saved = 1;
  push_undo(undo_slot::keyboard, undo_raw_mode);
  if (set_mode(fd, raw) != 0) {
    hand_back.mode_saved = 0;
    return false;
  }
  // TCSANOW, not TCSAFLUSH: the keys typed ahead stay, taken as typed.
  if (keyboard) take_typed_ahead(fd, hand_back.saved_mode.c_iflag);
  return true;
}

void terminal_restore_mode() {
  if (hand_back.mode_saved) set_mode(hand_back.fd, hand_back.saved_mode);
}

void terminal_reapply_raw_mode() {
  if (hand_back.mode_saved) set_mode(hand_back.fd, hand_back.raw_mode);
}

std::uint8_t terminal_erase_character() {
  if (!hand_back.mode_saved || hand_back.saved_mode.c_cc[VERASE] == _POSIX_VDISABLE) return 0x7F;
  return hand_back.saved_mode.c_cc[VERASE];
}

std::span<const unsigned char> terminal_pending_input() {
  return {queue, queued};
}

void terminal_consume_input(std::size_t count) {
  if (count >= queued) {
    queued = 0;
    return;
  }
  std::memmove(queue, queue + count, queued - count);
  queued -= count;
}

bool terminal_wait_input(int timeout_ms) {
  const int fd = terminal_fd();
  if (fd < 0 || queued == QUEUE_CAPACITY) return false;
  // Stop, continue and resize are held back outside the wait itself, so one
  // that comes just before it still ends it at once.
  sigset_t held;
  sigset_t outside;
  sigemptyset(&held);
  sigaddset(&held, SIGTSTP);
  sigaddset(&held, SIGCONT);
  sigaddset(&held, SIGWINCH);
  sigprocmask(SIG_BLOCK, &held, &outside);
  int result = -1;
  if (!terminal_signal_pending()) {
    // Handed back, the terminal's bytes are the shell's: then only a signal
    // (the continue into the foreground) or the time limit ends the wait.
    const timespec limit{timeout_ms / 1000, static_cast<long>(timeout_ms % 1000) * 1000000};
    pollfd ready = {fd, POLLIN, 0};
    const nfds_t watched = hand_back.handed_back != 0 ? 0 : 1;
    result = ppoll(&ready, watched, timeout_ms < 0 ? nullptr : &limit, &outside);
    if (result > 0 && (ready.revents & POLLIN) == 0) terminal_hung_up();
  }
  sigprocmask(SIG_SETMASK, &outside, nullptr);
  if (result <= 0) return false;  // timeout or a signal
  const ssize_t got = read(fd, queue + queued, QUEUE_CAPACITY - queued);
  if (got > 0) {
    queued += static_cast<std::size_t>(got);
    return true;
  }
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return false;
  terminal_hung_up();
}

void terminal_discard_input() {
  queued = 0;
  for (int rounds = 0; rounds < 64 && terminal_wait_input(0); ++rounds) queued = 0;
}

}  // namespace lira
