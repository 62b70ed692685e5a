// The controlling terminal: which standard streams are it, its size, its
// cursor position report, and the bytes read from it that are not yet keys.
#pragma once

#include <termios.h>

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <span>

#include "console/terminal/sequences/renderer.hpp"
#include "console/terminal/sequences/terminal_answers.hpp"

namespace lira {

// Everything a signal handler reads to hand the terminal back, in one plain
// structure: the descriptor and its settings, and the display's state.
struct terminal_hand_back {
  volatile std::sig_atomic_t fd = -1;
  struct termios saved_mode {};
  struct termios raw_mode {};
  volatile std::sig_atomic_t mode_saved = 0;
  display_hand_back display;
  // Stopped, or continued in the background: the terminal is the shell's.
  // Nothing is written to it and its settings are left alone until the
  // process is in the foreground again.
  volatile std::sig_atomic_t handed_back = 0;
};
terminal_hand_back& terminal_signal_view();

// Milliseconds of the monotonic clock, for the terminal's time limits.
long long monotonic_ms();

// Whether fd is the controlling terminal itself (same device as /dev/tty).
bool is_controlling_terminal(int fd);

// The terminal's descriptor for drawing and keys: the controlling terminal
// when either standard stream is it, else standard input when that is a
// terminal all the same (one that controls no process of ours). -1 when
// there is none: then nothing touches a terminal.
int terminal_fd();
// Whether the standard stream fd is that terminal.
bool is_the_terminal(int fd);
// Whether our process group is the terminal's foreground one.
bool terminal_in_foreground();

// Writes all bytes to the terminal (retrying on EINTR and short writes).
void terminal_write(const char* bytes, std::size_t length);

// TIOCGWINSZ, at most 255 x 255: a larger terminal is used in its top-left
// part. False when unknown.
bool terminal_size(int& width, int& height);

// Asks for a cursor position report (ESC [ 6 n) and waits a short time for
// the answer; bytes that arrive meanwhile stay queued as typed keys. Row and
// column from 1; false when no answer came. With `cursor_style`, first asks
// for the cursor's style too (DECRQSS) and gives its DECSCUSR parameter, or
// -1 when the terminal gave none before the position. Nothing is asked
// unless the terminal is the keyboard (raw mode reads the answers; in line
// mode they would be left for the shell), and the Linux console (TERM=linux)
// is asked neither for the style nor for modes, since it would print the
// requests. With `modes`, asks for TERMINAL_MODES too (DECRQM) and sets or
// clears the bit of each one answered set or reset.
bool query_cursor_position(int& row, int& column, int* cursor_style = nullptr,
                           int* modes = nullptr);
// The answers asked for and not come yet (late over a slow link).
awaited_answers terminal_awaited_answers();
// An answer came (the key decoder found it among the keys): no longer
// awaited; a style is the one put back from now on (the signal view's
// found_shape).
void terminal_took_answer(const terminal_answer& answer);

// Raw mode (keyboard_start): no echo, no canonical lines, no signals from
// keys, no flow control, CR kept as CR; reads wait for one byte. When the
// terminal is not the keyboard (standard input comes from elsewhere), only
// the echo goes, so that stray typing stays off the screen while Ctrl-C,
// Ctrl-Z and Ctrl-\ keep their signals. The settings found are saved first;
// false when there is no terminal or it refused. For the keyboard, the keys
// typed before, still waiting, are queued at once as they were typed: the
// found settings' CR to LF translation undone, so that an Enter stays Enter.
// Their undo is the hand-back's keyboard step, pushed before the change.
bool terminal_enter_raw_mode(bool keyboard);
// The saved settings back exactly (nothing when none were saved, or while
// the terminal is the shell's), with async-signal-safe calls only: the
// hand-back's keyboard step, and a stop's.
void terminal_restore_mode();
// Raw mode again after the terminal was handed back (SIGCONT).
void terminal_reapply_raw_mode();
// The terminal's erase character as found (7Fh when it has none).
std::uint8_t terminal_erase_character();

// Bytes read from the terminal and not yet taken as keys.
std::span<const unsigned char> terminal_pending_input();
void terminal_consume_input(std::size_t count);
// Waits up to timeout_ms (-1: without limit; 0: only looks) for the terminal
// to have bytes, and queues what is there. True when bytes were added; false
// on timeout, on a signal, or when the queue is full.
bool terminal_wait_input(int timeout_ms);
// Drops the queue and every byte waiting on the terminal.
void terminal_discard_input();

// SIGTSTP, SIGCONT and SIGWINCH while the terminal is used: a stop hands the
// terminal back (settings, visible cursor) and the continue takes it again.
void install_terminal_signals();
// Whether the signal is ignored now, as whoever started us may have left it
// (nohup, trap ''): such a signal stays ignored.
bool ignored_at_start(int signal_number);
// Raises the signal with its default action, the signal unblocked; when that
// action returns (a stop, then a continue) the handling found is put back.
// Async-signal-safe.
void raise_by_default(int signal_number);

// SIGINT while the screen is on the terminal but the keys come from
// elsewhere (Ctrl-C keeps its signal then): the break, at the next wait for
// input or at the input's end, whichever comes first.
void install_interrupt_break();
bool terminal_interrupted();
// Whether a continue or a resize waits to be handled (left waiting).
bool terminal_signal_pending();
// Whether a continue or a resize waits to be handled, taken: true when the
// screen must be drawn anew (raw mode is already on again).
bool take_terminal_signals();

// The display handed back from what the signal view holds: the key row off,
// the modes found, the cursor at the print position, the shape found, shown.
// Async-signal-safe: the hand-back's display step wherever the renderer's
// last frame did not put the display back (an ending by signal).
void terminal_restore_screen();

}  // namespace lira
