#!/usr/bin/env bash
# The terminal restarts under a running Velkor, with a position and a resting order: killed,
# Velkor says at once that it lost it, shows no quotes, no position and no average, and trades
# nothing; started again, the terminal has its day back (the position, the resting order under
# its own number) as a real one gets it from its server, and within five seconds Velkor reads the
# new process (quotes move again, the caption is right), its library is connected again and told
# the day's orders, so a hotkey trades at the new terminal's price. The day can still be cleared.
source "$(dirname "$0")/lib.sh"
trap 'wineserver -k 2>/dev/null || true' EXIT
work=$(new_practice_workdir terminal_restart)
quik="$work/quik"
title="Velkor("
offer_at=44,78
bid_at=44,170
position_at=52,150
log_has() { grep -qF -- "$1" "$work"/logs/velkor-*.log 2>/dev/null; }
log_count() { cat "$work"/logs/velkor-*.log 2>/dev/null | grep -cF -- "$1" || true; }
live_orders() { ctl "$quik" orders | wc -l; }
position_is() { has_line "$(ctl "$quik" positions)" "SPBFUT RIZ1 $1"; }

check "terminal starts" start_terminal "$quik" --paused
ctl "$quik" quotes RIZ1 150100 150110 1000 >/dev/null
start_velkor "$work"
check "window opens" probe wait "$title" 30
check "start pressed" probe click "$title" "Запуск"
check "quotes shown" wait_until 5 shows_at "$title" "$offer_at" 150110
check "told the day's orders at start" wait_until 5 log_has "Квик сообщил заявки дня: 0"
velkor=$(x_window "$title")

# A position of one lot and a sell resting in the book above the market.
front "$velkor" 230 200
xdotool key F2
check "long 1" wait_until 5 position_is 1
check "shown" wait_until 5 shows_at "$title" "$position_at" 1
xdotool key F5
check "a sell rests" wait_until 5 test "$(live_orders)" -eq 1
resting=$(ctl "$quik" orders)
check "the orders fit" exits_fit "$quik"

kill_terminal
check "the loss is said" wait_until 5 window_shows "$title" "Квик потерян, ищу снова…"
check "no quotes while it is gone" shows_at "$title" "$offer_at" "------"
check "no position either" shows_at "$title" "$position_at" ""
check "library link lost" wait_until 5 window_shows "$title" "Квик не найден"
check "still started" window_shows "$title" "Остановка"
screenshot terminal_restart_gone
front "$velkor" 230 200
xdotool key F2
check "a press says why it sends nothing" \
  wait_until 3 window_shows "$title" "Квик не читается:"
check "and what to do" window_shows "$title" "заявка не отправлена; Velkor ищет квик снова"
screenshot terminal_restart_lost

told=$(log_count "Квик сообщил заявки дня: 2")
check "terminal starts again" start_terminal "$quik" --paused
check "its day is back: the resting order, under its number" \
  has_line "$(ctl "$quik" orders)" "$resting"
check "and the position" position_is 1
# Lower, so that the resting sell stays where it is.
ctl "$quik" quotes RIZ1 150000 150010 1000 >/dev/null
started=$(date +%s)
check "quotes of the new terminal within five seconds" wait_until 5 shows_at "$title" "$offer_at" 150010
check "bid too" shows_at "$title" "$bid_at" 150000
check "found again in $(($(date +%s) - started)) s" test $(($(date +%s) - started)) -le 5
check "caption right" wait_until 3 caption_is "$title" "Velkor(52458)(,)"
check "library connected again" wait_until 5 not_red "$title" "Квик найден"
check "told the day's two orders again" \
  wait_until 5 test "$(log_count "Квик сообщил заявки дня: 2")" -gt "$told"
check "the position shown" wait_until 5 shows_at "$title" "$position_at" 1
check "nothing placed meanwhile" test "$(live_orders)" -eq 1
check "the orders still fit" exits_fit "$quik"
ctl "$quik" move RIZ1 2 >/dev/null
check "quotes move again" wait_until 5 shows_at "$title" "$offer_at" 150030
screenshot terminal_restart_found
before=$(journal_count "$quik")
front "$velkor" 230 200
xdotool key F3
check "a hotkey trades at the new price" wait_until 5 journal_has "$quik" $((before + 1))
check "selling at the bid less the offset" contains "$(journal_line "$quik" $((before + 1)))" \
  "ACCOUNT=SPBFUT;OPERATION=S;PRICE=150000;QUANTITY=1;TYPE=L;"
check "position follows" wait_until 5 shows_at "$title" "$position_at" 0
stop_velkor "$title"

# A new day, cleared while it runs, stays new across a restart.
check "the day is cleared" ctl "$quik" day clear
check "no orders" test "$(live_orders)" -eq 0
check "no positions" test -z "$(ctl "$quik" positions)"
stop_terminal "$quik"
check "terminal starts a third time" start_terminal "$quik" --paused
check "still no orders" test "$(live_orders)" -eq 0
check "still no positions" test -z "$(ctl "$quik" positions)"
stop_terminal "$quik"
finish terminal_restart
