#!/usr/bin/env bash
# lira.exe on wine's console in a tmux pane (80x25, UTF-8), beside the Linux
# program in a pane of its own given the same keys: the menu, a conversion,
# the editing keys that wine maps, the break, the Overflow report with its
# pause, the statuses, Ctrl-C with the keys from a pipe (130), refused
# arguments quoted in the console's code page, the keys on
# the console with standard output to a file, and the console's modes and
# code pages as found once lira has ended, and the cursor's shapes. Each step
# waits for a screen state with a bounded poll.
#
# Keys wine cannot test: Home and End (tmux sends ESC [1~ and ESC [4~,
# which wine's console gives as virtual key 0; Ctrl-K and Ctrl-N stand in),
# a resize (wine's console sends no resize record), and keys sent in one
# burst with Ctrl-C (under wine's console Ctrl-C stays the terminal's
# interrupt character, and the terminal drops the keys not yet read).
# Usage: console_screens_test.sh LINUX_LIRA LIRA_EXE WINE64 [CONSOLE_STATE_EXE]
set -uo pipefail
linux=$1 exe=$2 wine=$3 state_probe=${4:-}
socket=lira-windows-screens-$$
tmux_() { tmux -L "$socket" -f /dev/null "$@"; }
trap 'tmux_ kill-server 2>/dev/null' EXIT
failures=0

fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}
screen() { tmux_ capture-pane -p -t "$1"; }
# Waits at most 20 s until grep, with the options given, finds the text on
# the pane.
wait_until_grep() {
  local pane=$1 options=$2 text=$3 what=$4
  for ((i = 0; i < 200; i++)); do
    screen "$pane" | grep -q "$options" -- "$text" && return 0
    sleep 0.1
  done
  fail "$pane never showed $what '$text'"
  screen "$pane" | sed 's/^/    | /'
  return 1
}
# The pane shows the text; one of the pane's lines is the text.
wait_for() { wait_until_grep "$1" -F "$2" text; }
wait_for_line() { wait_until_grep "$1" -xF "$2" "the line"; }
# Waits at most 20 s until the pane's terminal has its echo off: the program
# (or wine's console for it) has taken the keyboard, and a key sent now is
# not echoed by the terminal itself. wine's console takes it only once the
# program reads, a little after the first screen shows.
wait_for_keyboard() {
  local tty
  tty=$(tmux_ display -p -t "$1" '#{pane_tty}')
  for ((i = 0; i < 200; i++)); do
    stty -a <"$tty" | grep -qw -- -echo && return 0
    sleep 0.1
  done
  fail "$1: the keyboard was never taken"
  return 1
}
# The first screen, with the keyboard taken.
wait_for_menu() {
  wait_for "$1" "$MENU" && wait_for_keyboard "$1"
}
# The pane still does not show the text after a second.
still_without() {
  local pane=$1 text=$2
  for ((i = 0; i < 10; i++)); do
    if screen "$pane" | grep -qF -- "$text"; then
      fail "$pane showed '$text' too early"
      return 1
    fi
    sleep 0.1
  done
}
# A fresh pane running the command line, then its status.
start() {
  local pane=$1 command=$2
  tmux_ kill-session -t "$pane" 2>/dev/null
  tmux_ new-session -d -s "$pane" -x 80 -y 25 \
    "env LANG=C.UTF-8 bash --norc --noprofile -c '$command; echo status=\$?; sleep 600'"
}
keys() {
  local pane=$1
  shift
  tmux_ send-keys -t "$pane" "$@"
}
# The same text on both panes. Under wine a Ctrl-C with the keys from a pipe
# is echoed as ^C by the terminal itself (wine's console leaves its echo on
# then), which the Windows console does not do: that echo is not compared.
same_screens() {
  local what=$1
  if [[ $(screen linux) == "$(screen windows | sed 's/^^C$//')" ]]; then
    echo "ok   $what"
  else
    fail "$what: the screens differ"
    diff <(screen linux) <(screen windows) | sed 's/^/    | /'
  fi
}

