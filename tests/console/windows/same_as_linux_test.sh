#!/usr/bin/env bash
# lira.exe under wine against the Linux program on the same redirected
# input: standard output, standard error and the exit status byte for byte
# (conversions, Redo from start, the reports, the end of input, NO87, a file
# whose unused rest stays for the next reader, after a key or an amount,
# 20 000 conversions).
# Usage: same_as_linux_test.sh LINUX_LIRA LIRA_EXE WINE64
set -uo pipefail
linux=$1 exe=$2 wine=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# Runs both on the input file $1 with the environment of "$@" after it.
compare() {
  local name=$1 input=$2
  shift 2
  env "$@" "$linux" <"$input" >"$work/linux.out" 2>"$work/linux.err"
  local linux_status=$?
  env "$@" "$wine" "$exe" <"$input" >"$work/windows.out" 2>"$work/windows.err"
  local windows_status=$?
  if ! cmp -s "$work/linux.out" "$work/windows.out" || ! cmp -s "$work/linux.err" "$work/windows.err" ||
    [[ $linux_status != "$windows_status" ]]; then
    echo "FAIL $name: status $linux_status vs $windows_status"
    cmp "$work/linux.out" "$work/windows.out" | head -3
    diff <(od -c "$work/linux.err") <(od -c "$work/windows.err") | head -5
    failures=$((failures + 1))
  else
    echo "ok   $name (status $linux_status, $(wc -c <"$work/linux.out") bytes)"
  fi
}

# Through a pipe, as `printf ... | lira` does.
compare_piped() {
  local name=$1 bytes=$2
  shift 2
  printf '%b' "$bytes" >"$work/input"
  env "$@" sh -c 'cat "$1" | "$2"' - "$work/input" "$linux" >"$work/linux.out" 2>"$work/linux.err"
  local linux_status=$?
  env "$@" sh -c 'cat "$1" | "$2" "$3"' - "$work/input" "$wine" "$exe" >"$work/windows.out" \
    2>"$work/windows.err"
  local windows_status=$?
  if ! cmp -s "$work/linux.out" "$work/windows.out" || ! cmp -s "$work/linux.err" "$work/windows.err" ||
    [[ $linux_status != "$windows_status" ]]; then
    echo "FAIL $name (piped): status $linux_status vs $windows_status"
    cmp "$work/linux.out" "$work/windows.out" | head -3
    failures=$((failures + 1))
  else
    echo "ok   $name (piped, status $linux_status)"
  fi
}

# shellcheck source=../../support/screen_cases.sh
source "$(dirname "$0")/../../support/screen_cases.sh"
SCREEN_CASES[text_mode_traps]='2\x1a12\r\x1a3'
for name in "${!SCREEN_CASES[@]}"; do
  printf '%b' "${SCREEN_CASES[$name]}" >"$work/$name.in"
  compare "$name" "$work/$name.in"
  compare_piped "$name" "${SCREEN_CASES[$name]}"
done

printf '3' >"$work/farewell.in"
compare no87_shown "$work/farewell.in" NO87='  off'
compare no87_blank "$work/farewell.in" NO87='   '
# However long, NO87 is written whole: 32000 characters, near Windows' limit
# of one environment variable (32767).
compare no87_long "$work/farewell.in" NO87="$(head -c 32000 /dev/zero | tr '\0' 'x')"

# NO87 from Windows' UTF-16 environment: its value becomes code page 857
# (Ş is 9Eh, ı 8Dh; € is not in it and is left out), whatever the case of its
# name. (The Linux program writes the bytes of the value as they are.)
no87_case() {
  local name=$1 value=$2 expected=$3
  env LANG=C.UTF-8 "$name=$value" "$wine" "$exe" <"$work/farewell.in" >"$work/no87.out"
  head -c ${#expected} "$work/no87.out" >"$work/no87"
  if [[ $(od -An -tx1 "$work/no87") == $(printf '%s' "$expected" | od -An -tx1) ]]; then
    echo "ok   no87 $name='$value'"
  else
    echo "FAIL no87 $name='$value': $(od -An -tx1 "$work/no87")"
    failures=$((failures + 1))
  fi
}
no87_case NO87 '  Şı€x' $'\x9e\x8dx\r\n'
no87_case no87 'off' $'off\r\n'

# A file's unused rest stays for the next reader: the offset is put back,
# after the menu's key alone, and after an amount whose characters the line
# editor took from the block read ahead.
for input in '3rest\r\n' '2123\r3rest\r\n'; do
  printf '%b' "$input" >"$work/rest.in"
  sh -c '"$1"; cat' - "$linux" <"$work/rest.in" >"$work/linux.out"
  sh -c '"$1" "$2"; cat' - "$wine" "$exe" <"$work/rest.in" >"$work/windows.out"
  if cmp -s "$work/linux.out" "$work/windows.out" &&
    [[ $(tail -c 6 "$work/windows.out") == $'rest\r' ]]; then
    echo "ok   file_rest_left_for_the_next_reader ($input)"
  else
    echo "FAIL file_rest_left_for_the_next_reader ($input): $(tail -c 12 "$work/windows.out" | od -An -c)"
    failures=$((failures + 1))
  fi
done

# 20 000 conversions, both ways, through a pipe.
twenty_thousand_conversions_keys >"$work/many.in"
compare_piped twenty_thousand_conversions "$(sed 's/\\/\\\\/g' "$work/many.in")"
printf '%s' "$(grep -c 'EŞİTTİR' <(iconv -f CP857 -t UTF-8 "$work/windows.out"))" >"$work/count"
if [[ $(cat "$work/count") == 20000 ]]; then
  echo "ok   twenty_thousand_results"
else
  echo "FAIL twenty_thousand_results: $(cat "$work/count")"
  failures=$((failures + 1))
fi

exit $((failures > 0))
