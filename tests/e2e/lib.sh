# Helpers of the end-to-end tests. scripts/test provides DISPLAY and WINEPREFIX; each test runs
# the Windows programs from dist/ in a fresh folder of its own and acts as a trader would.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
dist="$root/dist"
probe_exe="$root/build/win32/e2e/probe.exe"
shots="$root/build/e2e/screenshots"
mkdir -p "$shots"
failures=0
checks=0

new_workdir() {
  local dir="$root/build/e2e/$1"
  rm -rf "$dir"
  mkdir -p "$dir"
  echo "$dir"
}

probe() { wine "$probe_exe" "$@" 2>/dev/null | tr -d '\r'; }

# check NAME COMMAND...: one named check that passes when the command succeeds.
check() {
  local name=$1
  shift
  checks=$((checks + 1))
  if "$@"; then
    echo "  ok   $name"
  else
    echo "  FAIL $name"
    failures=$((failures + 1))
  fi
}

contains() { grep -qF -- "$2" <<<"$1"; }

velkor_pid=""
start_velkor() {
  (cd "$1" && exec wine Velkor.exe >/dev/null 2>&1) &
  velkor_pid=$!
}

# The X window of a Wine top-level window, by the start of its title.
x_window() { xdotool search --name "^$1" 2>/dev/null | head -n 1; }

screenshot() { import -window root "$shots/$1.png"; }

finish() {
  wineserver -k 2>/dev/null || true
  local passed=$((checks - failures))
  echo "$1: $passed passed, $failures failed"
  [ "$failures" -eq 0 ]
}
