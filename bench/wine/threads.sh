#!/usr/bin/env bash
# Where Velkor's idle CPU goes, thread by thread, under Wine against the practice terminal: each
# thread's share of a CPU and its voluntary wakes a second over SECONDS (keys registered, no
# position), once the start's first readings are done, and the wineserver of this prefix with
# Velkor beside the terminal and then with the terminal alone. Threads that neither woke nor ran are left out;
# a 5 ms loop shows as some 200 wakes a second, a reading of the terminal's memory as at least
# one. Not a test: its figures depend on the machine and its load.
#
#   bench/wine/threads.sh [HISTORY [SECONDS]]   default: 0 trades, 10 s
#
# Needs the win32 build; VELKOR_E2E_DIST measures another build's programs. Starts a virtual
# display of its own.
set -euo pipefail
export LC_ALL=C
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/lib.sh"
wine_env
start_display
trap 'wineserver -k 2>/dev/null || true; stop_display' EXIT
source "$here/../../tests/e2e/lib.sh"
source "$here/../../tests/e2e/exit_session.bash"
trap 'wineserver -k 2>/dev/null || true; stop_display' EXIT
history=${1:-0}
seconds=${2:-10}
hz=$(getconf CLK_TCK)

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
own_wineserver() {
  local pid
  for pid in $(pgrep wineserver); do
    { tr "\\0" "\\n" <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "$pid"
  done
  return 0
}
# server_share: the wineserver's % of a CPU over the seconds.
server_share() {
  local server before
  server=$(own_wineserver)
  before=$(ticks "$server")
  sleep "$seconds"
  LC_ALL=C awk -v t=$(($(ticks "$server") - before)) -v hz="$hz" -v s="$seconds" \
    'BEGIN { printf "%.1f", 100 * t / hz / s }'
}
practice_history=$history practice_lots=1 start_practice_velkor "threads_$history" >/dev/null
# Settled: a second in which Velkor used under 5 % of a CPU, two minutes at most.
for _ in $(seq 120); do
  before=$(ticks "$velkor_pid")
  sleep 1
  [ $(($(ticks "$velkor_pid") - before)) -lt $((hz / 20)) ] && break
done
# snapshot: "TID TICKS WAKES" for each of Velkor's threads.
snapshot() {
  local task
  for task in /proc/"$velkor_pid"/task/*; do
    echo "${task##*/} $(awk '{ print $14 + $15 }' "$task/stat") $(awk '/^voluntary_ctxt_switches/ { print $2 }' "$task/status")"
  done | sort
}
first=$(snapshot)
server_with_velkor=$(server_share)
last=$(snapshot)
echo "$history trades, $seconds s, Velkor's threads in the order they were made:"
join <(echo "$first") <(echo "$last") | sort -n | LC_ALL=C awk -v hz="$hz" -v s="$seconds" '{
  cpu = 100 * ($4 - $2) / hz / s; wakes = ($5 - $3) / s
  if (cpu > 0 || wakes >= 1) printf "  thread %-8s %5.1f %% CPU %6.0f wakes/s\n", $1, cpu, wakes }'
stop_velkor "$title"
sleep 3
echo "wineserver: $server_with_velkor % with Velkor, $(server_share) % with the terminal alone after it"
stop_terminal "$quik"
