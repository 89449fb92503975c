#!/usr/bin/env bash
# Velkor started beside the practice terminal: ready, with the build in the caption; the status
# lines turn red and back as the control client drops and restores each of the two links; the
# price up-downs move by the contract's price step. Then the settings point at another build's
# folder, whose terminal does not run: the running one is never read; and the running
# terminal's executable is swapped for another build's: the versions do not match.
source "$(dirname "$0")/lib.sh"
work=$(new_practice_workdir practice_startup)
quik="$work/quik"
title="Velkor("

check "terminal starts" start_terminal "$quik" --paused
start_velkor "$work"
check "window opens" probe wait "$title" 30
dump=$(probe dump "$title")
check "caption names the build" has_line "$dump" "caption|Velkor(52458)"
check "library connected" contains "$dump" "|Квик найден|"
check "terminal connected" contains "$dump" "|Квик подключен|"
check "start button enabled" contains "$dump" "|Запуск|1|1|"
screenshot practice_ready

ctl "$quik" dll drop >/dev/null
check "library link lost" wait_until 5 window_shows "$title" "Квик не найден"
check "library link lost, in red" red_text "$title" "Квик не найден"
screenshot practice_library_dropped
ctl "$quik" dll restore >/dev/null
check "library link back" wait_until 5 window_shows "$title" "Квик найден"
check "terminal link back with it" wait_until 5 window_shows "$title" "Квик подключен"
check "library link back, no longer red" not_red "$title" "Квик найден"

ctl "$quik" server drop >/dev/null
check "server link lost" wait_until 5 window_shows "$title" "Квик не подключен"
check "server link lost, in red" red_text "$title" "Квик не подключен"
check "library link kept" window_shows "$title" "Квик найден"
ctl "$quik" server restore >/dev/null
check "server link back" wait_until 5 window_shows "$title" "Квик подключен"

# The first price up-down of the hotkeys tab (the offset of buy at the offer): RIZ1 moves by 10.
window=$(x_window "$title")
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool mousemove --window "$window" 20 12 click 1
for _ in 1 2; do
  xdotool key Right
  sleep 0.3
done
read -r before rect <<<"$(price_updown "$title")"
IFS=, read -r x y w h <<<"${rect:-0,0,0,0}"
xdotool mousemove --window "$window" $((x + w / 2)) $((y + h / 4)) click 1
sleep 0.3
read -r after _ <<<"$(price_updown "$title")"
check "up arrow adds the price step ($before -> $after)" test "$after" = $((before + 10))
xdotool mousemove --window "$window" $((x + w / 2)) $((y + 3 * h / 4)) click 1
sleep 0.3
read -r back _ <<<"$(price_updown "$title")"
check "down arrow takes it off ($after -> $back)" test "$back" = "$before"
screenshot practice_price_step
stop_velkor "$title"

# The folder names the 5.18 build's folder while only the 5.24 terminal runs: that terminal is
# another folder's, and is never read.
set_line "$work/options.ini" 1 "quik-5.18"
start_velkor "$work"
check "window opens for another folder" probe wait "$title" 30
dump=$(probe dump "$title")
check "caption without a build" has_line "$dump" "caption|Velkor("
check "first red line: another folder's" contains "$dump" "|Запущен квик не из папки настроек.|"
check "second red line: what to do" contains "$dump" \
  "|Укажите папку квика в «Настройках», сохраните и перезапустите Velkor|"
check "start button disabled" contains "$dump" "|Запуск|0|1|"
screenshot practice_other_folder
stop_velkor "$title"

# The executable in the terminal's own folder is replaced by another build's while the terminal
# runs: the file's build and the memory's version text differ.
set_line "$work/options.ini" 1 "quik"
mv "$quik/info.exe" "$quik/info-running.exe"
cp "$work/quik-5.18/info.exe" "$quik/info.exe"
start_velkor "$work"
check "window opens for a changed build" probe wait "<>" 30
dump=$(probe dump "<>")
check "caption says the versions differ" has_line "$dump" "caption|<>"
check "first red line" contains "$dump" "|Не совпали версии квика|"
check "second red line" contains "$dump" "|Проверте какая копия квиа запущена|"
check "start button disabled" contains "$dump" "|Запуск|0|1|"
screenshot practice_mismatch
stop_velkor "<>"
stop_terminal "$quik"
finish practice_startup
