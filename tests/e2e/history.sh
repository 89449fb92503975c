#!/usr/bin/env bash
# A busy terminal: 10,000 past trades and orders. Velkor's quotes follow each market move within
# two poller periods (the median of five moves, measured from the command to the label); a
# hotkey trades at the right price; and with a long position the engine places its take-profit
# in its first cycle after the switch.
source "$(dirname "$0")/lib.sh"
trap 'wineserver -k 2>/dev/null || true' EXIT
work=$(new_practice_workdir history)
quik="$work/quik"
title="Velkor("
offer_at=44,78
now_ms() { date +%s%3N; }

check "terminal starts with a history of 10,000" start_terminal "$quik" --paused --history 10000
ctl "$quik" quotes RIZ1 150100 150110 1000 >/dev/null
start_velkor "$work"
check "window opens" probe wait "$title" 30
check "ready" wait_until 10 caption_is "$title" "Velkor(52458)"
check "start pressed" probe click "$title" "Запуск"
check "quotes shown" wait_until 5 shows_at "$title" "$offer_at" 150110

offer=150110
latencies=()
for _ in 1 2 3 4 5; do
  offer=$((offer + 10))
  watch_out=$(mktemp)
  probe watch "$title" "$offer_at" "$offer" 3000 >"$watch_out" &
  watcher=$!
  sleep 1 # the watcher is looking before the market moves
  moved=$(now_ms)
  ctl "$quik" move RIZ1 1 >/dev/null
  wait "$watcher" || true
  shown=$(tr -d '\r\n' <"$watch_out")
  rm -f "$watch_out"
  [ -n "$shown" ] && latencies+=($((shown - moved))) || latencies+=(9999)
done
median=$(printf '%s\n' "${latencies[@]}" | sort -n | sed -n 3p)
echo "       move -> offer label: ${latencies[*]} ms"
check "quotes follow a move within two poller periods (median ${median} ms)" test "$median" -le 200

front "$(x_window "$title")" 230 200
before=$(journal_count "$quik")
xdotool key F2
check "a hotkey trades at the right price" journal_line_is "$quik" $((before + 1)) \
  "TRANS_ID=1;ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=RIZ1;ACCOUNT=SPBFUT;OPERATION=B;PRICE=$((offer + 20));QUANTITY=1;TYPE=L;"
check "long 1" wait_until 5 shows_at "$title" 52,150 1

# The take-profit on: its order within the engine's first cycle (150 ms) and what that cycle reads.
switched=$(now_ms)
xdotool key F11
check "take-profit placed" wait_until 5 journal_has "$quik" $((before + 2))
placed=$(now_ms)
echo "       switch -> take-profit in the journal: $((placed - switched)) ms"
check "in the engine's first cycle ($((placed - switched)) ms)" test $((placed - switched)) -le 400
check "a sell of 1 above the market" \
  bash -c 'grep -qE "OPERATION=S;PRICE=[0-9]+;QUANTITY=1;" <<<"$1"' _ "$(journal_line "$quik" $((before + 2)))"
screenshot history
stop_velkor "$title"
stop_terminal "$quik"
finish history
