#!/usr/bin/env bash
# The terminal restarts under a running Velkor: killed, Velkor says it lost it, shows no quotes
# and trades nothing; started again, within five seconds Velkor reads the new process (quotes
# move again, the caption is right) and its library is connected again, so a hotkey trades at
# the new terminal's price.
source "$(dirname "$0")/lib.sh"
trap 'wineserver -k 2>/dev/null || true' EXIT
work=$(new_practice_workdir terminal_restart)
quik="$work/quik"
title="Velkor("
offer_at=44,78
bid_at=44,174

check "terminal starts" start_terminal "$quik" --paused
ctl "$quik" quotes RIZ1 150100 150110 1000 >/dev/null
start_velkor "$work"
check "window opens" probe wait "$title" 30
check "start pressed" probe click "$title" "Запуск"
check "quotes shown" wait_until 5 shows_at "$title" "$offer_at" 150110
velkor=$(x_window "$title")

kill_terminal
check "the loss is said" wait_until 5 window_shows "$title" "Квик потерян, ищу снова…"
check "no quotes while it is gone" shows_at "$title" "$offer_at" "------"
check "library link lost" wait_until 5 window_shows "$title" "Квик не найден"
check "still started" window_shows "$title" "Остановка"
front "$velkor" 230 200
xdotool key F2
check "a press says why it sends nothing" \
  wait_until 3 window_shows "$title" "Квик не читается:"
check "and why" window_shows "$title" "заявка не отправлена"
screenshot terminal_restart_lost

check "terminal starts again" start_terminal "$quik" --paused
ctl "$quik" quotes RIZ1 160100 160110 1000 >/dev/null
started=$(date +%s)
check "quotes of the new terminal within five seconds" wait_until 5 shows_at "$title" "$offer_at" 160110
check "bid too" shows_at "$title" "$bid_at" 160100
check "found again in $(($(date +%s) - started)) s" test $(($(date +%s) - started)) -le 5
check "caption right" wait_until 3 caption_is "$title" "Velkor(52458)(,)"
check "library connected again" wait_until 5 not_red "$title" "Квик найден"
ctl "$quik" move RIZ1 2 >/dev/null
check "quotes move again" wait_until 5 shows_at "$title" "$offer_at" 160130
screenshot terminal_restart_found
before=$(journal_count "$quik")
front "$velkor" 230 200
xdotool key F2
check "a hotkey trades at the new price" journal_line_is "$quik" $((before + 1)) \
  "TRANS_ID=1;ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=RIZ1;ACCOUNT=SPBFUT;OPERATION=B;PRICE=160150;QUANTITY=1;TYPE=L;"
check "position follows" wait_until 5 shows_at "$title" 52,150 1
stop_velkor "$title"
stop_terminal "$quik"
finish terminal_restart
