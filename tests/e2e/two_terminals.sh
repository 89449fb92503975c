#!/usr/bin/env bash
# Two terminals of one build run, in the folders quik and quik2, the second one started last so
# that its window comes first: Velkor, set to quik, reads and trades only quik's terminal, its
# quotes and its position, and journals nothing in quik2.
source "$(dirname "$0")/lib.sh"
trap 'wineserver -k 2>/dev/null || true' EXIT
work=$(new_practice_workdir two_terminals)
quik="$work/quik"
quik2="$work/quik2"
cp -r "$quik" "$quik2"
title="Velkor("

check "terminal quik starts" start_terminal "$quik" --paused
first_pid=$terminal_pid
ctl "$quik" quotes RIZ1 150100 150110 1000 >/dev/null
ctl "$quik" position SPBFUT RIZ1 1 >/dev/null
check "terminal quik2 starts" start_terminal "$quik2" --paused
second_pid=$terminal_pid
ctl "$quik2" quotes RIZ1 170100 170110 1000 >/dev/null
ctl "$quik2" position SPBFUT RIZ1 -5 >/dev/null
front "$(x_window "Практический терминал")" 400 30

start_velkor "$work"
check "window opens" probe wait "$title" 30
check "ready" wait_until 5 caption_is "$title" "Velkor(52458)"
check "start pressed" probe click "$title" "Запуск"
check "quik's offer" wait_until 5 shows_at "$title" 44,78 150110
check "quik's bid" shows_at "$title" 44,170 150100
check "quik's position" wait_until 5 shows_at "$title" 52,150 1
screenshot two_terminals
front "$(x_window "$title")" 230 200
xdotool key F7 # close the position: quik's long 1, not quik2's short 5
check "the close goes to quik, for quik's position" journal_line_is "$quik" 1 \
  "TRANS_ID=5;ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=RIZ1;ACCOUNT=SPBFUT;OPERATION=S;PRICE=150050;QUANTITY=1;TYPE=L;"
sleep 0.5
check "nothing in quik2's journal" test "$(journal_count "$quik2")" -eq 0
stop_velkor "$title"
terminal_pid=$second_pid
stop_terminal "$quik2"
terminal_pid=$first_pid
stop_terminal "$quik"
finish two_terminals
