#!/usr/bin/env bash
# A terminal build Velkor has no layout for, its tables placed by a layout drawn at random: Velkor
# shows "<>" and trades nothing. A layouts.ini with a bad line is not taken, and the message names
# the line; a line that matches the version text and nothing else, or one that misses the version
# text, is refused naming the row and what failed. "Найти раскладку" on the settings tab shows the
# proposal, which is the terminal's hidden layout; the trader says yes, it goes to layouts.ini,
# and once its tables are checked Velkor reads the quotes and trades with the terminal. The same
# row with a trade column moved is refused and trades nothing; one whose column of lots reads the
# price is taken, and refused as soon as the trader's first trade shows it. The next start names
# the file's layout in the journal. From the command line, --find-layout proposes the same line,
# and writes nothing when the trader says no; among every decoy, wherever the terminal's memory
# lands, it proposes the whole layout, and where a second array of value rows reads as the
# terminal's own it proposes none; a layout of the older walk is found as well.
source "$(dirname "$0")/lib.sh"
work=$(new_practice_workdir layout_finder)
quik="$work/quik-5.19"
layouts="$work/layouts.ini"
set_line "$work/options.ini" 1 "quik-5.19"
# Where Velkor shows the offer and the bid, and where a click changes nothing.
offer_at=44,78
bid_at=44,170
velkor_blank=(230 200)
terminal_blank=(400 30)
start_enabled() { contains "$(probe dump "$1")" "|Запуск|1|"; }
log_has() { grep -qF -- "$1" "$work"/logs/velkor-*.log 2>/dev/null; }
# log_count TEXT: how many lines of the journal's files hold TEXT; log_grows TEXT N: more than N.
log_count() { cat "$work"/logs/velkor-*.log 2>/dev/null | grep -cF -- "$1" || true; }
log_grows() { [ "$(log_count "$1")" -gt "$2" ]; }
taken="Раскладка 5.19.77 из layouts.ini: проверены и читаются таблицы позиций, сделок, заявок"

# The terminal's tables hold records (other accounts' orders, trades and positions), so that the
# finder can place every table. (Among every decoy, below, it may find less, never a wrong place.)
check "terminal starts" start_terminal "$quik" --paused --history 40 --layout-seed 11
ctl "$quik" quotes RIZ1 150100 150110 1000 >/dev/null
# "5.19.77 block c0 ... c24": the layout the terminal hides its tables by.
hidden=$(ctl "$quik" layout)
read -r -a hidden_columns <<<"$hidden"
echo "       hidden: $hidden"

# The proposal's line: what the terminal hides, where a reader follows the column; 0 where none
# does (columns 2, 18, 23 and 24) and where the walk leaves it unused (12 and 15).
expected_line() {
  local line="${hidden_columns[0]} ${hidden_columns[1]}" c unused="2 18 23 24"
  [ "${hidden_columns[1]}" = block ] && unused+=" 12 15"
  for c in $(seq 0 24); do
    if [[ " $unused " == *" $c "* ]]; then
      line+=" 0"
    else
      line+=" ${hidden_columns[$((c + 2))]}"
    fi
  done
  echo "$line"
}
want=$(expected_line)

# settings_tab TITLE: shows the settings tab of Velkor's window.
settings_tab() {
  local window
  window=$(x_window "$1")
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool mousemove --window "$window" 20 12 click 1
  xdotool key Right
  sleep 0.5
}

# click_button TITLE TEXT: a click of the mouse on the visible button that reads TEXT.
click_button() {
  local rect window
  rect=$(probe dump "$1" | awk -F'|' -v text="$2" '$1 == "Button" && $2 == text && $4 == 1 {
    print $5
    exit
  }')
  [ -n "$rect" ] || return 1
  IFS=, read -r x y w h <<<"$rect"
  window=$(x_window "$1")
  xdotool mousemove --window "$window" $((x + w / 2)) $((y + h / 2)) click 1
}

echo "-- an unlisted build: no layout, no trade"
start_velkor "$work"
check "window opens" probe wait "<>" 30
dump=$(probe dump "<>")
check "caption <>" has_line "$dump" "caption|<>"
check "no layout for the build" contains "$dump" "|Нет раскладки для этой сборки квика:|"
check "the finder pointed to" contains "$dump" "|Нажмите «Найти раскладку» на вкладке «Настройки»|"
check "start button disabled" contains "$dump" "|Запуск|0|1|"
terminal=$(x_window "Практический терминал")
front "$terminal" "${terminal_blank[@]}"
xdotool key F2
sleep 1
check "a press with the terminal in front sends nothing" test "$(journal_count "$quik")" = 0
screenshot layout_finder_unlisted
stop_velkor "<>"

