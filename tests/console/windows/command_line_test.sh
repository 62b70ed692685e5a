#!/usr/bin/env bash
# lira.exe's command line under wine against the Linux program's: the same
# results, messages and statuses, the filter through a pipe (CR LF lines
# included); --version names the licence beside lira.exe; arguments that are
# not ASCII are refused whatever Windows' best fit makes of them; a write
# error says the system's text after lira's words, as the screen mode does.
# Usage: command_line_test.sh LINUX_LIRA LIRA_EXE WINE64
set -uo pipefail
linux=$1 exe=$2 wine=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

# Both with the arguments after the input's bytes.
compare() {
  local input=$1
  shift
  printf '%b' "$input" | "$linux" "$@" >"$work/linux.out" 2>"$work/linux.err"
  local linux_status=$?
  printf '%b' "$input" | "$wine" "$exe" "$@" >"$work/windows.out" 2>"$work/windows.err"
  local windows_status=$?
  if cmp -s "$work/linux.out" "$work/windows.out" && cmp -s "$work/linux.err" "$work/windows.err" &&
    [[ $linux_status == "$windows_status" ]]; then
    echo "ok   $* (status $linux_status)"
  else
    fail "$*: status $linux_status vs $windows_status"
    diff "$work/linux.out" "$work/windows.out" | head -4
    diff "$work/linux.err" "$work/windows.err" | head -4
  fi
}

compare '' --tl-to-ytl 123456789
compare '' --ytl-to-tl 2.5 0.1 1e9 -5 '&HFF' 1D+15
compare '' --tl-to-ytl abc 1e400 1e50 12
compare '' --ytl-to-tl -- -3
compare '1e9\n-5\n' --ytl-to-tl
compare '123456789\r\n\r\n  \nabc\r\n7' --tl-to-ytl
compare '2.5\n1\n' --ytl-to-tl
compare '' --help
compare '' -h

"$wine" "$exe" --version >"$work/version" 2>&1
if [[ $(head -1 "$work/version") == "lira $("$linux" --version | head -1 | cut -d' ' -f2)" ]] &&
  grep -q 'LICENSE.txt beside lira.exe' "$work/version"; then
  echo "ok   --version names LICENSE.txt beside lira.exe"
else
  fail "--version: $(cat "$work/version")"
fi

# An argument with a character that is not ASCII is refused, as on Linux,
# whatever Windows' best-fit conversion of the narrow command line makes of
# it (∞ an 8, １２３ 123, U+2212 a minus, １ｅ３ 1e3, İ an I), and the
# amounts beside it convert. Its refusal quotes the bytes of the messages'
# code page: with standard error a file, wine's ANSI code page, 1252 in a
# C.UTF-8 locale, which has é (E9h) and € (80h) and none of the others.
refused() {
  local argument=$1 quoted=$2
  "$wine" "$exe" --ytl-to-tl 2.5 "$argument" 0.1 >"$work/windows.out" 2>"$work/windows.err"
  local status=$?
  "$linux" --ytl-to-tl 2.5 "$argument" 0.1 >"$work/linux.out" 2>/dev/null
  local linux_status=$?
  printf "lira: '%s': not a number\n" "$quoted" >"$work/expected.err"
  if [[ $status == 1 && $linux_status == 1 ]] && cmp -s "$work/linux.out" "$work/windows.out" &&
    cmp -s "$work/expected.err" "$work/windows.err"; then
    echo "ok   $argument refused as '$quoted'"
  else
    fail "$argument: status $status, $(cat "$work/windows.out" "$work/windows.err")"
  fi
}
refused '∞' '?'
refused '１２３' '???'
refused '−5' '?5'
refused '１ｅ３' '???'
refused 'İ' '?'
refused 'é5' '\xe95'
refused '5€' '5\x80'
refused '𝟓' '?' # beyond the first 64K characters: a surrogate pair
# An option's look-alike is no option: the program runs, as on Linux.
compare '' '−−version'
compare '' '－h'

# A write error: status 255 for the command line, as on Linux, and the
# system's own text after lira's words, the same the screen mode says for
# the same error. The screen mode writes at once (the menu) and waits for
# the key 3.
# lira.exe with the arguments, its standard output full (/dev/full) or closed.
run_with_output() {
  local output=$1
  shift
  if [[ $output == full ]]; then
    "$wine" "$exe" "$@" >/dev/full
  else
    "$wine" "$exe" "$@" >&-
  fi
}
write_error() {
  local output=$1
  shift
  printf '3' | run_with_output "$output" 2>"$work/screen.err"
  run_with_output "$output" "$@" 2>"$work/command_line.err"
  local status=$?
  if [[ $status == 255 ]] && grep -qxE 'lira: write error: .+' "$work/screen.err" &&
    cmp -s "$work/screen.err" "$work/command_line.err"; then
    echo "ok   $* with standard output $output: status 255, $(cat "$work/command_line.err")"
  else
    fail "$* with standard output $output: status $status, $(cat "$work/command_line.err")," \
      "not $(cat "$work/screen.err")"
  fi
}
write_error full --tl-to-ytl 1
write_error full --help
write_error full --version
write_error closed --ytl-to-tl 1
write_error closed -h
"$linux" --tl-to-ytl 1 >/dev/full 2>/dev/null
status=$?
if [[ $status == 255 ]]; then
  echo "ok   Linux's write error: status 255"
else
  fail "Linux's write error: status $status"
fi
# So is a read error in the filter (wine's console gives one on a closed
# standard input).
"$wine" "$exe" <&- >/dev/null 2>"$work/screen.err"
"$wine" "$exe" --tl-to-ytl <&- 2>"$work/command_line.err"
status=$?
if [[ $status == 255 ]] && grep -qxE 'lira: read error: .+' "$work/screen.err" &&
  cmp -s "$work/screen.err" "$work/command_line.err"; then
  echo "ok   the filter's read error: status 255, $(cat "$work/command_line.err")"
else
  fail "the filter's read error: status $status, $(cat "$work/command_line.err")," \
    "not $(cat "$work/screen.err")"
fi
# A reader that went away: the results written so far, then the message.
seq 100000 | "$wine" "$exe" --tl-to-ytl 2>"$work/closed.err" | head -1 >/dev/null
status=${PIPESTATUS[1]}
if [[ $status == 255 ]] && grep -qxE 'lira: write error: .+' "$work/closed.err" &&
  ! grep -q 'Success' "$work/closed.err"; then
  echo "ok   a pipe closed by head: status 255, $(cat "$work/closed.err")"
else
  fail "a pipe closed by head: status $status, $(cat "$work/closed.err")"
fi
printf '3' | "$wine" "$exe" >/dev/full 2>"$work/full.err"
if ! grep -q 'No space left on device' "$work/full.err"; then
  echo "ok   the program's write error in Windows' words: $(cat "$work/full.err")"
else
  fail "the program's write error: $(cat "$work/full.err")"
fi

exit $((failures > 0))
