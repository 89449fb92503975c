#!/usr/bin/env bash
# The library's link drops while a take-profit is live, the market passes the stop's activation,
# the link comes back: the take-profit makes way and the stop is placed, and the next position
# gets its exits as well. At every check the terminal's exit orders fit the position.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/exit_session.bash"
# The stop rests as a limit at its own price: what this run checks is where it rests.
stop_as_limit=TRUE
start_exit_session exits_link_blip

echo "-- long 2: the take-profit"
press F2
check "position 2" wait_until 5 position_is RIZ1 2
check "take-profit live" wait_until 5 orders_are "RIZ1 S 150110 2/2"

echo "-- the link drops; the market passes the activation"
ctl "$quik" dll drop >/dev/null
check "the library sees no terminal" wait_until 5 window_shows "$title" "Квик не найден"
ctl "$quik" move RIZ1 -7 >/dev/null # bid 149940
sleep 1.5
check "nothing changes while the link is down" orders_are "RIZ1 S 150110 2/2"
check "exits fit the position" exits_fit "$quik"
shot exits_link_blip_down

echo "-- the link comes back"
ctl "$quik" dll restore >/dev/null
check "the take-profit makes way, the stop rests" wait_until 15 orders_are "RIZ1 S 149960 2/2"
check "exits fit the position" exits_fit "$quik"
shot exits_link_blip_back

echo "-- the next position"
press F7
check "flat" wait_until 5 position_is RIZ1 0
check "the stop is cancelled" wait_until 5 orders_are ""
ctl "$quik" quotes RIZ1 150000 150010 1000 >/dev/null
press F2
check "long 2 again" wait_until 5 position_is RIZ1 2
check "its take-profit" wait_until 5 orders_are "RIZ1 S 150110 2/2"
check "exits fit the position" exits_fit "$quik"

echo "-- answers held back, then the link drops; flat while it is down"
press F7
check "flat for the next case" wait_until 5 position_is RIZ1 0
check "nothing live" wait_until 5 orders_are ""
ctl "$quik" replies hold >/dev/null
press F2
check "long 2 with answers held" wait_until 5 position_is RIZ1 2
check "the take-profit stands, its answer held" wait_until 5 orders_are "RIZ1 S 150110 2/2"
ctl "$quik" dll drop >/dev/null
check "the library sees no terminal again" wait_until 5 window_shows "$title" "Квик не найден"
ctl "$quik" position SPBFUT RIZ1 0 >/dev/null # closed elsewhere while the link is down
ctl "$quik" replies release >/dev/null
ctl "$quik" dll restore >/dev/null
check "the unanswered take-profit is cancelled once flat" wait_until 15 orders_are ""
ctl "$quik" quotes RIZ1 150200 150210 1000 >/dev/null # through its price
sleep 0.6
check "still flat" position_is RIZ1 0
check "exits fit the position" exits_fit "$quik"
end_exit_session exits_link_blip
