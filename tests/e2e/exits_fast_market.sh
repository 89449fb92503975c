#!/usr/bin/env bash
# The exits in a fast market, with real keys: the stop at the market and distances off the price
# grid of 10 (take-profit 95, activation 75, stop 55). A gap through the stop, long and short,
# ends flat; every price sent lies on the grid and none is refused for it. A position carried
# over (set without a trade) gets its exits from the entry price shown on the first tab; one
# that shrinks elsewhere has its take-profit brought down, and cancelled once closed. A quick
# close and re-entry while the terminal holds its answers leaves one side's exit live, and the
# stop goes out only once the take-profit's cancel has been answered.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/exit_session.bash"
no_grid_refusal() { ! grep -q "кратна" "$quik/journal.txt"; }
start_practice_velkor exits_fast_market 95 75 55 122 123
press F11 F12
check "both exits on" wait_until 3 caption_is "$title" "Velkor(52458)(T,S)"

echo "-- long 2, then a gap through the stop"
press F2
check "long 2" wait_until 5 position_is RIZ1 2
check "take-profit on the grid: 150010 + 95 up to 150110" wait_until 5 orders_are "RIZ1 S 150110 2/2"
shot exits_fast_market_long
ctl "$quik" quotes RIZ1 149700 149710 1000 >/dev/null
check "the stop filled in the gap: flat" wait_until 5 position_is RIZ1 0
check "nothing left" wait_until 5 orders_are ""
check "exits fit the position" exits_fit "$quik"

echo "-- short 2, then a gap through the stop"
press F3
check "short 2" wait_until 5 position_is RIZ1 -2
check "take-profit on the grid: 149700 - 95 down to 149600" wait_until 5 orders_are "RIZ1 B 149600 2/2"
ctl "$quik" quotes RIZ1 150000 150010 1000 >/dev/null
check "the stop filled in the gap: flat" wait_until 5 position_is RIZ1 0
check "nothing left" wait_until 5 orders_are ""
check "exits fit the position" exits_fit "$quik"
check "every price on the grid" test -z "$(grep -oE 'PRICE=[0-9]+' "$quik/journal.txt" | grep -vE '0$')"
check "no price refused" no_grid_refusal

echo "-- a position carried over, without a trade"
ctl "$quik" position SPBFUT RIZ1 2 >/dev/null
check "its entry price shown" wait_until 5 window_shows "$title" "цена входа (принята): 150000"
check "take-profit from it: 150000 + 95 up to 150100" wait_until 5 orders_are "RIZ1 S 150100 2/2"
shot exits_fast_market_carried
ctl "$quik" quotes RIZ1 150200 150210 1000 >/dev/null
check "the take-profit filled: flat" wait_until 5 position_is RIZ1 0
check "exits fit the position" exits_fit "$quik"
ctl "$quik" quotes RIZ1 150000 150010 1000 >/dev/null

echo "-- a position that shrinks elsewhere, then is closed elsewhere"
press F2
check "long 2" wait_until 5 position_is RIZ1 2
check "its take-profit counts from the trade" wait_until 5 orders_are "RIZ1 S 150110 2/2"
ctl "$quik" position SPBFUT RIZ1 1 >/dev/null
check "the take-profit comes down to the position" wait_until 5 orders_are "RIZ1 S 150110 1/1"
check "exits fit the position" exits_fit "$quik"
ctl "$quik" position SPBFUT RIZ1 0 >/dev/null
check "and goes when it is closed" wait_until 5 orders_are ""
check "exits fit the position" exits_fit "$quik"

echo "-- a quick close and re-entry while the answers are held"
press F2
check "long 2" wait_until 5 position_is RIZ1 2
check "take-profit live" wait_until 5 orders_are "RIZ1 S 150110 2/2"
ctl "$quik" replies hold >/dev/null
press F3
check "flat" wait_until 5 position_is RIZ1 0
press F3
check "short 2" wait_until 5 position_is RIZ1 -2
sleep 1 # nothing may be placed for the new side while the old side's cancel is unanswered
check "one side live while the answers are held" test -z "$(live_orders | grep ' B ')"
ctl "$quik" replies release >/dev/null
check "the short's take-profit alone" wait_until 5 orders_are "RIZ1 B 149900 2/2"
check "exits fit the position" exits_fit "$quik"

echo "-- the stop waits for the take-profit's cancel to be answered"
take=$(order_number B 149900)
ctl "$quik" replies hold >/dev/null
sent=$(journal_count "$quik")
ctl "$quik" quotes RIZ1 150080 150090 1000 >/dev/null # the offer past the stop's trigger 150075
check "the take-profit's cancel sent" wait_until 5 sent_since_matches "$sent" \
  "ACTION=KILL_ORDER;ORDER_KEY=$take;"
sleep 1 # nothing more may go out while the cancel's answer is held
check "no stop while the cancel is unanswered" test "$(journal_count "$quik")" -eq $((sent + 1))
ctl "$quik" replies release >/dev/null
check "then the stop, at the market: flat" wait_until 5 position_is RIZ1 0
check "nothing left" wait_until 5 orders_are ""
check "exits fit the position" exits_fit "$quik"
end_exit_session exits_fast_market
