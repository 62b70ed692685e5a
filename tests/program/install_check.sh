#!/bin/sh
# Installs the build tree into a scratch prefix and checks what lands where.
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > /dev/null
test -x "$prefix/bin/lira" || { echo "bin/lira missing"; exit 1; }
man=$prefix/share/man/man1/lira.1
test -f "$man" || { echo "share/man/man1/lira.1 missing"; exit 1; }
for section in NAME SYNOPSIS DESCRIPTION KEYS SCRIPTING ENVIRONMENT "EXIT STATUS"; do
  grep -q "^\.SH \"\{0,1\}$section" "$man" || { echo "man page lacks $section"; exit 1; }
done
grep -q NO87 "$man" || { echo "man page does not mention NO87"; exit 1; }
echo "install ok"
