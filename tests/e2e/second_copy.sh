#!/usr/bin/env bash
# Velkor started twice from one folder: the second copy says that one already runs there and
# ends, and the first goes on trading alone. A copy in another folder (another account) runs
# beside it; the keys the first copy holds are named to it as taken when it starts. A copy in a
# third folder for the first one's account through the same terminal (its folder written
# otherwise) does not start, and names the first one's folder.
source "$(dirname "$0")/lib.sh"
trap 'wineserver -k 2>/dev/null || true' EXIT
work=$(new_practice_workdir second_copy)
quik="$work/quik"
title="Velkor("

check "terminal starts" start_terminal "$quik" --paused
ctl "$quik" quotes RIZ1 150100 150110 1000 >/dev/null
start_velkor "$work"
first=$velkor_pid
check "first copy opens" probe wait "$title" 30
check "first copy started" probe click "$title" "Запуск"

start_velkor "$work"
second=$velkor_pid
check "the second copy says one already runs" probe wait "=Velkor" 30
box=$(probe dump "=Velkor")
check "with the folder's words" contains "$box" "Velkor уже запущен из этой папки:"
screenshot second_copy_refused
probe close "=Velkor" >/dev/null
check "the second copy ends" wait_until 10 exited "$second"
check "the first runs on" test -n "$(x_window "$title")"
kill -0 "$first" 2>/dev/null
check "the first's process runs on" test $? -eq 0

# Another folder: its own copy of Velkor, with its own account, reading the same terminal.
other=$(new_workdir second_copy_other)
cp "$work/Velkor.exe" "$work/TRANS2QUIK.DLL" "$other/"
folder=$(winepath -w "$quik" 2>/dev/null)
FOLDER=$folder awk 'NR == 1 { print ENVIRON["FOLDER"] "\r"; next }
  NR == 2 { print "OTHER\r"; next } { print }' "$work/options.ini" >"$other/options.ini"
velkor_windows() { xdotool search --name '^Velkor[(]52458' 2>/dev/null; }
two_copies() { [ "$(velkor_windows | wc -l)" -ge 2 ]; }
start_velkor "$other"
check "a copy in another folder opens" wait_until 30 two_copies
sleep 1
check "and is not refused" test -z "$(probe dump "=Velkor" 2>/dev/null)"
# Its own start: the first copy holds every key, and each is named as taken.
for id in $(velkor_windows); do
  [ "$(xdotool getwindowname "$id")" = "Velkor(52458)" ] && other_window=$id
done
xdotool windowmove --sync "$other_window" 400 500 2>/dev/null || true
xdotool mousemove --window "$other_window" 57 266 click 1 # its start button
check "the taken keys are named" wait_until 10 probe wait "=Velkor" 1
box=$(probe dump "=Velkor")
check "F2, the first key" contains "$box" "Клавиша F2 занята другой программой"
check "F12, the last" contains "$box" "Клавиша F12 занята другой программой"
screenshot second_copy_other_folder

third=$(new_workdir second_copy_same_account)
cp "$work/Velkor.exe" "$work/TRANS2QUIK.DLL" "$third/"
FOLDER=$folder awk 'NR == 1 { print ENVIRON["FOLDER"] "\r"; next } { print }' \
  "$work/options.ini" >"$third/options.ini"
sent=$(journal_count "$quik")
# The refusal's box, once every other box in the way (the taken keys') is answered.
refusal_shown() {
  box=$(probe dump "=Velkor" 2>/dev/null) || return 1
  contains "$box" "Этим счётом" && return 0
  probe click "=Velkor" "OK" >/dev/null 2>&1 || true
  return 1
}
start_velkor "$third"
third_pid=$velkor_pid
check "a copy for the same account in another folder is refused" wait_until 30 refusal_shown
check "in its words" contains "$box" \
  "Этим счётом через этот квик уже торгует Velkor, запущенный из папки:"
first_folder=$(winepath -w "$work" 2>/dev/null)
check "naming the first copy's folder ($first_folder)" contains "$box" "$first_folder"
screenshot second_copy_same_account
probe close "=Velkor" >/dev/null
check "the refused copy ends" wait_until 10 exited "$third_pid"
check "having sent nothing" test "$(journal_count "$quik")" -eq "$sent"
kill -0 "$first" 2>/dev/null
check "the first copy runs on" test $? -eq 0
finish second_copy
