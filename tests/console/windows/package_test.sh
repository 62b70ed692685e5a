#!/usr/bin/env bash
# What the Windows edition ships: lira.exe imports only DLLs that every
# Windows has, and the zip holds lira.exe (the one built), LICENSE.txt and
# README.txt, the texts with CR LF line ends.
# Usage: package_test.sh LIRA_EXE ZIP OBJDUMP
set -uo pipefail
exe=$1 zip=$(realpath "$2") objdump=$3
failures=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

dlls=$("$objdump" -p "$exe" | awk '/DLL Name:/ { print $3 }')
[[ -n $dlls ]] || fail "no imports found"
for dll in $dlls; do
  shopt -s nocasematch
  case $dll in
    kernel32.dll | user32.dll | advapi32.dll | msvcrt.dll | ucrtbase.dll | api-ms-win-crt-*.dll)
      echo "ok   imports $dll" ;;
    *) fail "imports $dll, which Windows does not ship" ;;
  esac
  shopt -u nocasematch
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && cmake -E tar xf "$zip") || fail "cannot unpack $zip"
listed=$(cd "$work" && find . -type f | sort | tr '\n' ' ')
[[ $listed == './LICENSE.txt ./README.txt ./lira.exe ' ]] || fail "the zip holds: $listed"
cmp -s "$work/lira.exe" "$exe" || fail "the zip's lira.exe is not the one built"
for text in LICENSE.txt README.txt; do
  if [[ -s $work/$text ]] && ! grep -q $'[^\r]$' "$work/$text"; then
    echo "ok   $text with CR LF line ends"
  else
    fail "$text: missing or with bare LF line ends"
  fi
done
grep -q 'MIT' "$work/LICENSE.txt" || fail "LICENSE.txt is not the licence"
grep -q 'LICENSE.txt beside lira.exe' "$work/README.txt" || fail "README.txt does not name the licence"
exit $((failures > 0))
