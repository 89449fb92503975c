#!/usr/bin/env bash
# Damaged settings and refused presses beside the practice terminal, as a trader meets them: a
# file with an unreadable line 5 is named in one message, arms only the keys it names ("a" sends
# nothing, F2 still buys) and is kept as options.ini.bak before Velkor overwrites it; lots of
# 99999999 and a take-profit distance of -100 are held to their boxes' ranges, so nothing out of
# range is sent; the practice folder's own settings place orders that wait in the book; a buy
# while long the full lot sends nothing and says why; a transaction the terminal refuses shows
# in red, in the journal tab and in the day's log file with the terminal's message; lots typed
# into the box count at the next press without Enter.
source "$(dirname "$0")/lib.sh"
trap 'wineserver -k 2>/dev/null || true' EXIT
title="Velkor("
box="=Velkor" # a message box's whole caption: the program's name
velkor_blank=(280 200)
terminal_blank=(400 30)

# The practice folder's settings at the tests' order rate, with LINE replaced by TEXT (bytes in
# the ANSI code page).
practice_options() { # LINE TEXT...
  local n=0 line
  while IFS= read -r line; do
    n=$((n + 1))
    line=${line%$'\r'}
    [ "$n" = 34 ] && line=${test_rate[0]}
    [ "$n" = 35 ] && line=${test_rate[1]}
    for ((i = 1; i < $#; i += 2)); do
      local at=${!i} next=$((i + 1))
      [ "$n" = "$at" ] && line=${!next}
    done
    printf '%s\r\n' "$line"
  done <"$dist/practice/options.ini"
}

sent_count() { journal_count "$quik"; }
position_is() { has_line "$(ctl "$quik" positions)" "SPBFUT RIZ1 $1"; }
position_at=52,150 # where Velkor shows the position
# The terminal's live orders, as "SIDE PRICE" a line.
live_orders_are() { [ "$(ctl "$quik" orders | awk '{ print $3, $4 }')" = "$1" ]; }
sent_since() { [ "$(sent_count)" -gt "$1" ]; }
log_has() { grep -qF -- "$1" "$work"/logs/velkor-*.log 2>/dev/null; }
tab_has() { probe items "$title" | grep -qF -- "$1"; }
box_says() { contains "$(probe dump "$box")" "$1"; }

# start_both: the terminal with the market paused and RIZ1 at 150000 / 150010, then Velkor.
start_both() {
  check "terminal starts" start_terminal "$quik" --paused
  ctl "$quik" quotes RIZ1 150000 150010 1000 >/dev/null
  start_velkor "$work"
  check "window opens" probe wait "$title" 30
}

# close_box: the message box's button, as the trader would press it ("ОК" in a Russian Windows,
# in Cyrillic letters).
close_box() {
  probe click "$box" "ОК" >/dev/null 2>&1 || probe click "$box" "OK" >/dev/null 2>&1 || true
}

start_trading() {
  check "started" probe click "$title" "Запуск"
  check "quotes shown" wait_until 5 window_shows "$title" "150010"
  velkor=$(x_window "$title")
  terminal=$(x_window "Практический терминал")
}

echo "-- a file with an unreadable line 5"
work=$(new_practice_workdir settings_line5)
quik="$work/quik"
practice_options 5 $'20\xef' >"$work/options.ini"
cp "$work/options.ini" "$work/original.ini"
start_both
check "one message names the line" wait_until 10 box_says "options.ini, строка 5: «20п» — не число"
shot settings_line5_message
close_box
check "the message is gone" wait_until 5 bash -c "! wine '$probe_exe' dump '$box' >/dev/null 2>&1"
start_trading
front "$terminal" "${terminal_blank[@]}"
xdotool key a
sleep 1
check "\"a\" sends nothing" test "$(sent_count)" -eq 0
xdotool key F2
# At the offer plus the offset's default of 1, on the price grid of 10 and no dearer: the offer.
check "F2, named by the file, still buys" journal_line_matches "$quik" 1 \
  'TRANS_ID=1;ACTION=NEW_ORDER;.*OPERATION=B;PRICE=150010;QUANTITY=1;TYPE=L;'
check "no .bak before the first write" test ! -e "$work/options.ini.bak"
stop_velkor "$title"
check "options.ini.bak is the file as it was" cmp -s "$work/options.ini.bak" "$work/original.ini"
check "options.ini written whole" test "$(grep -c $'\r$' "$work/options.ini")" = "$settings_lines"
check "line 5 holds its default" test "$(sed -n 5p "$work/options.ini" | tr -d '\r')" = 1
check "the log names the line" log_has "options.ini, строка 5: «20п» — не число"
stop_terminal "$quik"

echo "-- lots 99999999 and a take-profit distance of -100"
work=$(new_practice_workdir settings_ranges)
quik="$work/quik"
practice_options 3 99999999 22 -100 >"$work/options.ini"
start_both
check "the message names line 3" wait_until 10 box_says "options.ini, строка 3: 99999999 — вне пределов 1…3; лот = 3"
check "and line 22" box_says "options.ini, строка 22: -100 — вне пределов 1…100; тэйк, пунктов = 1"
close_box
check "the lots box shows 3" window_shows "$title" "3"
start_trading
front "$terminal" "${terminal_blank[@]}"
xdotool key F2
check "the buy is of 3 lots, RIZ1's largest order" journal_line_matches "$quik" 1 \
  'TRANS_ID=1;ACTION=NEW_ORDER;.*OPERATION=B;PRICE=150030;QUANTITY=3;TYPE=L;'
check "long 3" wait_until 5 position_is 3
xdotool key F11 # the take-profit, at its smallest distance
check "the take-profit goes out" wait_until 10 journal_has "$quik" 2
take=$(journal_line "$quik" 2)
price=$(sed -n 's/.*;PRICE=\([0-9]*\);.*/\1/p' <<<"$take")
check "the take-profit sells above the average, not below the bid" \
  bash -c "[[ '$take' == *OPERATION=S* ]] && [ '${price:-0}' -gt 150010 ]"
check "no quantity out of range was sent" \
  bash -c "! grep -qE 'QUANTITY=(-|0;|[4-9]|[0-9]{2,})' '$quik/journal.txt'"
xdotool key F11
stop_velkor "$title"
stop_terminal "$quik"

echo "-- the practice folder's own settings: placed orders wait in the book"
work=$(new_practice_workdir settings_refusals)
quik="$work/quik"
start_both
start_trading
front "$terminal" "${terminal_blank[@]}"
xdotool key F4 F5
check "a placed buy and a placed sell wait in the book" wait_until 5 live_orders_are $'B 149950\nS 150060'
check "nothing filled" shows_at "$title" "$position_at" 0
xdotool key F6
check "cancelled" wait_until 5 live_orders_are ""

echo "-- a buy while long the full lot; a refused transaction"
ctl "$quik" position SPBFUT RIZ1 1 >/dev/null
check "long 1 shown" wait_until 5 shows_at "$title" "$position_at" 1
sent=$(sent_count)
xdotool key F2
sleep 1
check "the buy sends nothing" test "$(sent_count)" -eq "$sent"
check "the window says why, in red" wait_until 3 red_text "$title" "Покупка не отправлена:"
check "and the reason" window_shows "$title" "длинная позиция 1 не меньше лота 1"
check "the journal tab says why" \
  wait_until 3 tab_has "Отказ: Покупка не отправлена: длинная позиция 1 не меньше лота 1"
check "so does the log file" wait_until 3 log_has "Покупка не отправлена: длинная позиция 1 не меньше лота 1"
shot settings_refusal_red_line

ctl "$quik" server drop >/dev/null
xdotool key F3
check "the sell reaches the terminal" journal_line_matches "$quik" $((sent + 1)) \
  'TRANS_ID=2;ACTION=NEW_ORDER;.*OPERATION=S;PRICE=149980;QUANTITY=1;TYPE=L;'
check "the refusal shows in red" wait_until 5 red_text "$title" \
  "Нет связи с сервером: транзакция не исполнена"
check "the journal tab has the terminal's message" wait_until 3 tab_has "Нет связи с сервером"
check "so does the log file" wait_until 3 log_has "Нет связи с сервером"
shot settings_refusal_terminal
# The journal tab, as the trader opens it.
front "$velkor" 297 10 # the caption of the fifth tab
sleep 0.5
check "the newest line is the refusal" \
  bash -c "wine '$probe_exe' items '$title' 2>/dev/null | head -n 1 | grep -qF 'Нет связи с сервером'"
shot settings_journal_tab
ctl "$quik" server restore >/dev/null
front "$terminal" "${terminal_blank[@]}"
xdotool key F3
check "the next press takes the red lines away" \
  wait_until 5 bash -c "! wine '$probe_exe' dump '$title' 2>/dev/null | grep -qF 'Нет связи с сервером|'"

echo "-- lots typed without Enter"
front "$velkor" 25 10 # the first tab
check "flat again" wait_until 5 shows_at "$title" "$position_at" 0
xdotool mousemove --window "$velkor" 100 48 click 1 # into the lots box
xdotool key End BackSpace BackSpace
xdotool type 2
sent=$(sent_count)
xdotool key F2 # Velkor's own window in front, the box still being typed in
check "the buy is of the 2 lots typed" journal_line_matches "$quik" $((sent + 1)) \
  'TRANS_ID=1;ACTION=NEW_ORDER;.*OPERATION=B;PRICE=150030;QUANTITY=2;TYPE=L;'
stop_velkor "$title"
check "the typed lots are saved" test "$(sed -n 3p "$work/options.ini" | tr -d '\r')" = 2
stop_terminal "$quik"
finish settings_safety
