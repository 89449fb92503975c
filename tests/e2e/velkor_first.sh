#!/usr/bin/env bash
# Velkor started before the terminal: it says the terminal is not running and that it waits;
# when the terminal starts, Velkor becomes ready by itself (caption, start button, library
# connected) and trades, without a restart; the practice folder's kill key closes everything.
source "$(dirname "$0")/lib.sh"
trap 'wineserver -k 2>/dev/null || true' EXIT
work=$(new_practice_workdir velkor_first)
quik="$work/quik"
title="Velkor("

has_line_in_positions() { has_line "$(ctl "$quik" positions)" "SPBFUT RIZ1 ${1:-1}"; }

start_velkor "$work"
check "window opens" probe wait "$title" 30
dump=$(probe dump "$title")
check "no terminal yet" contains "$dump" "|Не запущен квик.|"
check "it waits for it" contains "$dump" "|Запустите квик: Velkor ждёт его и подключится сам|"
check "start button disabled" contains "$dump" "|Запуск|0|1|"
screenshot velkor_first_waiting

check "terminal starts" start_terminal "$quik" --paused
ctl "$quik" quotes RIZ1 150100 150110 1000 >/dev/null
check "ready by itself" wait_until 5 caption_is "$title" "Velkor(52458)"
check "start button enabled" contains "$(probe dump "$title")" "|Запуск|1|1|"
check "message lines cleared" lacks "$(probe dump "$title")" "Не запущен квик."
check "library connected" wait_until 5 not_red "$title" "Квик найден"
check "start pressed" probe click "$title" "Запуск"
check "quotes shown" wait_until 5 shows_at "$title" 44,78 150110
front "$(x_window "$title")" 230 200
xdotool key F2
check "a hotkey trades" journal_line_is "$quik" 1 \
  "TRANS_ID=1;ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=RIZ1;ACCOUNT=SPBFUT;OPERATION=B;PRICE=150130;QUANTITY=1;TYPE=L;"
screenshot velkor_first_ready
# The practice folder's settings put "Закрыть всё" on Pause.
check "long 1" wait_until 5 has_line_in_positions
xdotool key Pause
check "Pause cancels every order of the account" wait_until 5 grep -q \
  '^TRANS_ID=1000;ACTION=KILL_ALL_FUTURES_ORDERS;CLASSCODE=SPBFUT;SECCODE=RIZ1;' "$quik/journal.txt"
check "and closes the position" wait_until 5 grep -qE \
  '^TRANS_ID=9;ACTION=NEW_ORDER;.*OPERATION=S;PRICE=150050;QUANTITY=1;TYPE=L;' "$quik/journal.txt"
check "flat" wait_until 5 has_line_in_positions 0
check "opening locked" wait_until 3 window_shows "$title" "ОТКРЫТИЕ ЗАКРЫТО"
stop_velkor "$title"
stop_terminal "$quik"
finish velkor_first
