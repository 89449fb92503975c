#!/usr/bin/env bash
# The position is closed elsewhere while Velkor cannot trade: once while the library's link is
# down, once while the terminal has no server (and refuses every transaction). Each time the take-profit's cancel cannot go through at first and is tried again
# until it does; the take-profit never fills later, and nothing of Velkor's stays live when flat.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/exit_session.bash"
start_exit_session exits_fill_during_blip

for fault in dll server; do
  echo "-- long 2 with its take-profit"
  ctl "$quik" quotes RIZ1 150000 150010 1000 >/dev/null
  press F2
  check "position 2" wait_until 5 position_is RIZ1 2
  check "take-profit live" wait_until 5 orders_are "RIZ1 S 150110 2/2"

  echo "-- $fault drops; the position is closed elsewhere: flat"
  ctl "$quik" "$fault" drop >/dev/null
  sleep 0.3
  ctl "$quik" position SPBFUT RIZ1 0 >/dev/null
  check "flat while $fault is down" wait_until 5 position_is RIZ1 0
  sleep 1.5
  check "the take-profit is still live" orders_are "RIZ1 S 150110 2/2"
  shot "exits_fill_during_blip_$fault"

  echo "-- $fault restored"
  ctl "$quik" "$fault" restore >/dev/null
  check "the take-profit is cancelled" wait_until 15 orders_are ""
  check "exits fit the position" exits_fit "$quik"
  ctl "$quik" quotes RIZ1 150200 150210 1000 >/dev/null # through the old take-profit's price
  sleep 0.6
  check "still flat" position_is RIZ1 0
done
end_exit_session exits_fill_during_blip
