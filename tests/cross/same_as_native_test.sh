#!/usr/bin/env bash
# Another processor's lira, run under qemu-user, against the native program
# built beside it: standard output, standard error and the exit status byte
# for byte. Through a pipe: the screens' usual cases (results, Redo from
# start, the Overflow report, the end of input, NO87) and 20 000 conversions
# both ways; on the command line: 20 000 amounts as arguments and 20 000
# through the filter, every form of result included (exponents, decimals,
# refusals, the single's overflow).
# Usage: same_as_native_test.sh NATIVE_LIRA CROSS_LIRA QEMU
set -uo pipefail
native=$1 cross=$2 qemu=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
checks=0

# Both programs with the arguments after the input file $2, named $1.
compare() {
  local name=$1 input=$2
  shift 2
  "$native" "$@" <"$input" >"$work/native.out" 2>"$work/native.err"
  local native_status=$?
  "$qemu" "$cross" "$@" <"$input" >"$work/cross.out" 2>"$work/cross.err"
  local cross_status=$?
  checks=$((checks + 1))
  if cmp -s "$work/native.out" "$work/cross.out" && cmp -s "$work/native.err" "$work/cross.err" &&
    [[ $native_status == "$cross_status" ]]; then
    echo "ok   $name (status $native_status, $(wc -c <"$work/native.out") bytes)"
  else
    echo "FAIL $name: status $native_status vs $cross_status"
    cmp "$work/native.out" "$work/cross.out" | head -3
    diff <(od -c "$work/native.err") <(od -c "$work/cross.err") | head -5
    failures=$((failures + 1))
  fi
}

# The same through a pipe, as `printf ... | lira` is run.
compare_piped() {
  local name=$1 input=$2
  shift 2
  cat "$input" | "$native" "$@" >"$work/native.out" 2>"$work/native.err"
  local native_status=$?
  cat "$input" | "$qemu" "$cross" "$@" >"$work/cross.out" 2>"$work/cross.err"
  local cross_status=$?
  checks=$((checks + 1))
  if cmp -s "$work/native.out" "$work/cross.out" && cmp -s "$work/native.err" "$work/cross.err" &&
    [[ $native_status == "$cross_status" ]]; then
    echo "ok   $name (piped, status $native_status, $(wc -c <"$work/native.out") bytes)"
  else
    echo "FAIL $name (piped): status $native_status vs $cross_status"
    cmp "$work/native.out" "$work/cross.out" | head -3
    failures=$((failures + 1))
  fi
}

# The screens' usual cases, through a pipe and from a file.
declare -A cases=(
  [tl_to_ytl]='2123456789\r3'
  [ytl_to_tl]='12.5\r3'
  [again_and_main_menu]='2123\r2456\r11-7\r3'
  [redo_from_start]='2abc\r12,5\r1e\r5\r3'
  [overflow_report]='21e50\r'
  [ytl_overflow_is_a_number]='11e38\r3'
  [end_of_input_at_menu]=''
  [end_of_input_in_amount]='212'
  [control_bytes_in_amount]='2\x0812\x1b7\r3'
  [cp857_bytes_in_amount]='2\x98\x9e\xa6\r1\r3'
  [long_line]="2$(printf '9%.0s' {1..300})\r3"
)
for name in "${!cases[@]}"; do
  printf '%b' "${cases[$name]}" >"$work/$name.in"
  compare "$name" "$work/$name.in"
  compare_piped "$name" "$work/$name.in"
done
printf '3' >"$work/farewell.in"
NO87='  off' compare no87_shown "$work/farewell.in"

# 20 000 conversions through the screens, both ways, in one piped run:
# integers with and without an exponent, amounts with decimals.
awk 'BEGIN {
  printf "2";
  for (i = 1; i <= 10000; i++) {
    printf "%d%s\r", (i * 7919) % 100000007, (i % 7 == 0 ? "E" (i % 13) : "");
    printf (i < 10000 ? "2" : "1");
  }
  printf "1";
  for (i = 1; i <= 10000; i++) {
    printf "%d.%d\r", i % 977, (i * 31) % 1000;
    printf (i < 10000 ? "2" : "3");
  }
}' >"$work/screens.in"
compare_piped twenty_thousand_screen_conversions "$work/screens.in"
results=$(iconv -f CP857 -t UTF-8 "$work/cross.out" | grep -c 'EŞİTTİR')
checks=$((checks + 1))
if [[ $results == 20000 ]]; then
  echo "ok   twenty_thousand_screen_results"
else
  echo "FAIL twenty_thousand_screen_results: $results"
  failures=$((failures + 1))
fi

# 20 000 amounts for the command line, each way: every digit count, small
# and large exponents, decimals, signs, refusals.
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
}' >"$work/amounts"
for way in --tl-to-ytl --ytl-to-tl; do
  compare_piped "command_line_filter_$way" "$work/amounts" "$way"
  # The same amounts as arguments, a thousand a run.
  split -l 1000 "$work/amounts" "$work/arguments."
  : >"$work/native.all"
  : >"$work/cross.all"
  unequal_statuses=0
  for part in "$work"/arguments.*; do
    mapfile -t amounts <"$part"
    "$native" "$way" -- "${amounts[@]}" >>"$work/native.all" 2>&1
    native_status=$?
    "$qemu" "$cross" "$way" -- "${amounts[@]}" >>"$work/cross.all" 2>&1
    [[ $native_status == "$?" ]] || unequal_statuses=$((unequal_statuses + 1))
    rm "$part"
  done
  checks=$((checks + 1))
  if cmp -s "$work/native.all" "$work/cross.all" && [[ $unequal_statuses == 0 ]]; then
    echo "ok   command_line_arguments_$way ($(wc -l <"$work/native.all") lines)"
  else
    echo "FAIL command_line_arguments_$way: $unequal_statuses runs of another status"
    cmp "$work/native.all" "$work/cross.all" | head -3
    failures=$((failures + 1))
  fi
done

echo "$((checks - failures)) passed, $failures failed"
exit $((failures > 0))
