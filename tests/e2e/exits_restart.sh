#!/usr/bin/env bash
# Velkor killed with its exits live in the terminal, and the terminal killed under it: the next
# run takes the orders its file names over (the library's first report proves them live under
# the same identifiers), places no second set beside them with the exits off or on, and cancels
# them once the trader is flat; a terminal started again with its day back has the same exits
# watched, nothing doubled; one that comes back without the take-profit has it settled as gone
# within seconds and a new one placed. After every step the position is where the trader took it and
# Velkor's live orders fit it.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/exit_session.bash"
# The stop rests as a limit at its own price, so that it can be left resting.
stop_as_limit=TRUE
start_exit_session exits_restart

# kill_velkor: Velkor's process ends at once, as a crash or the task manager would end it.
kill_velkor() {
  kill -9 "$velkor_pid" 2>/dev/null
  wait "$velkor_pid" 2>/dev/null || true
  check "Velkor is gone" wait_until 5 test -z "$(x_window "$title")"
}
# restart_velkor: started again in its folder and its button pressed; its exits start off.
restart_velkor() {
  start_velkor "$work"
  check "window opens again" probe wait "$title" 30
  check "start pressed" probe click "$title" "Запуск"
  check "started" wait_until 5 window_shows "$title" "Остановка"
  velkor=$(x_window "$title")
}
buy_of_three() { live_orders | grep -qE '^RIZ1 B [0-9]+ 3/3$'; }
taken_over() { [ "$(cat "$work"/logs/velkor-*.log 2>/dev/null | grep -cF -- "взята под наблюдение")" -ge "$1" ]; }

# 1. Killed with its take-profit live.
press F2
check "long 2" wait_until 5 position_is RIZ1 2
check "take-profit live" wait_until 5 orders_are "RIZ1 S 150110 2/2"
check "its file names it" grep -q "^order=T;S;SPBFUT;RIZ1;" "$work/exit_orders.ini"
kill_velkor
check "the take-profit stays in the terminal" orders_are "RIZ1 S 150110 2/2"
restart_velkor
check "taken over" wait_until 5 taken_over 1
check "exits off" caption_is "$title" "Velkor(52458)(,)"
sleep 0.6
check "nothing beside it with the exits off" orders_are "RIZ1 S 150110 2/2"
press F11 F12
check "both exits on" wait_until 3 caption_is "$title" "Velkor(52458)(T,S)"
sleep 0.6
check "one set of exits with them on" orders_are "RIZ1 S 150110 2/2"
check "exits fit the position" exits_fit "$quik"
press F7
check "flat" wait_until 5 position_is RIZ1 0
check "the old take-profit is cancelled" wait_until 5 orders_are ""
ctl "$quik" quotes RIZ1 150200 150210 1000 >/dev/null # through its price
sleep 0.6
check "still flat" position_is RIZ1 0
check "its file is gone" test ! -e "$work/exit_orders.ini"

# 2. Killed with its stop resting.
ctl "$quik" quotes RIZ1 150000 150010 1000 >/dev/null
press F2
check "long 2 again" wait_until 5 position_is RIZ1 2
check "take-profit live again" wait_until 5 orders_are "RIZ1 S 150110 2/2"
ctl "$quik" move RIZ1 -7 >/dev/null # bid 149940: the stop's activation
check "the stop rests" wait_until 5 orders_are "RIZ1 S 149960 2/2"
kill_velkor
restart_velkor
check "the stop taken over" wait_until 5 taken_over 2
sleep 0.6
check "nothing beside the stop" orders_are "RIZ1 S 149960 2/2"
press F11 F12
check "both exits on again" wait_until 3 caption_is "$title" "Velkor(52458)(t,S)"
sleep 0.6
check "still one set" orders_are "RIZ1 S 149960 2/2"
check "exits fit the position" exits_fit "$quik"
shot exits_restart_stop_taken_over
press F7
check "flat again" wait_until 5 position_is RIZ1 0
check "nothing live" wait_until 5 orders_are ""
check "exits fit the position" exits_fit "$quik"

