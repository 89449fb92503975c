# Sourced by the Wine benchmarks: Wine and a virtual display of their own (ended on exit), the
# end-to-end scripts' helpers, and the CPU the processes of this prefix use, from /proc/PID/stat.
export LC_ALL=C
bench_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$bench_here/../../scripts/lib.sh"
wine_env
start_display
trap 'wineserver -k 2>/dev/null || true; stop_display' EXIT
source "$bench_here/../../tests/e2e/lib.sh"
source "$bench_here/../../tests/e2e/exit_session.bash"
# The end-to-end helpers set a trap of their own: this one ends the display too.
trap 'wineserver -k 2>/dev/null || true; stop_display' EXIT
now_ms() { date +%s%3N; }

# The wineserver of this prefix.
own_wineserver() {
  local pid
  for pid in $(pgrep wineserver); do
    { tr "\\0" "\\n" <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "$pid"
  done
  return 0
}
# ticks PID...: the CPU ticks the processes used so far.
ticks() {
  local sum=0 pid
  for pid in "$@"; do
    [ -r "/proc/$pid/stat" ] || continue
    sum=$((sum + $(awk '{ print $14 + $15 }' "/proc/$pid/stat")))
  done
  echo "$sum"
}
# cpu SECONDS PID...: their % of one CPU over SECONDS.
cpu() {
  local seconds=$1
  shift
  local before after hz
  hz=$(getconf CLK_TCK)
  before=$(ticks "$@")
  sleep "$seconds"
  after=$(ticks "$@")
  LC_ALL=C awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.1f", 100 * t / hz / s }'
}
# settle PID...: waits until the start's first readings are done (a large history takes a while
# to be read once): a second in which the processes use under 5 % of a CPU, a minute at most.
settle() {
  local deadline=$(($(now_ms) + 60000))
  sleep 3
  while [ "$(now_ms)" -lt "$deadline" ]; do
    awk -v c="$(cpu 1 "$@")" 'BEGIN { exit !(c < 5) }' && return
  done
}
