# The Windows programs under Wine, shared by scripts/practice and the end-to-end tests: the
# probe that reads and clicks windows, the practice terminal and its control commands, and
# screenshots. Needs $root (the checkout) and a Wine environment (scripts/lib.sh: wine_env).

# The probe of the build tree (VELKOR_E2E_BUILD points at another one).
probe_exe="${VELKOR_E2E_BUILD:-$root/build/win32}/e2e/probe.exe"
probe() { wine "$probe_exe" "$@" 2>/dev/null | tr -d '\r'; }

# take_screenshot FILE: the whole virtual screen as a PNG.
take_screenshot() { import -window root "$1"; }

# front XWINDOW X Y: puts a Wine window in front as a trader's click would: the X focus, so that
# the keys go to it, and a click at X,Y inside it (pick a spot where a click changes nothing),
# after which Wine takes it for the foreground window. Without a window manager, moving only the
# X focus from one Wine program to another leaves Wine's foreground window at the desktop.
front() {
  xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
  xdotool mousemove --window "$1" "$2" "$3" click 1
  # The click activates the window once its program has taken the click from its queue.
  sleep 0.3
}

# start_terminal FOLDER [ARGUMENTS...]: starts FOLDER/info.exe and waits for its port file, for a
# minute at most (Wine starting its server on a loaded machine takes a while).
terminal_pid=""
start_terminal() {
  local folder=$1
  shift
  rm -f "$folder/practice.port"
  (cd "$folder" && exec wine info.exe "$@" >/dev/null 2>&1) &
  terminal_pid=$!
  for _ in $(seq 1200); do
    [ -s "$folder/practice.port" ] && return 0
    sleep 0.05
  done
  echo "the practice terminal in $folder did not start" >&2
  return 1
}

# ctl FOLDER COMMAND...: one control command to the terminal of FOLDER, spoken over its port
# from bash. Prints the answer's data lines; fails on an "ERR" answer or when there is no answer.
ctl() {
  local folder=$1 port fd line
  shift
  port=$(tr -d '\r\n' <"$folder/practice.port" 2>/dev/null) || return 2
  exec {fd}<>"/dev/tcp/127.0.0.1/$port" || return 2
  printf '%s\n' "$*" >&"$fd"
  while IFS= read -r -t 5 line <&"$fd"; do
    case $line in
      OK) exec {fd}>&-; return 0 ;;
      ERR*) echo "$line" >&2; exec {fd}>&-; return 1 ;;
      *) echo "$line" ;;
    esac
  done
  exec {fd}>&-
  return 2
}

# stop_terminal FOLDER: asks the terminal to exit and waits for it.
stop_terminal() {
  ctl "$1" exit >/dev/null 2>&1 || true
  for _ in $(seq 100); do
    [ -e "$1/practice.port" ] || break
    sleep 0.05
  done
  # The terminal ends by itself at once; one that does not is ended, so no run waits forever.
  if [ -n "$terminal_pid" ]; then
    for _ in $(seq 100); do
      kill -0 "$terminal_pid" 2>/dev/null || break
      sleep 0.05
    done
    kill "$terminal_pid" 2>/dev/null || true
    wait "$terminal_pid" 2>/dev/null || true
  fi
  terminal_pid=""
}
