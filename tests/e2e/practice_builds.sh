#!/usr/bin/env bash
# Velkor beside the practice terminal of each older build it knows, at its own memory layout: the
# start-up is ready, the caption names the build, both links are up, and the contract's price
# step read out of the terminal's tables drives the price up-downs.
source "$(dirname "$0")/lib.sh"
work=$(new_practice_workdir practice_builds)

# folder, and the caption that names its build
builds=(
  "quik-5.18 Velkor(518141)"
  "quik-5.17 Velkor(517167)"
  "quik-5.12 Velkor(512160)"
)
for entry in "${builds[@]}"; do
  read -r folder caption <<<"$entry"
  echo "-- $folder"
  check "$folder: terminal starts" start_terminal "$work/$folder" --paused
  set_line "$work/options.ini" 1 "$folder"
  start_velkor "$work"
  check "$folder: window opens" probe wait "Velkor(" 30
  dump=$(probe dump "Velkor(")
  check "$folder: caption $caption" has_line "$dump" "caption|$caption"
  check "$folder: library connected" contains "$dump" "|Квик найден|"
  check "$folder: terminal connected" contains "$dump" "|Квик подключен|"
  check "$folder: start button enabled" contains "$dump" "|Запуск|1|1|"

  window=$(x_window "Velkor(")
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool mousemove --window "$window" 20 12 click 1
  for _ in 1 2; do
    xdotool key Right
    sleep 0.3
  done
  read -r before rect <<<"$(price_updown "Velkor(")"
  IFS=, read -r x y w h <<<"${rect:-0,0,0,0}"
  xdotool mousemove --window "$window" $((x + w / 2)) $((y + h / 4)) click 1
  sleep 0.3
  read -r after _ <<<"$(price_updown "Velkor(")"
  check "$folder: up arrow adds RIZ1's step ($before -> $after)" test "$after" = $((before + 10))
  screenshot "practice_build_$folder"
  stop_velkor "Velkor("
  stop_terminal "$work/$folder"
done
finish practice_builds
