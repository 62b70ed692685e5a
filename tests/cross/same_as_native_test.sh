#!/usr/bin/env bash
# A cross-built program (run by the emulator given, qemu-user, or without one
# through binfmt_misc) against the native x86-64 one on the same input:
# standard output, standard error and the exit status byte for byte. Through
# pipes and files: the screens' conversions, Redo from start, the reports, the
# end of input, NO87 and 20 000 conversions; on the command line: 20 000
# amounts as arguments and through the filter, 20 000 more of every form of
# result each way (exponents, decimals, signs, hexadecimal, refusals, the
# single's overflow) through the filter and as arguments, the refusals and the
# options.
# Usage: same_as_native_test.sh NATIVE_LIRA TARGET_LIRA [EMULATOR...]
set -uo pipefail
native=$1 target=$2
shift 2
emulator=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
checks=0

fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

# Both programs with the input file $2 and the arguments after it; standard
# input a file, or a pipe when $1 is "piped".
compare() {
  local how=$1 name=$2 input=$3
  shift 3
  checks=$((checks + 1))
  if [[ $how == piped ]]; then
    cat "$input" | "$native" "$@" >"$work/native.out" 2>"$work/native.err"
    local native_status=$?
    cat "$input" | "${emulator[@]}" "$target" "$@" >"$work/target.out" 2>"$work/target.err"
    local target_status=$?
  else
    "$native" "$@" <"$input" >"$work/native.out" 2>"$work/native.err"
    local native_status=$?
    "${emulator[@]}" "$target" "$@" <"$input" >"$work/target.out" 2>"$work/target.err"
    local target_status=$?
  fi
  if cmp -s "$work/native.out" "$work/target.out" && cmp -s "$work/native.err" "$work/target.err" &&
    [[ $native_status == "$target_status" ]]; then
    echo "ok   $name ($how, status $native_status, $(wc -c <"$work/native.out") bytes)"
  else
    fail "$name ($how): status $native_status vs $target_status"
    cmp "$work/native.out" "$work/target.out" | head -3
    diff <(od -c "$work/native.err") <(od -c "$work/target.err") | head -5
  fi
}

# shellcheck source=../support/screen_cases.sh
source "$(dirname "$0")/../support/screen_cases.sh"
SCREEN_CASES[edge_amounts]='2.000001\r22147483648\r24294967295.5\r21D-300\r29999999999999999\r1&H7FFF\r1-.5E-45\r3'
for name in "${!SCREEN_CASES[@]}"; do
  printf '%b' "${SCREEN_CASES[$name]}" >"$work/$name.in"
  compare file "$name" "$work/$name.in"
  compare piped "$name" "$work/$name.in"
done

printf '3' >"$work/farewell.in"
NO87='  off' compare file no87_shown "$work/farewell.in"

# 20 000 conversions through the screens, both ways, through a pipe.
twenty_thousand_conversions_keys >"$work/many.in"
compare piped twenty_thousand_conversions "$work/many.in"
count=$(iconv -f CP857 -t UTF-8 "$work/target.out" | grep -c 'EŞİTTİR')
checks=$((checks + 1))
[[ $count == 20000 ]] && echo "ok   twenty_thousand_results" || fail "twenty_thousand_results: $count"

# The same 20 000 amounts on the command line: as arguments and through the
# filter, one a line.
awk 'BEGIN { for (i = 1; i <= 10000; i++) printf "%d%s\n", (i * 7919) % 100000007, (i % 7 == 0 ? "E" (i % 13) : "") }' \
  >"$work/tl.lines"
awk 'BEGIN { for (i = 1; i <= 10000; i++) printf "%d.%d\n", i % 977, (i * 31) % 1000 }' >"$work/ytl.lines"
: >"$work/empty"
mapfile -t tl <"$work/tl.lines"
mapfile -t ytl <"$work/ytl.lines"
compare file tl_to_ytl_arguments "$work/empty" --tl-to-ytl "${tl[@]}"
compare file ytl_to_tl_arguments "$work/empty" --ytl-to-tl "${ytl[@]}"
compare piped tl_to_ytl_filter "$work/tl.lines" --tl-to-ytl
compare piped ytl_to_tl_filter "$work/ytl.lines" --ytl-to-tl
checks=$((checks + 1))
lines=$(wc -l <"$work/target.out")
[[ $lines == 10000 ]] && echo "ok   ytl_to_tl_filter_lines" || fail "ytl_to_tl_filter_lines: $lines"

# 20 000 amounts of every form for the command line, each way: every digit
# count, small and large exponents, decimals, signs, hexadecimal, refusals.
awk 'BEGIN {
  for (i = 1; i <= 20000; i++) {
    n = (i * 104729) % 1000000007;
    form = i % 10;
    if (form == 0) printf "%d\n", n;
    else if (form == 1) printf "%d.%02d\n", n % 100000, i % 100;
    else if (form == 2) printf "%dE%d\n", n % 1000, (i % 80) - 40;
    else if (form == 3) printf "-%d.%dD%d\n", n % 97, i % 1000, (i % 600) - 300;
    else if (form == 4) printf "0.%07d\n", n % 10000000;
    else if (form == 5) printf "%d%d\n", n, i;
    else if (form == 6) printf "1e%d\n", 30 + i % 20;
    else if (form == 7) printf "&H%X\n", n % 65536;
    else if (form == 8) printf "%dx\n", i;
    else printf "%d.%d\n", i % 977, (i * 31) % 1000;
  }
}' >"$work/forms.lines"
for way in --tl-to-ytl --ytl-to-tl; do
  compare piped "every_form_filter_$way" "$work/forms.lines" "$way"
  # The same amounts as arguments, a thousand a run.
  split -l 1000 "$work/forms.lines" "$work/arguments."
  : >"$work/native.all"
  : >"$work/target.all"
  unequal_statuses=0
  for part in "$work"/arguments.*; do
    mapfile -t amounts <"$part"
    "$native" "$way" -- "${amounts[@]}" >>"$work/native.all" 2>&1
    native_status=$?
    "${emulator[@]}" "$target" "$way" -- "${amounts[@]}" >>"$work/target.all" 2>&1
    [[ $native_status == "$?" ]] || unequal_statuses=$((unequal_statuses + 1))
    rm "$part"
  done
  checks=$((checks + 1))
  if cmp -s "$work/native.all" "$work/target.all" && [[ $unequal_statuses == 0 ]]; then
    echo "ok   every_form_arguments_$way ($(wc -l <"$work/native.all") lines)"
  else
    fail "every_form_arguments_$way: $unequal_statuses runs of another status"
    cmp "$work/native.all" "$work/target.all" | head -3
  fi
done

# Refusals, messages and the options.
printf '1e9\r\n\r\n  \nabc\r\n7' >"$work/mixed.lines"
compare piped filter_refusals "$work/mixed.lines" --tl-to-ytl
compare file refusals "$work/empty" --tl-to-ytl abc 1e400 1e50 12 '&HFF' 1D+15
compare file dash_dash "$work/empty" --ytl-to-tl -- -3
compare file help "$work/empty" --help
compare file unknown_option "$work/empty" --frobnicate

echo "$((checks - failures)) passed, $failures failed"
exit $((failures > 0))
