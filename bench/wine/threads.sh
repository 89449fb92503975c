#!/usr/bin/env bash
# Where Velkor's idle CPU goes, thread by thread, under Wine against the practice terminal: each
# thread's share of a CPU and its voluntary wakes a second over SECONDS (keys registered, no
# position; or, with "active", long one lot with both exits on: the take-profit live and the stop
# waiting), once the start's first readings are done, and the wineserver of this prefix with
# Velkor beside the terminal and then with the terminal alone. Threads that neither woke nor ran are left out;
# a 5 ms loop shows as some 200 wakes a second, a reading of the terminal's memory as at least
# one. Not a test: its figures depend on the machine and its load.
#
#   bench/wine/threads.sh [HISTORY [SECONDS [active]]]   default: 0 trades, 10 s, idle
#
# Needs the win32 build; VELKOR_E2E_DIST measures another build's programs. Starts a virtual
# display of its own.
set -euo pipefail
source "$(dirname "$0")/wine_bench.bash"
history=${1:-0}
seconds=${2:-10}
mode=${3:-idle}
hz=$(getconf CLK_TCK)

practice_history=$history practice_lots=1 start_practice_velkor "threads_$history" >/dev/null
settle "$velkor_pid"
if [ "$mode" = active ]; then
  press F11
  wait_until 3 caption_is "$title" "Velkor(52458)(T,)" || true
  press F12
  wait_until 3 caption_is "$title" "Velkor(52458)(T,S)" || true
  press F2
  wait_until 5 position_is RIZ1 1 || true
  sleep 2
fi
# snapshot: "TID TICKS WAKES" for each of Velkor's threads.
snapshot() {
  local task
  for task in /proc/"$velkor_pid"/task/*; do
    echo "${task##*/} $(awk '{ print $14 + $15 }' "$task/stat") $(awk '/^voluntary_ctxt_switches/ { print $2 }' "$task/status")"
  done | sort
}
first=$(snapshot)
server_with_velkor=$(cpu "$seconds" "$(own_wineserver)")
last=$(snapshot)
echo "$history trades, $seconds s, $mode, Velkor's threads in the order they were made:"
join <(echo "$first") <(echo "$last") | sort -n | LC_ALL=C awk -v hz="$hz" -v s="$seconds" '{
  cpu = 100 * ($4 - $2) / hz / s; wakes = ($5 - $3) / s
  if (cpu > 0 || wakes >= 1) printf "  thread %-8s %5.1f %% CPU %6.0f wakes/s\n", $1, cpu, wakes }'
stop_velkor "$title"
sleep 3
echo "wineserver: $server_with_velkor % with Velkor, $(cpu "$seconds" "$(own_wineserver)") % with the terminal alone after it"
stop_terminal "$quik"
