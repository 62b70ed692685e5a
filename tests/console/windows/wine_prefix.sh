#!/usr/bin/env bash
# The tests' wine prefix: `start` makes it once (13-15 s the first time) with
# a persistent wineserver whose streams are /dev/null, so that no process
# wine leaves running holds a test's output pipe open; `stop` ends that
# wineserver. Usage: wine_prefix.sh start|stop PREFIX WINESERVER
set -euo pipefail
action=$1 prefix=$2 wineserver=$3
export WINEPREFIX=$prefix WINEDEBUG=-all
wine64=$(dirname "$wineserver")/wine64
case $action in
  start)
    mkdir -p "$prefix"
    "$wineserver" -p </dev/null >/dev/null 2>&1
    "$wine64" wineboot --init </dev/null >/dev/null 2>&1
    # The registry reaches the disk later; that wine runs programs is the check.
    [[ $("$wine64" cmd /c echo ready </dev/null 2>/dev/null | tr -d "\r") == ready ]]
    ;;
  stop)
    "$wineserver" -k </dev/null >/dev/null 2>&1 || true
    ;;
esac
