#!/usr/bin/env bash
# The trader's limits beside the practice terminal, the keys pressed as a trader's keyboard
# would: a burst of presses past the order rate sends five and says why for the rest, and the
# cancel key pressed right after it still cancels; a press past the largest position is cut to it
# and the next one sends nothing; trades that lose past the day's limit make Velkor cancel its
# own orders (before its close goes), flatten and lock, after which opening keys send nothing and
# closing ones still work; the lock holds after a restart on the same day and is gone on the
# next; the kill key, pressed while an exit's placing awaits its answer, still cancels everything
# and flattens; the lock is lifted with the button and a confirmation.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/exit_session.bash"
box="=Velkor" # a message box's whole caption: the program's name
lock_file() { echo "$work/lock.ini"; }
sent_since() { [ "$(sent_count)" -gt "$1" ]; }
log_has() { grep -qF -- "$1" "$work"/logs/velkor-*.log 2>/dev/null; }
taken_down_by_velkor() {
  log_has "снята Velkor: аварийное закрытие" ||
    [ "$(log_count "Тейк-профит RIZ1: снимается: позиция закрыта")" -gt "$1" ]
}
log_count() { cat "$work"/logs/velkor-*.log 2>/dev/null | grep -cF -- "$1" || true; }
# test_count N COMMAND...: the command prints N.
test_count() {
  local want=$1
  shift
  [ "$("$@")" = "$want" ]
}
lines_since() { journal_since "$1" | grep -cE -- "$2" || true; }
# On the first tab: the position, the limits beside the offer, the day beside the bid.
position_at=52,150
lock_at=220,118
day_at=220,190
left_at=220,206

# show_tab X: the tab whose caption lies at X of the strip, clicked as the trader would.
show_tab() {
  front "$velkor" "${velkor_blank[@]}"
  xdotool mousemove --window "$velkor" "$1" 10 click 1
  sleep 0.3
}
work_tab=28
risk_tab=402
button_shown() { contains "$(probe dump "$title")" "Button|$1|1|1|"; }