echo "-- a layouts.ini with a bad line"
printf '%s\r\n' "# ours" "5.19.77 block 0x10 0x20" >"$layouts"
start_velkor "$work"
check "window opens" probe wait "<>" 30
check "the file is not taken" wait_until 5 window_shows "<>" "Файл layouts.ini не принят:"
check "the message names its line" contains "$(probe dump "<>")" "|строка 2: "
check "the journal names it too" wait_until 5 log_has "layouts.ini, строка 2"
check "start button disabled" contains "$(probe dump "<>")" "|Запуск|0|1|"
screenshot layout_finder_bad_line
stop_velkor "<>"

# with_column COLUMN VALUE: the proposal's line with COLUMN (0 to 24) set to VALUE.
with_column() { awk -v c=$(($1 + 3)) -v v="$2" '{ $c = v; print }' <<<"$want"; }
# refused_as WHY: the window names the file's row and says WHY, and the journal has the same line.
refused_as() {
  wait_until 5 window_shows "<>" "Раскладка из layouts.ini не подходит:" &&
    wait_until 5 contains "$(probe dump "<>")" "|5.19.77: $1" &&
    wait_until 5 log_has "Раскладка из layouts.ini не подходит: 5.19.77: $1"
}

echo "-- a line that matches the version text alone"
# Row 30's addresses, but the version text's own place: the version agrees, nothing else does.
printf '%s\r\n' "5.19.77 block 0x8D9B84 0x89E9D0 0 0x89EE94 0x8D9898 0x898060 0x898070 0x898074 \
0x80F254 0x88B2A0 0x88A9DC 0x8E4AB4 0 0x89A6E4 0x8E4AB0 0 144 ${hidden_columns[19]} 0 152 88 92 96 \
0 0" >"$layouts"
start_velkor "$work"
check "window opens" probe wait "<>" 30
check "the row is refused, and the journal says so" refused_as "нет класса SPBFUT"
check "start button disabled" contains "$(probe dump "<>")" "|Запуск|0|1|"
front "$terminal" "${terminal_blank[@]}"
xdotool key F2
sleep 1
check "a press sends nothing" test "$(journal_count "$quik")" = 0
screenshot layout_finder_refused
stop_velkor "<>"

echo "-- the terminal's row, but the version text four bytes off"
with_column 17 "$(printf '0x%X' $((hidden_columns[19] + 4)))" | sed 's/$/\r/' >"$layouts"
start_velkor "$work"
check "window opens" probe wait "<>" 30
check "the row is refused as missing the version text, not as another build" \
  refused_as "по столбцу 17 нет текста версии 5.19.0.77"
check "not as a build without a layout" lacks "$(probe dump "<>")" "Нет раскладки для этой сборки"
screenshot layout_finder_no_version_text
stop_velkor "<>"

start_velkor "$work"
check "window opens" probe wait "<>" 30

echo "-- the finder's button, then yes"
settings_tab "<>"
check "the settings tab shows the button" click_button "<>" "Найти раскладку"
check "the proposal is shown" probe wait "=Velkor" 30
proposal=$(probe dump "=Velkor")
check "it asks before writing" contains "$proposal" "Записать раскладку в layouts.ini?"
check "it proposes the hidden layout" contains "$proposal" "$want"
check "no table is left out" lacks "$proposal" ": не найден"
screenshot layout_finder_proposal
check "OK" probe click "=Velkor" "ОК"
# In place of the refused line of the same build.
check "the line is written" wait_until 5 grep -qxF -- "$want"$'\r' "$layouts"
check "Velkor takes the terminal" wait_until 10 caption_is "Velkor(" "Velkor(51977)"
check "start button enabled" wait_until 5 start_enabled "Velkor("
check "the journal names the saved layout" wait_until 5 log_has "Раскладка 5.19.77 записана в layouts.ini"
check "its tables are checked and read" wait_until 5 log_has "$taken"
title="Velkor("
check "start pressed" probe click "$title" "Запуск"
check "started" wait_until 5 window_shows "$title" "Остановка"
velkor=$(x_window "$title")
front "$velkor" 20 12
check "offer shown" wait_until 5 shows_at "$title" "$offer_at" 150110
check "bid shown" wait_until 5 shows_at "$title" "$bid_at" 150100
ctl "$quik" move RIZ1 -10 >/dev/null
check "the quotes follow the terminal" wait_until 5 shows_at "$title" "$offer_at" 150010
ctl "$quik" quotes RIZ1 150100 150110 1000 >/dev/null
check "back" wait_until 5 shows_at "$title" "$offer_at" 150110
front "$terminal" "${terminal_blank[@]}"
xdotool key F2
check "a buy at the offer goes to the terminal" journal_line_is "$quik" 1 \
  "TRANS_ID=1;ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=RIZ1;ACCOUNT=SPBFUT;OPERATION=B;PRICE=150130;QUANTITY=1;TYPE=L;"
