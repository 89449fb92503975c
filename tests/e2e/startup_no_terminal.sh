#!/usr/bin/env bash
# Velkor started where no terminal runs and no trading library lies beside it: it opens, says
# so in red (and that it waits for the terminal), names the missing library, refuses to start
# trading, and writes its settings when closed. A screenshot of every tab is kept for a look.
source "$(dirname "$0")/lib.sh"
work=$(new_workdir startup_no_terminal)
cp "$dist/Velkor.exe" "$work/"
start_velkor "$work"

check "window opens" probe wait "Velkor(" 30
dump=$(probe dump "Velkor(")
check "caption" contains "$dump" "caption|Velkor("
check "first red line" contains "$dump" "|Не запущен квик.|"
check "second red line" contains "$dump" "|Запустите квик: Velkor ждёт его и подключится сам|"
check "start button disabled" contains "$dump" "|Запуск|0|1|"
check "the missing library named" contains "$dump" "|Нет TRANS2QUIK.DLL|"

window=$(x_window "Velkor(")
xdotool windowfocus --sync "$window" 2>/dev/null || true
screenshot no_terminal_tab1
# A click on the first tab's header gives the tab control the focus; the arrow keys then page on.
xdotool mousemove --window "$window" 20 12 click 1
for tab in 2 3 4; do
  xdotool key Right
  sleep 0.5
  screenshot "no_terminal_tab$tab"
done

probe close "Velkor(" >/dev/null
for _ in $(seq 100); do
  [ -f "$work/options.ini" ] && ! kill -0 "$velkor_pid" 2>/dev/null && break
  sleep 0.1
done
check "options.ini written" test -f "$work/options.ini"
check "options.ini has all its lines" test "$(grep -c $'\r$' "$work/options.ini" 2>/dev/null)" = "$settings_lines"
finish startup_no_terminal
