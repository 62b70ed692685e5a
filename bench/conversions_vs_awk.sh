#!/usr/bin/env bash
# Feeds 100 000 TL amounts of varied magnitudes through one lira process
# (standard input from a file, standard output to a file) and times it side
# by side with an awk program that prints each amount and its quotient by
# 1000000. Also reports lira's peak memory for that run and its CPU time
# from start to the first menu.
#
# Usage: bench/conversions_vs_awk.sh [path/to/lira] [count]
set -euo pipefail
lira=${1:-build/lira}
count=${2:-100000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Amounts: 1 to 9 significant digits, a decimal point somewhere, scaled by
# 10^-6 .. 10^30; all stay far below the overflow bound.
awk -v n="$count" 'BEGIN {
  srand(1);
  for (i = 0; i < n; i++) {
    digits = 1 + int(rand() * 9);
    m = int(rand() * 10 ^ digits);
    e = int(rand() * 37) - 6;
    printf "%dE%d\n", m, e;
  }
}' > "$work/amounts"
# lira's input: 2 at the main menu, the amount and CR; 2 again after each
# result; 3 to leave.
awk 'BEGIN { ORS = "" } { printf "2%s\r", $0 } END { print "3" }' "$work/amounts" > "$work/lira.in"

echo "== $(wc -l < "$work/amounts") amounts"
hyperfine --warmup 2 --runs 15 \
  -n lira "$lira < $work/lira.in > $work/lira.out" \
  -n awk "awk '{ printf \"%s %.7g\\n\", \$1, \$1 / 1000000 }' $work/amounts > $work/awk.out"

echo "== peak memory (KB) of the lira run"
/usr/bin/time -f '%M' "$lira" < "$work/lira.in" > /dev/null 2> "$work/mem" || true
tail -n 1 "$work/mem"

echo "== CPU time (ms, user+system) from start to the first menu, mean of 200 runs"
# Input that ends at once: the program draws the menu, finds the end of
# input at its first poll and ends. GNU time sums the children's CPU.
/usr/bin/time -f '%U %S' sh -c 'for i in $(seq 200); do "$0" < /dev/null > /dev/null; done' \
  "$lira" 2> "$work/start" || true
tail -n 1 "$work/start" | awk '{ printf "%.2f\n", ($1 + $2) * 1000 / 200 }'
