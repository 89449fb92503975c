#!/usr/bin/env bash
# Presses the host's hotkeys through the X server as a trader's keyboard would, with another
# program's window (notepad) in front, so that the host's window thread can be busy while the
# keys go on: Ctrl+F5 held for two seconds, pressed twice, then ten times 30 ms apart; Ctrl+F9
# (the host's window thread sleeps 1.5 s), Ctrl+F6 twice 400 ms apart meanwhile; Ctrl+F9 again,
# Ctrl+F7 held for a second meanwhile; Ctrl+F12 to finish. The host counts what its held-key
# guard lets through and checks the counts once its window has closed; its status is the
# script's. A second argument, "reads", has the host read the keys rather than take the
# keyboard's events, as where the hook cannot be had.
# Needs DISPLAY and WINEPREFIX (scripts/test provides both); without a display it is skipped.
set -u
host=$1
watched_by=${2:-events}
if [ -z "${DISPLAY:-}" ] || ! command -v xdotool >/dev/null; then
  echo "no display or no xdotool: skipped"
  exit 77
fi
out=$(mktemp)
trap 'rm -f "$out"' EXIT
wine "$host" "$watched_by" >"$out" 2>/dev/null &
pid=$!
for _ in $(seq 300); do
  grep -q '^ready' "$out" 2>/dev/null && break
  sleep 0.1
done
wine notepad >/dev/null 2>&1 &
notepad_pid=$!
front=""
for _ in $(seq 100); do
  for id in $(xdotool search --onlyvisible --class notepad 2>/dev/null); do
    [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "Default IME" ] && continue
    front=$id
  done
  [ -n "$front" ] && break
  sleep 0.1
done
if [ -z "$front" ]; then
  echo "no window to put in front"
  kill "$pid" "$notepad_pid" 2>/dev/null
  cat "$out"
  exit 1
fi
xdotool windowfocus --sync "$front" 2>/dev/null || xdotool windowfocus "$front"
sleep 0.5
xdotool keydown ctrl+F5
sleep 2
xdotool keyup ctrl+F5
sleep 0.5
for _ in 1 2; do
  xdotool key ctrl+F5
  sleep 0.5
done
xdotool key --delay 30 ctrl+F5 ctrl+F5 ctrl+F5 ctrl+F5 ctrl+F5 ctrl+F5 ctrl+F5 ctrl+F5 ctrl+F5 ctrl+F5
sleep 0.5
xdotool key ctrl+F9
sleep 0.2
xdotool key ctrl+F6
sleep 0.4
xdotool key ctrl+F6
sleep 2
xdotool key ctrl+F9
sleep 0.2
xdotool keydown ctrl+F7
sleep 1
xdotool keyup ctrl+F7
sleep 2
xdotool key ctrl+F12
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill "$notepad_pid" 2>/dev/null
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
