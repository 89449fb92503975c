#!/usr/bin/env bash
# The first tab tells what Velkor holds in the market, beside the practice terminal: long two
# lots at 150010 with both exits on (take-profit 100, stop activated 70 and placed
# 50 from the average, resting as a limit), the exit lines under the buttons say the take-profit
# is placed and the stop waits for its level; the trader's own sell of both lots resting at
# 150060 is drawn on the price strip and both exits stand aside for it, until the trader cancels
# it in the terminal; the market down to the level places the stop and the take-profit stands
# aside for it.
# Each state is shot for the eye: the strip is drawn, not text a probe can read.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/exit_session.bash"
trap 'wineserver -k 2>/dev/null || true' EXIT
take_at=12,286 # the first tab's take-profit line
stop_at=12,302 # and its stop line

stop_as_limit=TRUE start_exit_session first_tab_exits
check "flat: both lines wait for a position" wait_until 5 shows_at "$title" "$take_at" \
  "тейк: ждёт позиции"
press F2
check "position 2" wait_until 5 position_is RIZ1 2
check "the take-profit placed" wait_until 5 shows_at "$title" "$take_at" \
  "тейк: выставлен, продажа 2 по 150110"
check "the stop waits for its level" wait_until 5 shows_at "$title" "$stop_at" \
  "стоп: ждёт уровня 149940"
check "exits fit the position" exits_fit "$quik"
shot first_tab_take_live

echo "-- the trader's own sell resting"
press F5
check "only the sell rests" wait_until 5 orders_are "RIZ1 S 150060 2/2"
check "the take-profit stands aside" wait_until 5 shows_at "$title" "$take_at" \
  "тейк: в стороне, позицию закрывают свои заявки"
check "what the own order leaves the exits" wait_until 5 window_shows "$title" \
  "свои заявки 2: выходов нет"
check "exits fit the position" exits_fit "$quik"
shot first_tab_own_order
ctl "$quik" cancel "$(order_number S 150060)" >/dev/null # by the trader, in the terminal
check "the take-profit back to two lots" wait_until 5 shows_at "$title" "$take_at" \
  "тейк: выставлен, продажа 2 по 150110"
check "exits fit the position" exits_fit "$quik"

echo "-- the market down to the stop's level"
ctl "$quik" move RIZ1 -7 >/dev/null # bid 149930 / offer 149940
check "the stop placed" wait_until 5 shows_at "$title" "$stop_at" \
  "стоп: выставлен, продажа 2 по 149960"
check "the take-profit stands aside" wait_until 5 shows_at "$title" "$take_at" \
  "тейк: в стороне, пока стоит стоп"
check "only the stop rests" wait_until 5 orders_are "RIZ1 S 149960 2/2"
check "exits fit the position" exits_fit "$quik"
shot first_tab_stop_placed

echo "-- closed by the trader"
press F7
check "flat" wait_until 5 position_is RIZ1 0
check "nothing of ours left" wait_until 5 orders_are ""
check "the lines wait again" wait_until 5 shows_at "$title" "$stop_at" "стоп: ждёт позиции"
end_exit_session first_tab_exits
