#!/usr/bin/env bash
# The Wine benchmark of the terminal's readings: for each history size, a practice terminal is
# started with that many past trades and orders (and 100 positions of other accounts), and
# terminal_bench reads it the way a poller pass, an engine cycle, a hotkey press and the
# start-up lookups do, field by field, in blocks and with the trades read as they come (a
# tally kept between readings), side by side. Prints a table. Not a test:
# its figures depend on the machine and on what else runs.
#
#   bench/wine/run.sh [SIZES...]        default: 0 1000 10000 100000
#
# Needs the win32 build (scripts/build); starts a virtual display of its own.
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib.sh"
source "$root/scripts/wine_programs.sh"
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(0 1000 10000 100000)
bench_exe="$build/win32/bench/wine/terminal_bench.exe"
[ -f "$bench_exe" ] || { echo "build the win32 tree first (scripts/build)" >&2; exit 1; }

wine_env
start_display
work=$(mktemp -d "$build/wine-bench.XXXXXX")
cleanup() {
  wineserver -k 2>/dev/null || true
  stop_display
  rm -rf "$work"
}
trap cleanup EXIT
cp -r "$root/dist/practice/." "$work/"
quik="$work/quik"
account=SPBFUT
out="$work/figures.txt"

for n in "${sizes[@]}"; do
  start_terminal "$quik" --paused --walk-ms 0 --history "$n"
  # 100 positions of other accounts whatever the history, and the trader long 2 in RIZ1.
  for a in $(seq -w 1 20); do
    for sec in RIZ1 LKZ1 GZZ1 EDZ1 SRZ1; do
      ctl "$quik" position "HIST$a" "$sec" 1 >/dev/null
    done
  done
  ctl "$quik" position "$account" RIZ1 2 >/dev/null
  repeats=30
  field_repeats=30
  [ "$n" -ge 10000 ] && field_repeats=5
  [ "$n" -ge 100000 ] && repeats=10 && field_repeats=2
  (cd "$work" && wine "$bench_exe" 'quik' "$account" "$n" "$repeats" "$field_repeats" \
    2>/dev/null | tr -d '\r') >>"$out"
  stop_terminal "$quik"
done

printf '%-8s %-17s %-12s %8s %10s %10s  %s\n' trades reading way calls "median ms" "worst ms" values
awk -F'|' '{ printf "%-8s %-17s %-12s %8s %10s %10s  %s\n", $1, $2, $3, $4, $5, $6, $7 }' "$out"