# 3. The terminal killed and started again with the take-profit live.
ctl "$quik" quotes RIZ1 150000 150010 1000 >/dev/null
press F2
check "long 2 a third time" wait_until 5 position_is RIZ1 2
check "take-profit live a third time" wait_until 5 orders_are "RIZ1 S 150110 2/2"
kill_terminal
check "the loss is said" wait_until 5 window_shows "$title" "Квик потерян, ищу снова…"
check "terminal starts again" start_terminal "$quik" --paused
terminal=$(x_window "Практический терминал")
check "its day is back" orders_are "RIZ1 S 150110 2/2"
check "library connected again" wait_until 5 not_red "$title" "Квик найден"
check "the exits show again" wait_until 5 caption_is "$title" "Velkor(52458)(T,S)"
sleep 0.6
check "nothing doubled" orders_are "RIZ1 S 150110 2/2"
check "exits fit the position" exits_fit "$quik"
press F7
check "flat a third time" wait_until 5 position_is RIZ1 0
check "the take-profit is still watched and cancelled" wait_until 5 orders_are ""
check "exits fit the position" exits_fit "$quik"

# 4. The terminal comes back without the take-profit (its table rebuilt without it): Velkor
# looks for it a bounded time, settles it as gone and protects the position anew.
ctl "$quik" quotes RIZ1 150000 150010 1000 >/dev/null
press F2
check "long 2 a fourth time" wait_until 5 position_is RIZ1 2
check "take-profit live a fourth time" wait_until 5 orders_are "RIZ1 S 150110 2/2"
gone=$(order_number S 150110)
kill_terminal
check "the loss is said again" wait_until 5 window_shows "$title" "Квик потерян, ищу снова…"
# The last order of the day, so the orders stay numbered in turn.
sed -i "/^O $gone /d" "$quik/practice.day"
check "terminal starts without it" start_terminal "$quik" --paused
terminal=$(x_window "Практический терминал")
check "no order in it" orders_are ""
check "the position is back" position_is RIZ1 2
check "the lost take-profit is settled as gone" wait_until 10 log_has "считается снятой"
check "exits again" wait_until 5 orders_are "RIZ1 S 150110 2/2"
check "the caption keeps both sides" caption_is "$title" "Velkor(52458)(T,S)"
check "exits fit the position" exits_fit "$quik"
press F7
check "flat a fourth time" wait_until 5 position_is RIZ1 0
check "nothing live at the end" wait_until 5 orders_are ""
check "exits fit the position" exits_fit "$quik"

# 5. A short carried over from an earlier day, with its take-profit live, and Velkor killed; the
# market moves, and Velkor starts again while the library's link is down. Nothing goes while the
# link is down; once it is back the old take-profit is taken over, never doubled, and the
# position closes only through it.
ctl "$quik" quotes RIZ1 150000 150010 1000 >/dev/null
ctl "$quik" position SPBFUT RIZ1 -3 >/dev/null
check "short 3 carried" wait_until 5 position_is RIZ1 -3
check "its entry price taken" wait_until 10 log_has "от цены входа 150010"
check "its take-profit" wait_until 5 orders_are "RIZ1 B 149910 3/3"
adopted=$(cat "$work"/logs/velkor-*.log | grep -cF -- "взята под наблюдение")
kill_velkor
ctl "$quik" quotes RIZ1 150040 150050 1000 >/dev/null
ctl "$quik" dll drop >/dev/null
before=$(sent_count)
restart_velkor
check "the link is down" wait_until 5 window_shows "$title" "Квик не найден"
press F11 F12
sleep 1
check "nothing went while the link is down" test "$(sent_count)" -eq "$before"
check "the take-profit alone" orders_are "RIZ1 B 149910 3/3"
ctl "$quik" dll restore >/dev/null
check "taken over once the link is back" wait_until 10 taken_over $((adopted + 1))
sleep 1
check "one exit for the carried short" test "$(live_orders | wc -l)" -eq 1
check "a buy of the 3 lots" wait_until 5 buy_of_three
check "still short 3" position_is RIZ1 -3
check "exits fit the position" exits_fit "$quik"
shot exits_restart_carried
ctl "$quik" quotes RIZ1 149800 149810 1000 >/dev/null # down through the take-profit
check "flat through the take-profit" wait_until 5 position_is RIZ1 0
check "nothing live" wait_until 5 orders_are ""
ctl "$quik" quotes RIZ1 149600 149610 1000 >/dev/null
sleep 0.6
check "still flat" position_is RIZ1 0
check "exits fit the position" exits_fit "$quik"
end_exit_session exits_restart
