#!/usr/bin/env bash
# The kill switch and the day's loss limit through outages, beside the practice terminal, the
# keys pressed as a trader's keyboard would. The loss limit reached while the library's link is
# down sends nothing, says so in red, and once the link is back cancels our own orders before it
# closes: flat, nothing of ours left. The kill key during a dropped link and during a lost
# server, long and short, the same: the cancel of all and the close go once the link returns,
# and the job says it is done; a restart of Velkor meanwhile takes the close up again. The kill
# key works after the stop button too. After every step
# the terminal's live orders of ours fit the position, and one close was enough: none went
# twice to take the position past flat.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/exit_session.bash"
log_has() { grep -qF -- "$1" "$work"/logs/velkor-*.log 2>/dev/null; }
log_count() { cat "$work"/logs/velkor-*.log 2>/dev/null | grep -cF -- "$1" || true; }
count_above() { [ "$("${@:2}")" -gt "$1" ]; }
# The first tab's two red message lines.
line1_at=12,226
line2_at=12,239
# unfinished WHY: the red lines say the job has not finished, and why.
unfinished() {
  shows_at "$title" "$line1_at" "Аварийное закрытие не завершено:" &&
    shows_at "$title" "$line2_at" "$1"
}
done_words="Аварийное закрытие завершено: позиция закрыта, заявок Velkor не осталось"
kill_all='TRANS_ID=1000;ACTION=KILL_ALL_FUTURES_ORDERS;CLASSCODE=SPBFUT;SECCODE=RIZ1;ACCOUNT=SPBFUT;BASE_CONTRACT=RTS;'
# The lines from 22 on: the exits (F11 take-profit, F12 stop), breakeven and trailing off, the
# kill switch on F10 (33), the tests' rate, the storm count, no largest positions, and a loss
# limit of 100 for RIZ1 (42).
start_practice_velkor kill_outages 100 70 50 122 123 0 0 FALSE 100 10 0 121 "${test_rate[@]}" \
  20 0 0 0 0 0 100 0 0 0 0

echo "-- the loss limit reached while the library's link is down"
press F11
check "take-profit on" wait_until 3 caption_is "$title" "Velkor(52458)(T,)"
press F2
check "long 2" wait_until 5 position_is RIZ1 2
check "the take-profit rests" wait_until 5 orders_are "RIZ1 S 150110 2/2"
press F5 # a sell of 2 placed 50 above the offer: it waits in the book
# The trader's own sell closes the whole position: the take-profit makes way for it.
check "the placed sell rests alone" wait_until 5 orders_are "RIZ1 S 150060 2/2"
check "the take-profit cancelled" wait_until 5 grep -qE '^TRANS_ID=[0-9]+6;ACTION=KILL_ORDER' "$quik/journal.txt"
placed=$(order_number S 150060)
ctl "$quik" dll drop >/dev/null
check "the link is gone" wait_until 5 window_shows "$title" "Квик не найден"
before=$(sent_count)
ctl "$quik" move RIZ1 -8 >/dev/null # bid 149920: the day at -180
check "the limit acts" wait_until 5 log_has "Лимит убытка за день RIZ1: -180 при пределе 100"
check "it says in red that it cannot finish" wait_until 5 unfinished \
  "нет связи с квиком; повторю, когда связь вернётся"
check "in red" red_text "$title" "нет связи с квиком; повторю, когда связь вернётся"
check "the journal says so" log_has \
  "Аварийное закрытие не завершено: нет связи с квиком; повторю, когда связь вернётся"
shot outage_loss_link_down
sleep 1
check "nothing could be sent" test "$(sent_count)" -eq "$before"
check "still long 2" position_is RIZ1 2
ctl "$quik" dll restore >/dev/null
check "our placed sell cancelled" wait_until 10 sent_since_matches "$before" \
  "^TRANS_ID=8;ACTION=KILL_ORDER;ORDER_KEY=$placed;"
check "closed at the bid less 30" wait_until 5 sent_since_matches "$before" \
  '^TRANS_ID=9;ACTION=NEW_ORDER;.*OPERATION=S;PRICE=149890;QUANTITY=2;TYPE=L;'
check "the placed sell's cancel went before the close" before_since "$before" \
  "^TRANS_ID=8;ACTION=KILL_ORDER;ORDER_KEY=$placed;" '^TRANS_ID=9;ACTION=NEW_ORDER'
check "no cancel of every order: only ours" test -z "$(first_since "$before" 'KILL_ALL')"
check "one close only" test "$(journal_since "$before" | grep -c '^TRANS_ID=9;')" -eq 1
check "flat" wait_until 5 position_is RIZ1 0
check "nothing of ours left" wait_until 5 orders_are ""
check "the job is done" wait_until 5 log_has "$done_words"
check "the first tab says so" wait_until 5 shows_at "$title" "$line1_at" "Аварийное закрытие завершено:"
check "exits fit the position" exits_fit "$quik"
check "the exits switched off" wait_until 3 caption_is "$title" "Velkor(52458)(,)"
shot outage_loss_done
show_tab() {
  front "$velkor" "${velkor_blank[@]}"
  xdotool mousemove --window "$velkor" "$1" 10 click 1
  sleep 0.3
}
show_tab 402
check "the Risk tab: the day beside its limit" wait_until 5 window_shows "$title" \
  "-180, лимит достигнут"
