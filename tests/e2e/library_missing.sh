#!/usr/bin/env bash
# The trading library beside Velkor is missing, then a file that is no library: each is said in
# those words with the folder named (not as "the terminal is not found"), while the terminal's
# quotes still show; a press sends nothing and says why.
source "$(dirname "$0")/lib.sh"
trap 'wineserver -k 2>/dev/null || true' EXIT
work=$(new_practice_workdir library_missing)
quik="$work/quik"
title="Velkor("
rm "$work/TRANS2QUIK.DLL"

check "terminal starts" start_terminal "$quik" --paused
ctl "$quik" quotes RIZ1 150100 150110 1000 >/dev/null
start_velkor "$work"
check "window opens" probe wait "$title" 30
dump=$(probe dump "$title")
check "status names the library" contains "$dump" "|Нет TRANS2QUIK.DLL|"
check "not as the terminal not found" lacks "$dump" "|Квик не найден|"
check "the message names it" contains "$dump" "|Нет библиотеки TRANS2QUIK.DLL в папке:|"
check "and the folder" contains "$dump" "library_missing\\|"
check "start pressed" probe click "$title" "Запуск"
check "quotes still show" wait_until 5 shows_at "$title" 44,78 150110
front "$(x_window "$title")" 230 200
xdotool key F2
check "a press says why" wait_until 3 window_shows "$title" "Нет TRANS2QUIK.DLL:"
check "and what to do" window_shows "$title" "заявка не отправлена; положите её рядом с Velkor.exe"
check "nothing journaled" test "$(journal_count "$quik")" -eq 0
screenshot library_missing
stop_velkor "$title"

echo "not a library" >"$work/TRANS2QUIK.DLL"
start_velkor "$work"
check "window opens" probe wait "$title" 30
dump=$(probe dump "$title")
check "status: not loaded" contains "$dump" "|TRANS2QUIK.DLL не загружена|"
check "the message: it does not load" contains "$dump" "|Не загружается TRANS2QUIK.DLL из папки:|"
screenshot library_not_loadable
stop_velkor "$title"
stop_terminal "$quik"
finish library_missing
