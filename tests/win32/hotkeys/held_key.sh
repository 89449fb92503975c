#!/usr/bin/env bash
# Holds Ctrl+F5 for two seconds with our window focused, then presses it twice more and ends
# with Ctrl+F12, through the X server as a trader's keyboard would. The host counts what its
# held-key guard lets through and checks the counts once its window has closed; its status is the
# script's.
# Needs DISPLAY and WINEPREFIX (scripts/test provides both); without a display it is skipped.
set -u
host=$1
if [ -z "${DISPLAY:-}" ] || ! command -v xdotool >/dev/null; then
  echo "no display or no xdotool: skipped"
  exit 77
fi
out=$(mktemp)
trap 'rm -f "$out"' EXIT
wine "$host" >"$out" 2>/dev/null &
pid=$!
for _ in $(seq 300); do
  grep -q '^ready' "$out" 2>/dev/null && break
  sleep 0.1
done
window=""
for _ in $(seq 100); do
  window=$(xdotool search --name '^Velkor hotkeys test' 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "the host's window did not appear"
  kill "$pid" 2>/dev/null
  cat "$out"
  exit 1
fi
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
sleep 0.5
xdotool keydown ctrl+F5
sleep 2
xdotool keyup ctrl+F5
sleep 0.5
for _ in 1 2; do
  xdotool key ctrl+F5
  sleep 0.5
done
xdotool key ctrl+F12
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  tr -d '\r' <"$out"
  echo "the host did not finish"
  exit 1
fi
wait "$pid"
status=$?
tr -d '\r' <"$out"
exit "$status"
