#!/usr/bin/env bash
# Breakeven beside the practice terminal: a long position of two lots at 150010 with the stop
# on (activated 50 against the average and placed 50 from it, so its own price is its trigger),
# breakeven after 100 to 10 past the average, the stop at the market with the default slippage
# allowance of 50. The market up 200 moves the first tab's trigger from 149960 to 150020 and
# sends nothing; back down, the stop goes out once when the bid reaches 150020, as a sell at
# 149970 (the bid less the allowance), said so in the journal, and trades: flat, nothing of ours
# left. The trailing key switches trailing on and off, and the caption says so.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/exit_session.bash"
trap 'wineserver -k 2>/dev/null || true' EXIT
trigger_at=12,302 # the first tab's stop line, "стоп: ждёт уровня …"

nothing_sent_since() { [ "$(journal_count "$quik")" = "$1" ]; }
no_trigger_shown() { ! shows_like "$title" "$trigger_at" "ждёт уровня"; }

# Take-profit 100, stop activated 50 and placed 50 from the average; keys F11, F12; breakeven
# after 100 to +10; trailing off, 100 in steps of 10, switched by F10.
start_practice_velkor exits_breakeven 100 50 50 122 123 100 10 FALSE 100 10 121

press F12
check "stop on" wait_until 3 caption_is "$title" "Velkor(52458)(,S)"
check "no position, no trigger" no_trigger_shown
press F2
check "position 2" wait_until 5 position_is RIZ1 2
check "trigger at the activation" wait_until 5 shows_at "$title" "$trigger_at" "стоп: ждёт уровня 149960"
bought=$(journal_count "$quik")

echo "-- the market up 200 points"
ctl "$quik" move RIZ1 20 >/dev/null
check "trigger at breakeven" wait_until 5 shows_at "$title" "$trigger_at" "стоп: ждёт уровня 150020"
shot exits_breakeven_moved
sleep 0.5
check "the moved trigger sent nothing" nothing_sent_since "$bought"

echo "-- back down"
ctl "$quik" move RIZ1 -10 >/dev/null # bid 150100, still above the trigger
sleep 0.6
check "nothing sent above the trigger" nothing_sent_since "$bought"
check "the trigger stays" shows_at "$title" "$trigger_at" "стоп: ждёт уровня 150020"
ctl "$quik" move RIZ1 -8 >/dev/null # bid 150020: the trigger
check "the stop goes out at breakeven, at the market" journal_line_matches "$quik" $((bought + 1)) \
  "TRANS_ID=[0-9]+2;ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=RIZ1;ACCOUNT=SPBFUT;OPERATION=S;PRICE=149970;QUANTITY=2;TYPE=L;"
check "flat" wait_until 5 position_is RIZ1 0
check "nothing of ours left" wait_until 5 orders_are ""
check "exits fit the position" exits_fit "$quik"
check "the journal says where it went out" wait_until 5 log_has \
  "Стоп RIZ1: выставляется от безубытка 150020, продажа 2 по 149970"
check "no trigger once flat" wait_until 3 no_trigger_shown
sleep 1
stop=$(sed -n 's/.*Стоп RIZ1: заявка \([0-9]*\) завершена.*/\1/p' "$work"/logs/velkor-*.log | tail -n 1)
check "one transaction for the exit, and no more than a cancel of the filled stop" \
  only_cancels_of_since $((bought + 1)) "$stop"

echo "-- the trailing key"
press F10
check "trailing on in the caption" wait_until 3 caption_is "$title" "Velkor(52458)(,S,Тр)"
front "$velkor" "${velkor_blank[@]}"
xdotool mousemove --window "$velkor" 370 10 click 1 # the last tab, "Трейлинг"
shot exits_breakeven_trailing_tab
press F10
check "trailing off again" wait_until 3 caption_is "$title" "Velkor(52458)(,S)"
end_exit_session exits_breakeven