MENU='ÇIKIŞ İÇİN    (3)'
PROMPT='TL DEĞERİNİ GİRİNİZ :?'

conversion() {
  local pane=$1
  wait_for_menu "$pane" || return
  keys "$pane" 2
  wait_for "$pane" "$PROMPT" || return
  keys "$pane" 123 Enter
  wait_for "$pane" ' 123  TL =  .000123  YTL YE EŞİTTİR' || return
  keys "$pane" 3
  wait_for "$pane" 'IYI GUNLER' && wait_for "$pane" 'status=0'
}

overflow() {
  local pane=$1
  wait_for_menu "$pane" || return
  keys "$pane" 2
  wait_for "$pane" "$PROMPT" || return
  keys "$pane" 1e50 Enter
  wait_for "$pane" 'Overflow in module LIRA' || return
  wait_for "$pane" 'Hit any key to return to system' || return
  still_without "$pane" 'status=' || return
  keys "$pane" x
  wait_for "$pane" 'status=255'
}

break_in_line() {
  local pane=$1
  wait_for_menu "$pane" || return
  keys "$pane" 2
  wait_for "$pane" "$PROMPT" || return
  keys "$pane" 12
  wait_for "$pane" "$PROMPT 12" || return
  keys "$pane" C-c
  wait_for "$pane" '*Break*' || return
  wait_for "$pane" 'Hit any key to return to system' || return
  still_without "$pane" 'status=' || return
  keys "$pane" x
  wait_for "$pane" 'status=0'
}

editing() {
  local pane=$1
  wait_for_menu "$pane" || return
  keys "$pane" 2
  wait_for "$pane" "$PROMPT" || return
  keys "$pane" 1234 Left Left 9
  wait_for "$pane" "$PROMPT 1294" || return
  keys "$pane" IC 7
  wait_for "$pane" "$PROMPT 12974" || return
  keys "$pane" BSpace
  wait_for "$pane" "$PROMPT 1294" || return
  keys "$pane" Escape
  wait_for_line "$pane" "$PROMPT" || return
  keys "$pane" 56 C-k 8
  wait_for "$pane" "$PROMPT 86" || return
  keys "$pane" DC C-Right 55 C-Left 3 C-e
  wait_for "$pane" "$PROMPT 3" || return
  keys "$pane" 4 C-n 6 Tab
  wait_for "$pane" "$PROMPT 346" || return
  keys "$pane" Enter
  wait_for "$pane" 'YTL YE EŞİTTİR' || return
  keys "$pane" 3
  wait_for "$pane" 'status=0'
}

# With the keys from a pipe (whose writer ignores SIGINT and stays), Ctrl-C
# breaks the run: "*Break*", no pause, status 130.
piped_keys_break() {
  local pane=$1
  wait_for "$pane" "$MENU" || return
  keys "$pane" C-c
  wait_for "$pane" '*Break*' && wait_for "$pane" 'status=130'
}

for scenario in conversion overflow break_in_line editing; do
  start linux "$linux"
  start windows "$wine $exe"
  $scenario linux && $scenario windows && same_screens "$scenario"
done
writer="(trap \"\" INT; exec tail -f /dev/null)"
start linux "$writer | $linux"
start windows "$writer | $wine $exe"
piped_keys_break linux && piped_keys_break windows && same_screens piped_keys_break

# On the console the command line quotes a refused argument in the console's
# code page: wine's is 437 in a C.UTF-8 locale, with é as 82h and ∞ as ECh
# (as characters of its own, not by best fit), and no İ.
start windows "$wine $exe --ytl-to-tl é5 ∞ İ 7"
if wait_for windows 'status=1'; then
  quoted=$(printf '%s\n' "lira: '\\x825': not a number" "lira: '\\xec': not a number" \
    "lira: '?': not a number" 7000000 status=1)
  if [[ $(screen windows | head -5) == "$quoted" ]]; then
    echo "ok   refused arguments quoted in the console's code page"
  else
    fail "refused arguments on the console:"
    screen windows | head -5 | sed 's/^/    | /'
  fi
fi

