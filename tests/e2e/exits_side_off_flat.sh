#!/usr/bin/env bash
# The take-profit switched off while its order is live stays working, watched: the position
# closed by hotkey has it cancelled, and it never fills later.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/exit_session.bash"
start_exit_session exits_side_off_flat

press F2
check "position 2" wait_until 5 position_is RIZ1 2
check "take-profit live" wait_until 5 orders_are "RIZ1 S 150110 2/2"
press F11
check "take-profit off" wait_until 3 caption_is "$title" "Velkor(52458)(,S)"
sleep 0.6
check "its order stays" orders_are "RIZ1 S 150110 2/2"
press F7
check "flat" wait_until 5 position_is RIZ1 0
check "the take-profit is cancelled" wait_until 5 orders_are ""
check "exits fit the position" exits_fit "$quik"
ctl "$quik" quotes RIZ1 150200 150210 1000 >/dev/null # through the old take-profit's price
sleep 0.6
check "still flat" position_is RIZ1 0
end_exit_session exits_side_off_flat
