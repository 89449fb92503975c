#!/usr/bin/env bash
# The library's link and the terminal's server drop and come back under a started Velkor: the
# labels turn red and back; the start button, the hotkeys and the caption stay truthful (still
# "Остановка", the caption timer follows the exit switches); a press while the link is down
# sends nothing and says why; once the link is back (Velkor connects again by itself) a press
# trades.
source "$(dirname "$0")/lib.sh"
trap 'wineserver -k 2>/dev/null || true' EXIT
work=$(new_practice_workdir link_drop)
quik="$work/quik"
title="Velkor("
offer_at=44,78

check "terminal starts" start_terminal "$quik" --paused
ctl "$quik" quotes RIZ1 150100 150110 1000 >/dev/null
start_velkor "$work"
check "window opens" probe wait "$title" 30
check "start pressed" probe click "$title" "Запуск"
check "quotes shown" wait_until 5 shows_at "$title" "$offer_at" 150110
velkor=$(x_window "$title")
front "$velkor" 230 200

ctl "$quik" dll drop >/dev/null
check "library link lost, in red" wait_until 5 red_text "$title" "Квик не найден"
check "server unknown, in red" wait_until 5 red_text "$title" "Квик не подключен"
check "the button still says the keys are on" window_shows "$title" "Остановка"
xdotool key F11
check "take-profit switched on, the caption says so" wait_until 3 caption_is "$title" "Velkor(52458)(T,)"
xdotool key F11
check "and off again" wait_until 3 caption_is "$title" "Velkor(52458)(,)"
before=$(journal_count "$quik")
xdotool key F2
check "a press says why it sends nothing" \
  wait_until 3 window_shows "$title" "Нет связи с квиком:"
check "and what to do" window_shows "$title" "заявка не отправлена; Velkor подключается снова"
sleep 0.5
check "nothing journaled" test "$(journal_count "$quik")" -eq "$before"
screenshot link_drop_lost

ctl "$quik" dll restore >/dev/null
check "library link back, not red" wait_until 5 not_red "$title" "Квик найден"
check "server back, not red" wait_until 5 not_red "$title" "Квик подключен"
xdotool key F2
check "a press after the restore trades" journal_line_is "$quik" $((before + 1)) \
  "TRANS_ID=1;ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=RIZ1;ACCOUNT=SPBFUT;OPERATION=B;PRICE=150130;QUANTITY=1;TYPE=L;"
screenshot link_drop_back

ctl "$quik" server drop >/dev/null
check "server lost, in red" wait_until 5 red_text "$title" "Квик не подключен"
ctl "$quik" server restore >/dev/null
check "server back, not red again" wait_until 5 not_red "$title" "Квик подключен"
stop_velkor "$title"
stop_terminal "$quik"
finish link_drop