shot outage_risk_tab
show_tab 28

# kill_through FAULT LABEL WHY POSITION [restart]: the position set, the fault brought on, the
# kill key pressed; nothing goes while the fault lasts, the red lines say why (and with
# "restart", Velkor is closed and started again meanwhile, as a trader might); the fault taken
# away, the cancel of all and the close go, and the job ends flat with nothing of ours left.
kill_through() {
  local fault=$1 label=$2 why=$3 position=$4 restart=${5:-} done_before sent_before close
  echo "-- the kill key with the $fault link lost, position $position"
  ctl "$quik" position SPBFUT RIZ1 "$position" >/dev/null
  check "position $position" wait_until 5 position_is RIZ1 "$position"
  # The market is paused: the quotes stay as they are until the close trades.
  local quote bid offer
  quote=$(ctl "$quik" quote RIZ1)
  bid=$(sed -E 's/.*bid=([0-9]+).*/\1/' <<<"$quote")
  offer=$(sed -E 's/.*offer=([0-9]+).*/\1/' <<<"$quote")
  if [ "$position" -gt 0 ]; then
    close="OPERATION=S;PRICE=$((bid - 30));QUANTITY=$position;"
  else
    close="OPERATION=B;PRICE=$((offer + 30));QUANTITY=$((-position));"
  fi
  ctl "$quik" "$fault" drop >/dev/null
  check "Velkor sees it" wait_until 5 window_shows "$title" "$label"
  sent_before=$(sent_count)
  done_before=$(log_count "$done_words")
  press F10
  check "it says in red that it cannot finish" wait_until 5 unfinished "$why"
  check "in red" red_text "$title" "$why"
  shot "outage_kill_${fault}_${position}"
  sleep 1
  check "nothing went" test "$(sent_count)" -eq "$sent_before"
  check "the position kept" position_is RIZ1 "$position"
  if [ -n "$restart" ]; then
    stop_velkor "$title"
    start_velkor "$work"
    check "Velkor opens again" probe wait "$title" 30
    check "and takes the close up again" wait_until 10 log_has \
      "Аварийное закрытие не было завершено до перезапуска: продолжаю"
    check "still saying why in red" wait_until 10 unfinished "$why"
    shot "outage_kill_${fault}_restarted"
    velkor=$(x_window "$title")
  fi
  ctl "$quik" "$fault" restore >/dev/null
  check "every order of the account cancelled" wait_until 10 sent_since_line "$sent_before" \
    "$kill_all"
  check "closed at the best price and 30" wait_until 5 sent_since_matches "$sent_before" \
    "^TRANS_ID=9;ACTION=NEW_ORDER;.*$close"
  check "one close only" test "$(journal_since "$sent_before" | grep -c '^TRANS_ID=9;')" -eq 1
  check "flat" wait_until 5 position_is RIZ1 0
    check "nothing left in the book" wait_until 5 orders_are ""
  check "the job is done" wait_until 5 count_above "$done_before" log_count "$done_words"
  check "exits fit the position" exits_fit "$quik"
}

kill_through dll "Квик не найден" "нет связи с квиком; повторю, когда связь вернётся" 2
kill_through dll "Квик не найден" "нет связи с квиком; повторю, когда связь вернётся" -2
kill_through server "Квик не подключен" "нет связи с сервером; повторю, когда связь вернётся" 2
kill_through server "Квик не подключен" "нет связи с сервером; повторю, когда связь вернётся" -2
kill_through dll "Квик не найден" "нет связи с квиком; повторю, когда связь вернётся" 1 restart
probe click "$title" "Запуск" >/dev/null
check "started again" wait_until 5 window_shows "$title" "Остановка"

echo "-- the kill key after the stop button"
probe click "$title" "Остановка" >/dev/null
check "stopped" wait_until 5 window_shows "$title" "Запуск"
# The day is past its loss limit by now, and the lot that appears gets its entry price from the
# market: the loss limit may close it too, before or after the kill key. Between them one close.
ctl "$quik" position SPBFUT RIZ1 1 >/dev/null
check "long 1" wait_until 5 position_is RIZ1 1
before=$(sent_count)
press F2
sleep 0.7
check "a command's key sends nothing" test \
  "$(journal_since "$before" | grep -cvE '^TRANS_ID=(9|1000);')" -eq 0
press F10
check "the kill key still cancels all" wait_until 5 sent_since_line "$before" "$kill_all"
check "the lot closed" wait_until 5 sent_since_matches "$before" \
  '^TRANS_ID=9;ACTION=NEW_ORDER;.*OPERATION=S;PRICE=149890;QUANTITY=1;'
check "flat" wait_until 5 position_is RIZ1 0
sleep 1
check "by one close only" test "$(journal_since "$before" | grep -c '^TRANS_ID=9;')" -eq 1
check "still flat" position_is RIZ1 0
check "nothing left in the book" wait_until 5 orders_are ""
end_exit_session kill_outages