check "the position is read by the found layout" \
  wait_until 5 has_line "$(ctl "$quik" positions)" "SPBFUT RIZ1 1"
check "and shown" wait_until 5 shows_at "$title" 52,150 1
front "$velkor" "${velkor_blank[@]}"
screenshot layout_finder_trading
probe click "$title" "Остановка" >/dev/null
stop_velkor "$title"

echo "-- the next start"
start_velkor "$work"
check "window opens" probe wait "Velkor(51977)" 30
check "the journal names the file's layout" wait_until 5 log_has "5.19.77 (layouts.ini)"
stop_velkor "Velkor("
cp "$layouts" "$work/layouts.found"

echo "-- the terminal's row with the column of lots four bytes on"
with_column 22 100 | sed 's/$/\r/' >"$layouts"
start_velkor "$work"
check "window opens" probe wait "<>" 30
check "the row is refused, saying which trade reads wrong" refused_as "сделка 0: количество "
check "start button disabled" contains "$(probe dump "<>")" "|Запуск|0|1|"
front "$terminal" "${terminal_blank[@]}"
xdotool key F2
sleep 1
check "a press sends nothing" test "$(journal_count "$quik")" = 1
check "the position is where the trader took it" has_line "$(ctl "$quik" positions)" "SPBFUT RIZ1 1"
screenshot layout_finder_trade_column
stop_velkor "<>"

echo "-- the terminal's row with the column of lots on the price"
# Every trade's price reads as lots it might hold. The trading interface reports the day's trades
# at every start, and the trader's trade of the day refuses the row at once.
with_column 22 92 | sed 's/$/\r/' >"$layouts"
refused_before=$(log_count "Раскладка из layouts.ini не подходит: 5.19.77: ")
start_velkor "$work"
check "the day's reported trade refuses it at once" \
  wait_until 10 window_shows "<>" "Раскладка из layouts.ini не подходит:"
check "and the journal says so" \
  wait_until 5 log_grows "Раскладка из layouts.ini не подходит: 5.19.77: " "$refused_before"
check "nothing is read through it" shows_at "<>" "$offer_at" "------"
stop_velkor "<>"

echo "-- the same row on a new day: taken until the trader's first trade"
ctl "$quik" day clear >/dev/null
taken_before=$(log_count "$taken")
refused_before=$(log_count "Раскладка из layouts.ini не подходит: 5.19.77: ")
start_velkor "$work"
check "Velkor takes the terminal" wait_until 10 caption_is "Velkor(" "Velkor(51977)"
check "its tables are taken" wait_until 5 log_grows "$taken" "$taken_before"
check "start pressed" probe click "$title" "Запуск"
check "started" wait_until 5 window_shows "$title" "Остановка"
check "bid shown" wait_until 5 shows_at "$title" "$bid_at" 150100
front "$terminal" "${terminal_blank[@]}"
# F3 sells at the bid less the offset: a short lot on the new day.
xdotool key F3
check "the sell goes" journal_line_matches "$quik" 2 ".*OPERATION=S;.*QUANTITY=1;.*"
check "the position is the trader's" wait_until 5 has_line "$(ctl "$quik" positions)" "SPBFUT RIZ1 -1"
check "then the row is refused, saying what the trade showed" \
  wait_until 10 window_shows "<>" "Раскладка из layouts.ini не подходит:"
check "and the journal has the same line" \
  wait_until 5 log_grows "Раскладка из layouts.ini не подходит: 5.19.77: " "$refused_before"
check "nothing is read through it any more" wait_until 5 shows_at "<>" "$offer_at" "------"
xdotool key F3
sleep 1
check "a press sends nothing" test "$(journal_count "$quik")" = 2
check "the terminal's orders fit the position" exits_fit "$quik"
velkor=$(x_window "<>")
front "$velkor" "${velkor_blank[@]}"
screenshot layout_finder_refused_while_read
probe click "<>" "Остановка" >/dev/null
stop_velkor "<>"
cp "$work/layouts.found" "$layouts"

