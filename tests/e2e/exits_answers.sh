#!/usr/bin/env bash
# The terminal's answers held back, delayed or refused while the trader acts: a side switched on
# while the take-profit's placing awaits its answer, a quick re-entry while the old take-profit's
# cancel awaits its answer, answers slower than the engine waits for them, and a refused cancel.
# Never a second exit order beside the first; at every check the exit orders fit the position.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/exit_session.bash"
# The stop rests as a limit at its own price: what this run checks is where it rests.
stop_as_limit=TRUE
start_exit_session exits_answers
engine_placings() { grep -cE '^TRANS_ID=[0-9]+5;ACTION=NEW_ORDER' "$quik/journal.txt" || true; }
placings_are() { [ "$(engine_placings)" -eq "$1" ]; }

echo "-- the stop switched off and on while the take-profit's placing awaits its answer"
ctl "$quik" replies hold >/dev/null
press F2
check "position 2" wait_until 5 position_is RIZ1 2
check "the take-profit's placing goes out" wait_until 5 placings_are 1
press F12 F12
check "the stop on again" wait_until 3 caption_is "$title" "Velkor(52458)(T,S)"
sleep 0.9
check "no second placing meanwhile" placings_are 1
ctl "$quik" replies release >/dev/null
sleep 0.9
check "one take-profit" orders_are "RIZ1 S 150110 2/2"
check "exits fit the position" exits_fit "$quik"

echo "-- flat and long again while the cancel awaits its answer"
ctl "$quik" replies hold >/dev/null
press F7
check "flat" wait_until 5 position_is RIZ1 0
check "the take-profit is cancelled in the terminal" wait_until 5 orders_are ""
ctl "$quik" quotes RIZ1 150000 150010 1000 >/dev/null
press F2
check "long 2 again" wait_until 5 position_is RIZ1 2
sleep 0.9
check "no take-profit before the cancel is answered" orders_are ""
ctl "$quik" replies release >/dev/null
check "the new position's take-profit" wait_until 5 orders_are "RIZ1 S 150110 2/2"
check "exits fit the position" exits_fit "$quik"

echo "-- answers slower than the engine waits for them"
ctl "$quik" replies delay 4500 >/dev/null
press F7
check "flat" wait_until 5 position_is RIZ1 0
ctl "$quik" quotes RIZ1 150000 150010 1000 >/dev/null
sleep 0.3
placings=$(engine_placings)
press F2
check "long 2" wait_until 5 position_is RIZ1 2
check "the take-profit placed once" wait_until 8 placings_are $((placings + 1))
sleep 5.5 # the answers come 4.5 s late, beyond the 3 s the engine waits before it asks the table
check "still one placing" placings_are $((placings + 1))
check "one take-profit" orders_are "RIZ1 S 150110 2/2"
ctl "$quik" replies release >/dev/null

echo "-- the take-profit's cancel refused once"
ctl "$quik" refuse 1 >/dev/null
ctl "$quik" move RIZ1 -7 >/dev/null # bid 149940: the stop's activation
check "the cancel tried again, the stop rests" wait_until 10 orders_are "RIZ1 S 149960 2/2"
check "exits fit the position" exits_fit "$quik"
check "the terminal used up its one refusal" \
  has_line "$(ctl "$quik" status | tr ' ' '\n')" "refuse=0"
end_exit_session exits_answers
