#!/usr/bin/env bash
# One jump of the market through both exits' prices fills one of them: once the stop rests the
# take-profit is gone, so the position ends flat, never turned.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/exit_session.bash"
# The stop rests as a limit at its own price: what this run checks is where it rests.
stop_as_limit=TRUE
start_exit_session exits_gap

press F2
check "position 2" wait_until 5 position_is RIZ1 2
check "take-profit live" wait_until 5 orders_are "RIZ1 S 150110 2/2"
ctl "$quik" move RIZ1 -7 >/dev/null # bid 149940: the stop's activation
check "the stop rests, the take-profit made way" wait_until 5 orders_are "RIZ1 S 149960 2/2"
check "exits fit the position" exits_fit "$quik"
ctl "$quik" quotes RIZ1 150200 150210 1000 >/dev/null # one jump through 149960 and 150110
check "flat, not short" wait_until 5 position_is RIZ1 0
check "nothing left" wait_until 5 orders_are ""
check "exits fit the position" exits_fit "$quik"
end_exit_session exits_gap