# The keys on the console, standard output to a file: the same bytes. Each
# key waits for the bytes of the one before (written before each wait).
wait_in_file() {
  local file=$1 text=$2
  for ((i = 0; i < 200; i++)); do
    iconv -f CP857 -t UTF-8 "$file" 2>/dev/null | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  fail "$file never held '$text'"
  return 1
}
output_to_file() {
  local pane=$1 file=$2
  wait_for_keyboard "$pane" || return
  keys "$pane" 2
  wait_in_file "$file" "$PROMPT" || return
  keys "$pane" 123 Enter
  wait_in_file "$file" 'YTL YE EŞİTTİR' || return
  keys "$pane" 3
  wait_for "$pane" 'status=0'
}
outputs=$(mktemp -d)
start linux "$linux >$outputs/linux.out"
start windows "$wine $exe >$outputs/windows.out"
if output_to_file linux "$outputs/linux.out" && output_to_file windows "$outputs/windows.out"; then
  if cmp -s "$outputs/linux.out" "$outputs/windows.out" && [[ -s $outputs/linux.out ]]; then
    echo "ok   output_to_file ($(wc -c <"$outputs/linux.out") bytes)"
  else
    fail "output_to_file: the bytes differ"
    cmp "$outputs/linux.out" "$outputs/windows.out"
  fi
fi
rm -rf "$outputs"

# The console's input and output modes, code pages and cursor as they were
# before lira ran, once it has ended (both ways of ending).
farewell() {
  keys "$1" 3
}
report_and_pause() {
  keys "$1" 2
  wait_for "$1" "$PROMPT" || return
  keys "$1" 1e50 Enter
  wait_for "$1" 'Hit any key to return to system' && keys "$1" x
}
# A path as cmd reads it: wine's drive Z: is the root.
windows_path() {
  local path
  path=$(realpath "$1")
  echo "Z:${path//\//\\}"
}

if [[ -n $state_probe ]]; then
  states=$(mktemp -d)
  probe=$(windows_path "$state_probe")
  lira=$(windows_path "$exe")
  for ending in farewell report_and_pause; do
    rm -f "$states/state.txt"
    start windows "cd $states && $wine cmd /c \"$probe state.txt & $lira & $probe state.txt\""
    wait_for_menu windows || continue
    $ending windows
    wait_for windows 'status=' || continue
    mapfile -t found < <(tr -d '\r' <"$states/state.txt")
    if [[ ${#found[@]} == 2 && ${found[0]} == "${found[1]}" && ${found[0]} != *' 857 '* ]]; then
      echo "ok   console state put back ($ending): ${found[0]}"
    else
      fail "console state ($ending): ${found[*]}"
    fi
  done

  # The cursor's shape as lira sets it: hidden at the menu, the underline
  # while the line waits in overwrite mode, the block in insert mode.
  rm -f "$states/cursor.txt"
  start windows "cd $states && $wine cmd /c \"start /b $probe cursor.txt watch & $lira\""
  # Waits at most 20 s until the shapes seen so far match the pattern.
  shapes_reach() {
    for ((i = 0; i < 200; i++)); do
      shapes=$(tr -d '\r' <"$states/cursor.txt" 2>/dev/null | tr '\n' ',')
      # shellcheck disable=SC2053
      [[ $shapes == $1 ]] && return 0
      sleep 0.1
    done
    fail "cursor shapes: $shapes, not $1"
    return 1
  }
  if wait_for_menu windows; then
    keys windows 2
    wait_for windows "$PROMPT" && keys windows 1 && wait_for windows "$PROMPT 1" &&
      shapes_reach "*cursor 25 0,*cursor 25 1," && keys windows IC &&
      shapes_reach "*cursor 25 0,*cursor 25 1,*cursor 100 1," && keys windows Enter 3 &&
      wait_for windows 'status=0' &&
      shapes_reach "*cursor 25 0,*cursor 25 1,*cursor 100 1,*cursor 25 1," &&
      echo "ok   cursor shapes (hidden, underline, block, as found): $shapes"
  fi
  rm -rf "$states"
fi

exit $((failures > 0))