# restart_with [LINE TEXT]...: Velkor closed (it writes every setting at exit), those lines of
# its settings set, and Velkor started again and trading.
restart_with() {
  stop_velkor "$title"
  while [ $# -ge 2 ]; do
    set_line "$work/options.ini" "$1" "$2"
    shift 2
  done
  start_velkor "$work"
  check "window opens" probe wait "$title" 30
  probe click "$title" "Запуск" >/dev/null
  check "started" wait_until 5 window_shows "$title" "Остановка"
  velkor=$(x_window "$title")
}

start_practice_velkor limits
# The limits' lines of the whole file Velkor writes at exit: F10 for the kill switch (33), five
# presses a minute (35); no largest position (37) and no loss limit (42) yet. The rate is tried
# by the minute, not by the second: seven presses fall within one minute however slowly a
# loaded machine delivers them, but not always within one second.
restart_with 33 121 35 5
check "the rate on the first tab" wait_until 3 window_shows "$title" "заявок 50/с, 5/мин"

echo "-- a burst of seven presses within a minute: five go"
before=$(sent_count)
refusal="Покупка не поставлена: не больше 5 заявок в минуту"
front "$terminal" "${terminal_blank[@]}"
xdotool key --delay 40 F4 F4 F4 F4 F4 F4 F4 # a buy of 2 placed 50 below the bid, each
# The last two presses are the refused ones: once both are in the log, all seven were handled.
check "the rest refused in the log" wait_until 10 test_count 2 log_count "$refusal"
check "five placed" wait_until 5 test_count 5 lines_since "$before" \
  '^TRANS_ID=5;ACTION=NEW_ORDER;.*OPERATION=B;PRICE=149950;QUANTITY=2'
check "nothing more" test "$(sent_count)" -eq $((before + 5))
check "the first tab says why" window_shows "$title" "не больше 5 заявок в минуту"
shot limits_rate
# Right after the burst, the rate reached: the way out is never held back.
before=$(sent_count)
press F6
check "the cancel key still cancels" wait_until 5 sent_since_line "$before" \
  'TRANS_ID=1000;ACTION=KILL_ALL_FUTURES_ORDERS;CLASSCODE=SPBFUT;SECCODE=RIZ1;ACCOUNT=SPBFUT;BASE_CONTRACT=RTS;'
check "the placed orders cancelled" wait_until 5 orders_are ""
# The rate back to the tests' own before anything else is pressed.
restart_with 35 "${test_rate[1]}"

echo "-- the largest position: 1 lot either way"
restart_with 37 1
check "the limit on the first tab" wait_until 3 window_shows "$title" "позиция до 1"
before=$(sent_count)
press F2
check "a buy of 2 cut to 1" journal_line_matches "$quik" $((before + 1)) \
  'TRANS_ID=1;ACTION=NEW_ORDER;.*OPERATION=B;PRICE=150030;QUANTITY=1;TYPE=L;'
check "position 1" wait_until 5 position_is RIZ1 1
check "the cut said in red" wait_until 3 red_text "$title" "Покупка урезана с 2 до 1:"
check "the cut in the log" log_has "Покупка урезана с 2 до 1: предел позиции 1, позиция 0"
shot limits_cut
press F2
sleep 0.7
check "at the limit a buy sends nothing" test "$(sent_count)" -eq $((before + 1))
check "and says why" window_shows "$title" "Покупка не отправлена:"
press F8 # reverse: sells 1 + 2, cut to the 2 that end short 1
check "the reverse cut to short 1" journal_line_matches "$quik" $((before + 2)) \
  'TRANS_ID=5;ACTION=NEW_ORDER;.*OPERATION=S;PRICE=149960;QUANTITY=2;TYPE=L;'
check "position -1" wait_until 5 position_is RIZ1 -1
press F7
check "closed" wait_until 5 position_is RIZ1 0

echo "-- the day's loss past its limit of 100: cancel, flatten, lock"
restart_with 42 100
# The trades so far: bought 150010, sold 2 at 150000, bought 150010: the day stands at -20.
check "the day's result" wait_until 5 shows_at "$title" "$day_at" "день: -20"
check "how far the limit is" shows_at "$title" "$left_at" "до лимита 80"
press F11
check "take-profit on" wait_until 3 caption_is "$title" "Velkor(52458)(T,)"
press F2
check "long 1" wait_until 5 position_is RIZ1 1
check "the take-profit rests" wait_until 5 orders_are "RIZ1 S 150110 1/1"
opened=$(sent_count)
press F5 # a sell placed 50 above the offer: it waits in the book and closes the whole position
# The trader's own closing sell leaves the take-profit no lots: it makes way.
check "the placed sell rests alone" wait_until 5 orders_are "RIZ1 S 150060 1/1"
check "the take-profit cancelled" wait_until 5 grep -qE '^TRANS_ID=[0-9]+6;ACTION=KILL_ORDER' "$quik/journal.txt"
placed=$(order_number S 150060)
before=$(sent_count)
ctl "$quik" move RIZ1 -8 >/dev/null # bid 149920: the day at -110
check "the placed sell cancelled as ours" wait_until 5 grep -qE \
  "^TRANS_ID=8;ACTION=KILL_ORDER;ORDER_KEY=$placed;" "$quik/journal.txt"
check "closed at the bid less 30" wait_until 5 grep -qE \
  '^TRANS_ID=9;ACTION=NEW_ORDER;.*OPERATION=S;PRICE=149890;QUANTITY=1;TYPE=L;' "$quik/journal.txt"
# Both exits of ours gone before the close, or the take-profit could fill beside it.
check "the take-profit's cancel went before the close" before_since "$opened" \
  '^TRANS_ID=[0-9]+6;ACTION=KILL_ORDER' '^TRANS_ID=9;ACTION=NEW_ORDER'
check "the placed sell's cancel went before the close" before_since "$before" \
  "^TRANS_ID=8;ACTION=KILL_ORDER;ORDER_KEY=$placed;" '^TRANS_ID=9;ACTION=NEW_ORDER'
check "flat" wait_until 5 position_is RIZ1 0
check "nothing of ours left" wait_until 5 orders_are ""
check "the journal says why" wait_until 3 log_has "Лимит убытка за день RIZ1: -110 при пределе 100"
check "locked on the first tab" wait_until 3 shows_at "$title" "$lock_at" "ОТКРЫТИЕ ЗАКРЫТО"
check "the limit reached" shows_at "$title" "$left_at" "лимит убытка достигнут"
check "the exits switched off" wait_until 3 caption_is "$title" "Velkor(52458)(,)"
check "the lock in its file" grep -q "lock=loss" "$(lock_file)"
shot limits_loss
before=$(sent_count)
press F2 F4 F5
sleep 0.7
check "opening keys send nothing" test "$(sent_count)" -eq "$before"
check "and say why" window_shows "$title" "открытие заблокировано (лимит убытка RIZ1)"
ctl "$quik" position SPBFUT RIZ1 1 >/dev/null
check "long 1 shown" wait_until 5 shows_at "$title" "$position_at" 1
press F7
check "the closing key still works" journal_line_matches "$quik" $((before + 1)) \
  'TRANS_ID=5;ACTION=NEW_ORDER;.*OPERATION=S;PRICE=149890;QUANTITY=1;TYPE=L;'
check "flat again" wait_until 5 position_is RIZ1 0

echo "-- a restart on the same day keeps the lock, the next day lifts it"
restart_with
check "still locked" wait_until 3 shows_at "$title" "$lock_at" "ОТКРЫТИЕ ЗАКРЫТО"
before=$(sent_count)
press F2
sleep 0.7
check "an opening key still sends nothing" test "$(sent_count)" -eq "$before"
# The lock as yesterday's. The practice terminal keeps the day's trades, which a new trading day
# would not: without a loss limit they lock nothing again.
sed -i "s/^day=.*/day=$(date -d yesterday +%Y%m%d)\r/" "$(lock_file)"
restart_with 42 0
check "a lock of yesterday is gone" wait_until 3 shows_at "$title" "$lock_at" ""
check "and so is its file" test ! -e "$(lock_file)"

echo "-- the kill key while the take-profit's placing awaits its answer"
ctl "$quik" move RIZ1 8 >/dev/null
press F11
check "take-profit on" wait_until 3 caption_is "$title" "Velkor(52458)(T,)"
ctl "$quik" replies hold >/dev/null
before=$(sent_count)
press F2
check "long 1" wait_until 5 position_is RIZ1 1
check "the take-profit's placing goes out" wait_until 5 sent_since_matches "$before" \
  '^TRANS_ID=[0-9]+5;ACTION=NEW_ORDER;.*OPERATION=S;PRICE=150110;QUANTITY=1'
before=$(sent_count)
press F10
check "all orders of the account cancelled" wait_until 5 sent_since_line "$before" \
  'TRANS_ID=1000;ACTION=KILL_ALL_FUTURES_ORDERS;CLASSCODE=SPBFUT;SECCODE=RIZ1;ACCOUNT=SPBFUT;BASE_CONTRACT=RTS;'
check "closed at the bid less 30" wait_until 5 sent_since_matches "$before" \
  '^TRANS_ID=9;ACTION=NEW_ORDER;.*OPERATION=S;PRICE=149970;QUANTITY=1;TYPE=L;'
check "flat" wait_until 5 position_is RIZ1 0
check "nothing left in the book" wait_until 5 orders_are ""
check "the exits switched off" wait_until 3 caption_is "$title" "Velkor(52458)(,)"
check "locked" wait_until 3 shows_at "$title" "$lock_at" "ОТКРЫТИЕ ЗАКРЫТО"
check "the kill switch in the log" log_has "Аварийное закрытие клавишей"
shot limits_kill
own_cancels=$(log_count "Тейк-профит RIZ1: снимается: позиция закрыта")
ctl "$quik" replies release >/dev/null
sleep 1
sent=$(sent_count)
sleep 1
check "the answers bring nothing more" test "$(sent_count)" -eq "$sent"
# The cancel of all takes the take-profit, or the engine, woken by its placing's answer, cancels
# it first itself: either way Velkor's own hand, and the side is not barred.
check "the take-profit went by Velkor's own hand" wait_until 5 taken_down_by_velkor "$own_cancels"
check "no one else was blamed for its cancel" test "$(log_count 'снята не Velkor')" -eq 0
check "the job is done" wait_until 5 log_has \
  "Аварийное закрытие завершено: позиция закрыта, заявок Velkor не осталось"
check "exits fit the position" exits_fit "$quik"

echo "-- the lock lifted with the button and a confirmation"
show_tab "$risk_tab"
check "the Risk tab: its button" wait_until 3 button_shown "Снять блокировку"
check "it says why the lock holds" window_shows "$title" "Закрыто: аварийное закрытие"
shot limits_risk_tab
probe click "$title" "Снять блокировку" >/dev/null
check "the trader is asked" wait_until 5 probe wait "$box" 1
shot limits_confirm
probe click "$box" "ОК" >/dev/null 2>&1 || probe click "$box" "OK" >/dev/null 2>&1 || true
check "unlocked" wait_until 5 window_shows "$title" "Блокировки нет"
show_tab "$work_tab"
check "nothing locked on the first tab" wait_until 5 shows_at "$title" "$lock_at" ""
check "the lifting in the log" wait_until 3 log_has "Блокировка снята трейдером"
before=$(sent_count)
press F2
check "an opening key trades again" wait_until 5 sent_since "$before"
end_exit_session limits
