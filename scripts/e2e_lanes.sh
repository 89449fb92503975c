# The end-to-end scripts in lanes that run side by side. Each lane has a Wine prefix and a virtual
# display of its own, so that one lane's programs, windows, keys, focus and named objects never
# meet another's; each script already works in a folder of its own. Sourced by scripts/test after
# scripts/lib.sh.

# run_e2e_lanes LANES SCRIPT...: runs the scripts, each lane taking the next one from a single
# queue (the largest scripts first, the longest runs as a rule), and prints each script's output
# whole when it ends, with how long it took. Fails when any script fails.
run_e2e_lanes() {
  local lanes=$1
  shift
  local dir="$build/e2e-lanes"
  rm -rf "$dir"
  mkdir -p "$dir/logs"
  ls -S "$@" >"$dir/queue"
  echo 0 >"$dir/taken"
  local pids=() lane
  for lane in $(seq "$lanes"); do
    e2e_lane "$lane" "$dir" &
    pids+=($!)
  done
  local status=0 pid
  for pid in "${pids[@]}"; do
    wait "$pid" || status=1
  done
  local rc
  for rc in "$dir"/logs/*.rc; do
    [ -e "$rc" ] || continue
    [ "$(cat "$rc")" = 0 ] || status=1
  done
  [ "$(wc -l <"$dir/queue")" = "$(find "$dir/logs" -name '*.rc' | wc -l)" ] || status=1
  return "$status"
}

# The next script of the queue in DIR, or nothing once all are taken.
e2e_next() {
  local dir=$1
  (
    flock 9
    local taken
    taken=$(cat "$dir/taken")
    echo $((taken + 1)) >"$dir/taken"
    sed -n "$((taken + 1))p" "$dir/queue"
  ) 9>"$dir/queue.lock"
}

e2e_lane() {
  local lane=$1 dir=$2
  (
    set +e
    export VELKOR_WINEPREFIX="$build/wineprefix-lane$lane"
    wine_env
    start_display || exit 1
    trap 'wineserver -k 2>/dev/null; stop_display' EXIT
    local script name started rc
    while script=$(e2e_next "$dir") && [ -n "$script" ]; do
      name=$(basename "$script" .sh)
      started=$(date +%s)
      timeout 600 bash "$script" >"$dir/logs/$name.log" 2>&1
      rc=$?
      echo "$rc" >"$dir/logs/$name.rc"
      (
        flock 9
        echo "-- $name.sh ($(($(date +%s) - started)) s, lane $lane)"
        cat "$dir/logs/$name.log"
        [ "$rc" = 0 ] || echo "   $name.sh ended with $rc"
      ) 9>"$dir/print.lock"
    done
  )
}