# start_finder: Velkor.exe --find-layout in the background, its output and exit code in find.out.
start_finder() {
  (
    cd "$work"
    code=0
    wine Velkor.exe --find-layout >find.out 2>&1 || code=$?
    echo "exit $code" >>find.out
  ) &
  finder=$!
}

echo "-- from the command line"
cp "$layouts" "$work/layouts.saved"
: >"$layouts"
start_finder
check "the proposal is shown" probe wait "=Velkor" 30
check "cancel" probe click "=Velkor" "Отмена"
wait "$finder" || true
out=$(tr -d '\r' <"$work/find.out")
check "it prints the proposal" contains "$out" "$want"
check "it says nothing was written" contains "$out" "Не записано."
check "it exits with 1" contains "$out" "exit 1"
check "the file is left as it was" test ! -s "$layouts"

start_finder
check "asked again" probe wait "=Velkor" 30
check "OK" probe click "=Velkor" "ОК"
wait "$finder" || true
out=$(tr -d '\r' <"$work/find.out")
check "it says where it wrote" contains "$out" "Записано в "
check "it exits with 0" contains "$out" "exit 0"
check "the same line is written" grep -qxF -- "$want"$'\r' "$layouts"

# find_among DECOYS SEED PAD [still]: --find-layout, answered with Cancel, against a terminal with
# DECOYS whose layout is drawn from SEED, started with an environment PAD bytes longer (which
# moves where its memory lands), and its quotes set unless "still"; the proposal's line, or
# nothing, in proposed, and the terminal's in want.
find_among() {
  stop_terminal "$quik"
  VELKOR_E2E_PAD=$(printf '%*s' "$3" '') start_terminal "$quik" --paused --history 40 \
    --decoys "$1" --layout-seed "$2" || return 1
  [ "${4:-}" = still ] || ctl "$quik" quotes RIZ1 150100 150110 1000 >/dev/null
  hidden=$(ctl "$quik" layout)
  read -r -a hidden_columns <<<"$hidden"
  want=$(expected_line)
  : >"$layouts"
  start_finder
  probe wait "=Velkor" 30 || return 1
  # A proposal asks (Cancel says no); where there is none, the box only tells (OK).
  probe click "=Velkor" "Отмена" >/dev/null 2>&1 || probe click "=Velkor" "ОК" >/dev/null || true
  wait "$finder" || true
  out=$(tr -d '\r' <"$work/find.out")
  proposed=$(grep -A1 "^Строка для layouts.ini:" <<<"$out" | tail -n 1 || true)
}

echo "-- among every decoy, wherever the terminal's memory lands: the whole hidden layout"
# Noise, stray texts, look-alike tables and value rows unlike the book: where the process's memory
# lands decides which look-alike passes for a table of the other walk; the positions tell the
# terminal's trades from it.
for seed in 11 12 13; do
  for pad in 0 4096; do
    check "seed $seed, $pad more bytes of environment: asked" find_among all "$seed" "$pad"
    echo "       proposed: $proposed"
    check "seed $seed, $pad: the hidden layout, whole" test "$proposed" = "$want"
    check "seed $seed, $pad: nothing written" test ! -s "$layouts"
  done
done

echo "-- a second array of value rows that reads as the terminal's own"
# Copied when the terminal started, and the same as long as the market stands still.
check "asked" find_among rowcopy 11 0 still
check "no layout is proposed" contains "$out" "Раскладка не найдена: "
check "the value rows are not found" contains "$out" "8 строки значений: не найден"
check "it exits with 1" contains "$out" "exit 1"
check "nothing written" test ! -s "$layouts"

stop_terminal "$quik"
echo "-- the older walk, without decoys"
# Another pointer to the version text lies above the tables; the structure tells which is the
# terminal's own.
check "terminal starts" start_terminal "$quik" --paused --history 40 --layout-seed 2 \
  --layout-walk pointers
hidden=$(ctl "$quik" layout)
read -r -a hidden_columns <<<"$hidden"
want=$(expected_line)
start_finder
check "asked" probe wait "=Velkor" 30
check "OK" probe click "=Velkor" "ОК"
wait "$finder" || true
out=$(tr -d '\r' <"$work/find.out")
check "it exits with 0" contains "$out" "exit 0"
check "the hidden layout is written" grep -qxF -- "$want"$'\r' "$layouts"

stop_terminal "$quik"
echo "-- no terminal running"
start_finder
check "it says so" probe wait "=Velkor" 30
probe click "=Velkor" "ОК" >/dev/null
wait "$finder" || true
out=$(tr -d '\r' <"$work/find.out")
check "no terminal: exit 2" contains "$out" "exit 2"
finish layout_finder
