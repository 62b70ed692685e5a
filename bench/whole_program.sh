#!/usr/bin/env bash
# The whole program against what a user would run instead, each pair in the
# same run: rounds that alternate the commands, medians, ratios to the anchor
# (bench/alternate_rounds.cpp). Every command is pinned to the same cores.
#
#   filter    cat AMOUNTS | lira --tl-to-ytl | cat, 1 M amounts, against mawk
#             '{printf "%.7g\n", $1/1000000}' and against bench/reference_filter;
#             the same the other way (--ytl-to-tl, mawk multiplying)
#   start-up  lira </dev/null against /bin/true, beside the floor: a C++
#             program that does nothing, linked as lira is
#   screens   100 000 conversions through the TL screen, files in and out,
#             against mawk printing each amount and its quotient, and beside
#             the floor: dd writing as many bytes as lira's output to a file
#   screens   the same keys through a pipe (cat KEYS | lira > FILE), against
#   piped     mawk reading the amounts through a pipe
#   peak RSS  of each lira run above, started directly
#
# Every contender writes a file of its own, so that none pays for truncating
# another's (lira's screens write about 15 MB).
#
# The amounts come from bench/amount_generator (seeded). More lira binaries
# given as LABEL=PATH run beside BUILD_DIR's in every comparison (say, the
# build before a change).
#
# Usage: bench/whole_program.sh BUILD_DIR [LABEL=PATH...]
#   BUILD_DIR holds lira and bench/ (a build with LIRA_BUILD_BENCH, such as
#   the bench or test preset's). LIRA_BENCH_CPUS picks the cores (a,b; or one
#   core, a, to have a pipe's two ends share it); by default the first two.
set -euo pipefail
build=$(realpath "${1:?usage: bench/whole_program.sh BUILD_DIR [LABEL=PATH...]}")
shift
rounds=${LIRA_BENCH_ROUNDS:-9}
filter_count=${LIRA_BENCH_FILTER_AMOUNTS:-1000000}
screen_count=${LIRA_BENCH_SCREEN_AMOUNTS:-100000}
for tool in mawk taskset; do
  command -v "$tool" > /dev/null || { echo "whole_program.sh: needs $tool" >&2; exit 1; }
done
timer=$build/bench/alternate_rounds
liras=("lira=$build/lira")
for extra in "$@"; do liras+=("${extra%%=*}=$(realpath "${extra#*=}")"); done

# The first two cores this process may run on.
if [[ -z ${LIRA_BENCH_CPUS:-} ]]; then
  LIRA_BENCH_CPUS=$(awk '/^Cpus_allowed_list/ {
    n = split($2, parts, ","); found = 0; out = "";
    for (i = 1; i <= n && found < 2; i++) {
      split(parts[i], range, "-"); last = range[2] == "" ? range[1] : range[2];
      for (c = range[1]; c <= last && found < 2; c++) { out = out (found ? "," : "") c; found++ }
    }
    print out }' /proc/self/status)
fi
pinned() { taskset -c "$LIRA_BENCH_CPUS" "$@"; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/amount_generator" "$filter_count" 1 > "$work/amounts"
"$build/bench/amount_generator" "$screen_count" 2 > "$work/screen_amounts"
# The screens' keys: 2 at the main menu, the amount and CR, 2 after each
# result for the next; 3 to leave.
mawk 'BEGIN { ORS = "" } { printf "2%s\r", $0 } END { print "3" }' "$work/screen_amounts" \
  > "$work/screen_keys"
echo "cores $LIRA_BENCH_CPUS, $rounds rounds each"

echo
echo "== filter: $filter_count amounts through pipes"
filters=("mawk=cat $work/amounts | mawk '{printf \"%.7g\\n\", \$1/1000000}' | cat"
  "reference_filter=cat $work/amounts | $build/bench/reference_filter | cat")
for l in "${liras[@]}"; do
  filters+=("${l%%=*}=cat $work/amounts | ${l#*=} --tl-to-ytl | cat")
done
pinned "$timer" --rounds "$rounds" "${filters[@]}"

echo
echo "== filter the other way: $filter_count amounts, YTL to TL"
filters=("mawk=cat $work/amounts | mawk '{printf \"%.15g\\n\", \$1*1000000}' | cat"
  "reference_filter=cat $work/amounts | $build/bench/reference_filter --ytl-to-tl | cat")
for l in "${liras[@]}"; do
  filters+=("${l%%=*}=cat $work/amounts | ${l#*=} --ytl-to-tl | cat")
done
pinned "$timer" --rounds "$rounds" "${filters[@]}"

echo
echo "== start-up to exit: </dev/null, 200 runs a round"
starts=("true=/bin/true" "minimal_program=$build/bench/minimal_program")
for l in "${liras[@]}"; do starts+=("$l"); done
pinned "$timer" --rounds "$rounds" --repeat 200 "${starts[@]}"

echo
echo "== screens: $screen_count conversions, files in and out"
printing='{ printf "%s %.7g\n", $1, $1 / 1000000 }'
screens=("mawk=mawk '$printing' $work/screen_amounts > $work/out_mawk")
for l in "${liras[@]}"; do
  screens+=("${l%%=*}=${l#*=} < $work/screen_keys > $work/out_${l%%=*}")
done
# The screens write every menu and prompt again: about 7 times mawk's bytes.
# Writing that many bytes alone, from a 64 KiB buffer as lira does, is the
# floor under any program producing them (run through the shell, which
# truncates the file first, as for lira).
"$build/lira" < "$work/screen_keys" > "$work/out"
screen_bytes=$(stat -c %s "$work/out")
echo "lira's output: $screen_bytes bytes"
screens+=("write_floor=dd if=/dev/zero bs=64K count=$screen_bytes iflag=count_bytes status=none > $work/floor")
pinned "$timer" --rounds "$rounds" "${screens[@]}"

echo
echo "== screens: $screen_count conversions, the keys through a pipe, output to a file"
screens=("mawk=cat $work/screen_amounts | mawk '$printing' > $work/out_mawk")
for l in "${liras[@]}"; do
  screens+=("${l%%=*}=cat $work/screen_keys | ${l#*=} > $work/out_${l%%=*}")
done
pinned "$timer" --rounds "$rounds" "${screens[@]}"

echo
echo "== peak RSS (VmHWM at exit): each lira started directly"
peak() { "$timer" --rounds 1 --peak "$@" | awk 'END { printf "%-28s %7s KB\n", $1, $(NF - 1) }'; }
for l in "${liras[@]}"; do
  peak --stdin "$work/amounts" "${l%%=*}_filter=${l#*=} --tl-to-ytl"
  peak --stdin "$work/screen_keys" "${l%%=*}_screens=${l#*=}"
  peak --stdin "$work/amounts" "${l%%=*}_filter_ytl=${l#*=} --ytl-to-tl"
  peak "${l%%=*}_start=${l#*=}"
done
