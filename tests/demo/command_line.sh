#!/usr/bin/env bash
# The program's command line: --help and --version on standard output without a window, and one
# clear line, with a failing status, when there is no display.
set -u
demo=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$demo" --help 2>&1) ||
  fail "--help exits with $?"
grep -q '^Usage: ScribolantDemo' <<<"$out" || fail "--help printed: $out"

out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$demo" --version 2>/dev/null) ||
  fail "--version exits with $?"
[[ $out =~ ^ScribolantDemo\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed: $out"

for platform in "" xcb; do
  err=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=$platform "$demo" 2>&1 >/dev/null)
  rc=$?
  [ $rc -ne 0 ] || fail "without a display (QT_QPA_PLATFORM=$platform) it exits with 0"
  [ "$(wc -l <<<"$err")" -eq 1 ] || fail "without a display it printed: $err"
  grep -q 'no display' <<<"$err" || fail "without a display it printed: $err"
done
echo "command line: ok"
