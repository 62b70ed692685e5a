#!/usr/bin/env bash
# Wake-ups of an idle lira: the voluntary context switches of the process
# over 10 s while it waits at the main menu on a terminal (a private tmux
# server, 80 x 25), side by side with `sleep` measured over the same 10 s.
# Also the peak memory (KB) of a lira run on a 65535 x 65535 terminal.
#
# Usage: bench/idle_wakeups.sh [path/to/lira] [seconds]
set -euo pipefail
lira=$(realpath "${1:-build/lira}")
seconds=${2:-10}
work=$(mktemp -d)
socket="lira-idle-$$"
tmux_() { tmux -L "$socket" -f /dev/null "$@"; }
trap 'tmux_ kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

switches() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$1/status"; }
wait_for_file() {
  for _ in $(seq 500); do [[ -s "$1" ]] && return 0; sleep 0.01; done
  echo "timed out waiting for $1" >&2
  exit 1
}
# Waits until the session's pane shows the main menu's last line.
wait_for_menu() {
  for _ in $(seq 500); do
    tmux_ capture-pane -p -t "$1" | grep -q '(3)' && return 0
    sleep 0.01
  done
  echo "timed out waiting for the menu in $1" >&2
  exit 1
}

tmux_ new-session -d -s idle -x 80 -y 25 \
  "env LANG=C.UTF-8 LC_ALL=C.UTF-8 sh -c 'echo \$\$ > $work/lira.pid; exec $lira'"
wait_for_file "$work/lira.pid"
wait_for_menu idle
sleep 600 &
sleeper=$!
lira_pid=$(cat "$work/lira.pid")

lira_before=$(switches "$lira_pid")
sleep_before=$(switches "$sleeper")
sleep "$seconds"
lira_after=$(switches "$lira_pid")
sleep_after=$(switches "$sleeper")
kill "$sleeper"

echo "== voluntary context switches over ${seconds} s (per second)"
awk -v s="$seconds" -v l=$((lira_after - lira_before)) -v z=$((sleep_after - sleep_before)) \
  'BEGIN { printf "lira at the menu  %6d  (%.2f/s)\nsleep             %6d  (%.2f/s)\n", l, l / s, z, z / s }'
tmux_ send-keys -t idle 3

echo "== peak memory (KB) on a 65535 x 65535 terminal"
tmux_ new-session -d -s huge -x 80 -y 25 \
  "env LANG=C.UTF-8 LC_ALL=C.UTF-8 sh -c 'stty rows 65535 cols 65535; echo \$\$ > $work/huge.pid; /usr/bin/time -f %M -o $work/huge.mem $lira; sleep 60'"
wait_for_file "$work/huge.pid"
wait_for_menu huge
tmux_ send-keys -t huge 3
wait_for_file "$work/huge.mem"
tail -n 1 "$work/huge.mem"
