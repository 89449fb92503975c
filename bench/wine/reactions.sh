#!/usr/bin/env bash
# The Wine benchmark of Velkor's reactions against the practice terminal, at each history size:
# move -> label (a market move to the offer label), press -> transaction (a hotkey to its line
# in the terminal's journal), fill -> take-profit (the buy's line to the take-profit's), trigger
# -> stop (the quotes past the stop's activation to the stop's order: from the shell's start of
# the quikctl command that moves them, which includes that program's start under Wine, and from
# its return, after the terminal took the move; the reaction lies between), and the CPU of Velkor's
# and of wineserver's processes idle (keys registered, no position) and active (long, both
# exits on), from /proc/<pid>/stat. Each figure is repeated: median, 95th percentile, min-max,
# in ms or % of one CPU. The times are taken by the shell, which looks every few milliseconds:
# they include a few ms of its own. Not a test: its figures depend on the machine and its load.
#
#   bench/wine/reactions.sh [SIZES...]   default: 0 1000 10000 100000
#
# Needs the win32 build; VELKOR_E2E_DIST measures another build's programs. Starts a virtual
# display of its own.
set -euo pipefail
source "$(dirname "$0")/wine_bench.bash"
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(0 1000 10000 100000)
moves=${REACTION_MOVES:-20}
rounds=${REACTION_ROUNDS:-8}
offer_at=44,78

# stats VALUE...: "median / p95 / min-max".
stats() {
  printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END {
    m = v[int((NR + 1) / 2)]; p = v[int(NR * 0.95 + 0.999)]; if (p == "") p = v[NR]
    printf "%s / %s / %s-%s", m, p, v[1], v[NR] }'
}
# lines_at_least N: waits until the journal holds N lines; prints the time it saw them.
lines_at_least() {
  local deadline=$(($(now_ms) + 10000))
  while [ "$(journal_count "$quik")" -lt "$1" ]; do
    [ "$(now_ms)" -lt "$deadline" ] || { echo 0; return; }
    sleep 0.002
  done
  now_ms
}
# new_order_since N: waits until a NEW_ORDER follows the journal's first N lines.
new_order_since() {
  local deadline=$(($(now_ms) + 10000))
  until journal_since "$1" | grep -q "ACTION=NEW_ORDER"; do
    [ "$(now_ms)" -lt "$deadline" ] || { echo 0; return; }
    sleep 0.002
  done
  now_ms
}
# The trader's own position: the history's accounts hold positions in the same contracts.
position_of() { ctl "$quik" positions | awk -v sec="$1" '$1 == "SPBFUT" && $2 == sec { print $3 }'; }
# Velkor's orders near the market: the history's own live orders rest fifty steps away.
near_orders() { live_orders | awk '$1 == "RIZ1" && $3 > 149600 && $3 < 150400'; }
has_orders() { [ -n "$(near_orders)" ]; }
no_orders() { [ -z "$(near_orders)" ]; }
flat_again() {
  press F7
  wait_until 5 position_is RIZ1 0 || true
  wait_until 5 no_orders || true
}

