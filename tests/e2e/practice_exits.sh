#!/usr/bin/env bash
# The automatic exits beside the practice terminal, with the market paused. Both switched on (the
# take-profit's box clicked, the stop by its hotkey), a long position opened by hotkey gets its
# take-profit at once; the market falling to the activation distance, and not a step before,
# withdraws the take-profit and brings the stop (never both at once); the market coming back up
# to the stop fills it, and the position is flat with nothing left. The journal holds exactly
# these transactions, none twice, but for one cancel of the filled stop: the engine may read the
# position flat before the fill's report comes, and cancelling then is the safe side (the
# terminal refuses it). A trade in another contract, later, moves nothing in RIZ1.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/exit_session.bash"
# A run cut short leaves no program behind to answer the next script's probe.
trap 'wineserver -k 2>/dev/null || true' EXIT
position_at=52,150
average_at=164,150

engine_order() { # SUFFIX SIDE PRICE QUANTITY: a placing by the engine, any time of day
  echo "TRANS_ID=[0-9]+$1;ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=RIZ1;ACCOUNT=SPBFUT;OPERATION=$2;PRICE=$3;QUANTITY=$4;TYPE=L;"
}
# The engine's identifier of journal line N, as the number the terminal keeps.
trans_id_of() { journal_line "$quik" "$1" | sed -E 's/^TRANS_ID=([0-9]+);.*/\1/'; }
# stamped_between N FROM TO: the time of day in the identifier of journal line N (hhmmss, then a
# count within the second and the kind's digit) lies between FROM and TO (TO before FROM when
# midnight came between them).
stamped_between() {
  local id stamp
  id=$(trans_id_of "$1")
  [[ $id =~ ^[0-9]+$ ]] || return 1
  stamp=$(printf '%06d' $((id / 1000)))
  if [[ $3 < $2 ]]; then
    [[ ! $stamp < $2 || ! $stamp > $3 ]]
  else
    [[ ! $stamp < $2 && ! $stamp > $3 ]]
  fi
}

shown_position_is() {
  shows_at "$title" "$position_at" "$1" && has_line "$(ctl "$quik" positions)" "SPBFUT RIZ1 $1"
}
live_orders_are() { [ "$(ctl "$quik" orders | awk '{ print $3, $4, $5 }')" = "$1" ]; }
# live_order SIDE PRICE TRANS_ID: the terminal has a live order of 2 lots for it.
live_order() { grep -qE "^[0-9]+ RIZ1 $1 $2 2/2 SPBFUT trans_id=$3\$" <<<"$(ctl "$quik" orders)"; }
order_rests() { [ -n "$(order_number "$1" "$2")" ]; }
# The stop rests as a limit at its own price: what this run checks is where it rests.
stop_as_limit=TRUE
start_practice_velkor practice_exits

echo "-- both exits on"
check "take-profit box clicked" probe click "$title" "Включить"
check "take-profit on" wait_until 3 caption_is "$title" "Velkor(52458)(T,)"
front "$terminal" "${terminal_blank[@]}"
xdotool key F12
check "stop on by its hotkey" wait_until 3 caption_is "$title" "Velkor(52458)(T,S)"

echo "-- a long position: the take-profit at once"
from=$(date +%H%M%S)
xdotool key F2
check "bought 2 at offer+20" journal_line_is "$quik" 1 \
  "TRANS_ID=1;ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=RIZ1;ACCOUNT=SPBFUT;OPERATION=B;PRICE=150030;QUANTITY=2;TYPE=L;"
check "position 2" wait_until 5 shown_position_is 2
check "average price 150010" wait_until 5 shows_at "$title" "$average_at" 150010
check "take-profit: sell 2 at 150110" journal_line_matches "$quik" 2 "$(engine_order 5 S 150110 2)"
check "take-profit stamped with the time of day" stamped_between 2 "$from" "$(date +%H%M%S)"
check "take-profit live in the terminal" wait_until 3 live_order S 150110 "$(trans_id_of 2)"
take=$(order_number S 150110)
shot practice_exits_take_profit

echo "-- the market falls: the take-profit makes way for the stop"
ctl "$quik" move RIZ1 -5 >/dev/null # bid 149950: 60 below the average
sleep 0.6                           # four of the engine's cycles
check "no stop 60 below the average" test "$(journal_count "$quik")" -eq 2
ctl "$quik" move RIZ1 -1 >/dev/null # bid 149940: the activation distance
check "take-profit withdrawn first" journal_line_matches "$quik" 3 \
  "TRANS_ID=[0-9]+6;ACTION=KILL_ORDER;ORDER_KEY=$take;CLASSCODE=SPBFUT;SECCODE=RIZ1;ACCOUNT=SPBFUT;TYPE=L;"
check "stop: sell 2 at 149960" journal_line_matches "$quik" 4 "$(engine_order 2 S 149960 2)"
check "stop live in the terminal" wait_until 3 live_order S 149960 "$(trans_id_of 4)"
check "only the stop is live" live_orders_are "S 149960 2/2"
stop=$(order_number S 149960)
check "exits fit the position" exits_fit "$quik"
check "caption: the take-profit stands aside" wait_until 3 caption_is "$title" "Velkor(52458)(t,S)"
shot practice_exits_stop

echo "-- the market comes back to the stop: flat"
ctl "$quik" quotes RIZ1 149960 149970 1000 >/dev/null
check "stop filled: position 0" wait_until 5 shown_position_is 0
check "no order left" wait_until 5 live_orders_are ""
check "caption: both exits ready again" wait_until 3 caption_is "$title" "Velkor(52458)(T,S)"
check "Velkor told of the stop's fill" wait_until 5 log_has "Стоп RIZ1: заявка $stop завершена"
shot practice_exits_flat
sleep 0.6 # the engine's cycles that follow send nothing more
check "the four transactions, and no more than a cancel of the filled stop" \
  only_cancels_of_since 4 "$stop"
after_flat=$(journal_count "$quik")

xdotool key F11 F12
check "both exits off" wait_until 3 caption_is "$title" "Velkor(52458)(,)"

echo "-- a trade in another contract"
ctl "$quik" quotes EDZ1 1.1700 1.1701 1000 >/dev/null
choose_contract Down 3
check "EDZ1 chosen" wait_until 5 window_shows "$title" "EDZ1"
front "$terminal" "${terminal_blank[@]}"
xdotool key F4
check "a buy of EDZ1 placed below the market" journal_line_matches "$quik" $((after_flat + 1)) \
  "TRANS_ID=5;ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=EDZ1;ACCOUNT=SPBFUT;OPERATION=B;PRICE=1[.,]165;QUANTITY=2;TYPE=L;"
check "the EDZ1 buy rests" wait_until 3 order_rests B 1.165
choose_contract Up 3
check "back to RIZ1" wait_until 5 window_shows "$title" "RIZ1"
front "$terminal" "${terminal_blank[@]}"
xdotool key F11 F12
check "both exits on again, flat in RIZ1" wait_until 3 caption_is "$title" "Velkor(52458)(T,S)"
ctl "$quik" fill "$(order_number B 1.165)" >/dev/null
sleep 0.6 # four of the engine's cycles
check "the EDZ1 trade sends nothing for RIZ1" test "$(journal_count "$quik")" -eq $((after_flat + 1))
check "RIZ1 stays flat" has_line "$(ctl "$quik" positions)" "SPBFUT RIZ1 0"
shot practice_exits_other_contract
xdotool key F11 F12
stop_velkor "$title"
ctl "$quik" exit >/dev/null
check "terminal exits" wait_until 10 exited "$terminal_pid"
finish practice_exits