table=()
for n in "${sizes[@]}"; do
  echo "== $n trades"
  practice_history=$n practice_lots=1 start_practice_velkor "reactions_$n" >/dev/null
  wait_until 5 shows_at "$title" "$offer_at" 150010 || true
  # Velkor's own process (start_velkor's) and the wineserver of this prefix, not another's.
  velkor_pids=$velkor_pid
  server_pids=$(own_wineserver)
  settle $velkor_pids
  idle_velkor=() idle_server=()
  for _ in 1 2 3; do
    idle_velkor+=("$(cpu 5 $velkor_pids)")
    idle_server+=("$(cpu 5 $server_pids)")
  done

  offer=150010 labels=()
  for _ in $(seq "$moves"); do
    offer=$((offer + 10))
    watch_out=$(mktemp)
    probe watch "$title" "$offer_at" "$offer" 3000 >"$watch_out" &
    watcher=$!
    # The watcher is looking before the market moves; the move comes at a random point of the
    # poller's 40 ms, or the rounds would keep the phase the first one had.
    sleep "$(awk -v r="$RANDOM" 'BEGIN { printf "%.3f", 0.5 + (r % 40) / 1000 }')"
    moved=$(now_ms)
    ctl "$quik" move RIZ1 1 >/dev/null
    wait "$watcher" || true
    shown=$(tr -d '\r\n' <"$watch_out")
    rm -f "$watch_out"
    labels+=($([ -n "$shown" ] && echo $((shown - moved)) || echo 9999))
  done
  ctl "$quik" quotes RIZ1 150000 150010 1000 >/dev/null
  wait_until 5 shows_at "$title" "$offer_at" 150010 || true

  presses=()
  for _ in $(seq "$rounds"); do
    before=$(journal_count "$quik")
    front "$terminal" "${terminal_blank[@]}"
    pressed=$(now_ms)
    xdotool key F2
    seen=$(lines_at_least $((before + 1)))
    presses+=($((seen - pressed)))
    wait_until 5 position_is RIZ1 1 || true
    flat_again
  done

  press F11
  wait_until 3 caption_is "$title" "Velkor(52458)(T,)" || true
  takes=()
  for _ in $(seq "$rounds"); do
    before=$(journal_count "$quik")
    press F2
    filled=$(lines_at_least $((before + 1)))
    placed=$(lines_at_least $((before + 2)))
    takes+=($((placed - filled)))
    wait_until 5 has_orders || true
    flat_again
  done

  press F12
  wait_until 3 caption_is "$title" "Velkor(52458)(T,S)" || true
  press F2
  wait_until 5 position_is RIZ1 1 || true
  wait_until 5 has_orders || true
  sleep 2
  active_velkor=() active_server=()
  for _ in 1 2 3; do
    active_velkor+=("$(cpu 5 $velkor_pids)")
    active_server+=("$(cpu 5 $server_pids)")
  done
  flat_again

  stops=() stops_after=()
  for _ in $(seq "$rounds"); do
    ctl "$quik" quotes RIZ1 150000 150010 1000 >/dev/null
    wait_until 5 shows_at "$title" "$offer_at" 150010 || true
    press F2
    wait_until 5 position_is RIZ1 1 || true
    wait_until 5 has_orders || true
    sleep 0.3 # the engine is asleep again
    before=$(journal_count "$quik")
    reached=$(now_ms)
    ctl "$quik" quotes RIZ1 149930 149940 1000 >/dev/null
    returned=$(now_ms)
    # The take-profit makes way first; then the stop.
    placed=$(new_order_since "$before")
    stops+=($((placed - reached)))
    stops_after+=($((placed - returned)))
    wait_until 5 position_is RIZ1 0 || flat_again
    wait_until 5 no_orders || true
  done
  press F11 F12
  stop_velkor "$title"
  stop_terminal "$quik"
  table+=("$n|move -> label ms|$(stats "${labels[@]}")")
  table+=("$n|press -> transaction ms|$(stats "${presses[@]}")")
  table+=("$n|fill -> take-profit ms|$(stats "${takes[@]}")")
  table+=("$n|trigger -> stop ms|$(stats "${stops[@]}")")
  table+=("$n|  from quikctl's return|$(stats "${stops_after[@]}")")
  table+=("$n|idle CPU % Velkor|$(stats "${idle_velkor[@]}")")
  table+=("$n|idle CPU % wineserver|$(stats "${idle_server[@]}")")
  table+=("$n|active CPU % Velkor|$(stats "${active_velkor[@]}")")
  table+=("$n|active CPU % wineserver|$(stats "${active_server[@]}")")
done
printf '%-8s %-26s %s\n' trades figure "median / p95 / min-max"
for row in "${table[@]}"; do
  IFS='|' read -r n what figures <<<"$row"
  printf '%-8s %-26s %s\n' "$n" "$what" "$figures"
done
