# Helpers of the end-to-end tests. scripts/test provides DISPLAY and WINEPREFIX; each test runs
# the Windows programs from dist/ in a fresh folder of its own and acts as a trader would.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# VELKOR_E2E_DIST and VELKOR_E2E_BUILD point the tests at another build tree's programs.
dist="${VELKOR_E2E_DIST:-$root/dist}"
source "$root/scripts/wine_programs.sh"
shots="$root/build/e2e/screenshots"
mkdir -p "$shots"
failures=0
checks=0
# The lines Velkor writes to options.ini.
settings_lines=48
# A run that stops early must not leave its programs for the next run's probe to find.
trap 'wineserver -k 2>/dev/null || true' EXIT

# VELKOR_E2E_WORK puts the folders elsewhere: a script that runs another script inside its own
# folder keeps the two apart, whatever else runs beside them.
new_workdir() {
  local dir="${VELKOR_E2E_WORK:-$root/build/e2e}/$1"
  rm -rf "$dir"
  mkdir -p "$dir"
  echo "$dir"
}

# check NAME COMMAND...: one named check that passes when the command succeeds.
check() {
  local name=$1
  shift
  checks=$((checks + 1))
  if "$@"; then
    echo "  ok   $name"
  else
    echo "  FAIL $name"
    failures=$((failures + 1))
  fi
}

contains() { grep -qF -- "$2" <<<"$1"; }
lacks() { ! contains "$1" "$2"; }

velkor_pid=""
start_velkor() {
  (cd "$1" && exec wine Velkor.exe >/dev/null 2>&1) &
  velkor_pid=$!
}

# The X window of a Wine top-level window, by the start of its title.
x_window() {
  local pattern
  pattern=$(printf '%s' "$1" | sed 's/[][\\.*^$()+?{}|]/\\&/g')
  xdotool search --name "^$pattern" 2>/dev/null | head -n 1 || true
}

screenshot() { take_screenshot "$shots/$1.png"; }

finish() {
  wineserver -k 2>/dev/null || true
  local passed=$((checks - failures))
  echo "$1: $passed passed, $failures failed"
  [ "$failures" -eq 0 ]
}

# --- The practice terminal (dist/practice) ---

# The hotkeys' order rate of every test folder: the most the settings allow, 50 transactions a
# second and 600 a minute. Each script is paced by what it waits for (a journal line, a position,
# a caption), never by the machine's speed, so a fast or a loaded machine must not run into the
# rate between two presses; limits.sh, which tries the rate itself, sets its own.
test_rate=(50 600)
# Lines 27 to 48 of the settings as the program's defaults have them, with the rate above: for
# the scripts that write their own first lines (the last two: the stop's slippage allowance, the
# stop at the market).
settings_from_27=(0 0 FALSE 100 10 0 0 "${test_rate[@]}" 20 0 0 0 0 0 0 0 0 0 0 50 TRUE)

# pace_settings FILE: the order rate of the settings FILE (48 lines) set to test_rate.
pace_settings() { sed -i "34s/.*/${test_rate[0]}\r/;35s/.*/${test_rate[1]}\r/" "$1"; }

# new_practice_workdir NAME: a fresh copy of the practice folder, at the tests' order rate.
new_practice_workdir() {
  local dir
  dir=$(new_workdir "$1")
  cp -r "$dist/practice/." "$dir/"
  # The settings as the build writes them: a practice run rewrites the folder's own at exit, and
  # a build never overwrites a trader's.
  local pristine="${VELKOR_E2E_BUILD:-$root/build/win32}/practice/win32/options.ini"
  [ -f "$pristine" ] && cp "$pristine" "$dir/options.ini"
  pace_settings "$dir/options.ini"
  echo "$dir"
}

# stop_velkor TITLE: closes Velkor's window and waits for the program to end.
stop_velkor() {
  probe close "$1" >/dev/null 2>&1 || true
  for _ in $(seq 100); do
    kill -0 "$velkor_pid" 2>/dev/null || break
    sleep 0.1
  done
}

# wait_until SECONDS COMMAND...: runs the command until it succeeds. The script goes on as soon
# as it does, so SECONDS only bounds a wait for a program that is broken, and is stretched by
# VELKOR_E2E_PATIENCE (3): on a loaded or small machine a reaction may take several times as
# long as on a quiet one without anything being wrong.
wait_until() {
  local deadline=$(($(date +%s%N) + $1 * ${VELKOR_E2E_PATIENCE:-3} * 1000000000))
  shift
  until "$@"; do
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# window_shows TITLE TEXT: the window of TITLE has a control showing exactly TEXT.
window_shows() { contains "$(probe dump "$1")" "|$2|"; }

# red_text TITLE TEXT: the control showing TEXT in the window of TITLE is drawn in red (some
# pixels of its rectangle are of a strong red).
red_text() {
  local rect xid
  rect=$(probe dump "$1" | awk -F'|' -v text="$2" '$2 == text { print $5; exit }')
  [ -n "$rect" ] || return 1
  xid=$(x_window "$1")
  [ -n "$xid" ] || return 1
  IFS=, read -r x y w h <<<"$rect"
  import -window "$xid" -crop "${w}x${h}+${x}+${y}" +repage -depth 8 txt:- 2>/dev/null |
    awk -F'[(),]' 'NR > 1 && $3 > 150 && $4 < 90 && $5 < 90 { red++ } END { exit !(red > 0) }'
}

# not_red TITLE TEXT: the control showing TEXT is there and drawn without red.
not_red() { window_shows "$1" "$2" && ! red_text "$1" "$2"; }

# set_line FILE N TEXT: replaces line N of a CR LF text file.
set_line() { sed -i "$2s/.*/$3\r/" "$1"; }

# has_line TEXT LINE: TEXT holds exactly LINE as one of its lines.
has_line() { grep -qxF -- "$2" <<<"$1"; }

# price_updown TITLE: "EDIT_TEXT UPDOWN_RECT" of the topmost visible up-down that has an edit box
# at its left, on the tab shown.
price_updown() {
  probe dump "$1" | awk -F'|' '
    $4 == 1 && $1 == "Edit" { split($5, r, ","); edit[r[1] + r[3] "," r[2]] = $2 }
    $4 == 1 && $1 == "msctls_updown32" { split($5, r, ","); updown[++n] = $5 }
    END {
      best = ""
      for (i = 1; i <= n; i++) {
        split(updown[i], r, ",")
        key = r[1] "," r[2]
        if (key in edit && (best == "" || r[2] < top)) { best = edit[key] " " updown[i]; top = r[2] }
      }
      print best
    }'
}

# --- Trading through the practice terminal ---

# The X window of a Wine program's main window, by the program's window class (such as
# "notepad"), waiting up to ten seconds for it to appear.
x_window_of_class() {
  local id
  for _ in $(seq 100); do
    for id in $(xdotool search --onlyvisible --class "$1" 2>/dev/null); do
      [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "Default IME" ] && continue
      echo "$id"
      return 0
    done
    sleep 0.1
  done
  return 1
}

# label_at TITLE LEFT,TOP: the text of the visible static text whose rectangle starts at LEFT,TOP
# of the window of TITLE.
label_at() {
  probe dump "$1" | awk -F'|' -v at="$2," '$1 == "Static" && $4 == 1 && index($5, at) == 1 {
    print $2
    exit
  }'
}

# shows_at TITLE LEFT,TOP TEXT: that static text reads exactly TEXT.
shows_at() { [ "$(label_at "$1" "$2")" = "$3" ]; }

# shows_like TITLE LEFT,TOP REGEX: that static text matches the extended regular expression.
shows_like() { [[ $(label_at "$1" "$2") =~ $3 ]]; }

# caption_is TITLE CAPTION: the caption of the window found by the start of its title.
caption_is() { has_line "$(probe dump "$1" | head -n 1)" "caption|$2"; }

# The practice terminal's journal of FOLDER: how many transactions it holds, and the Nth one.
journal_count() {
  if [ -f "$1/journal.txt" ]; then wc -l <"$1/journal.txt" | tr -d ' '; else echo 0; fi
}
journal_line() { sed -n "$2p" "$1/journal.txt" 2>/dev/null | tr -d '\r'; }
journal_has() { [ "$(journal_count "$1")" -ge "$2" ]; }

# journal_line_is FOLDER N TEXT: the journal gets its Nth line within five seconds, and it reads
# exactly TEXT; tells the difference when not.
journal_line_is() {
  local got
  wait_until 5 journal_has "$1" "$2" || { echo "       no transaction $2 in the journal"; return 1; }
  got=$(journal_line "$1" "$2")
  [ "$got" = "$3" ] && return 0
  echo "       got:  $got"
  echo "       want: $3"
  return 1
}

# journal_line_matches FOLDER N REGEX: the same for an extended regular expression over the line.
journal_line_matches() {
  local got
  wait_until 5 journal_has "$1" "$2" || { echo "       no transaction $2 in the journal"; return 1; }
  got=$(journal_line "$1" "$2")
  grep -qxE -- "$3" <<<"$got" && return 0
  echo "       got:  $got"
  echo "       want: $3"
  return 1
}

# shot NAME: a screenshot a moment later, once the terminal's window (it redraws every 100 ms)
# shows what has just happened.
shot() {
  sleep 0.3
  screenshot "$1"
}

# kill_terminal: the practice terminal ends at once, as a crash or a kill would end it, with no
# goodbye to its links.
kill_terminal() {
  [ -n "$terminal_pid" ] && kill -9 "$terminal_pid" 2>/dev/null
  wait "$terminal_pid" 2>/dev/null || true
  terminal_pid=""
}

# exited PID: the process has ended (one that only waits to be reaped counts as ended).
exited() { ! kill -0 "$1" 2>/dev/null || [ "$(ps -o stat= -p "$1" 2>/dev/null | cut -c1)" = Z ]; }

# exits_fit FOLDER: the terminal's live exit orders of Velkor fit its positions: none while a
# position is flat, none on the side that would add to it, and together no more lots than it
# holds. An exit order of Velkor's is told by its identifier: 11 or more, ending in 1 to 6 (the
# hotkeys' are below 10 or end in 0 or 7). Names each contract that does not fit.
exits_fit() {
  local orders positions
  orders=$(ctl "$1" orders) || return 1
  positions=$(ctl "$1" positions) || return 1
  awk -v positions="$positions" '
    BEGIN {
      n = split(positions, rows, "\n")
      for (i = 1; i <= n; i++) if (split(rows[i], f, " ") == 3) held[f[1] " " f[2]] = f[3]
    }
    {
      id = $7
      sub(/^trans_id=/, "", id)
      digit = id % 10
      if (id + 0 < 11 || digit < 1 || digit > 6) next
      key = $6 " " $2
      split($5, left, "/")
      lots[key] += left[1]
      position = held[key] + 0
      if (position == 0 || ($3 == "S") != (position > 0)) bad[key] = 1
    }
    END {
      for (key in lots) {
        position = held[key] + 0
        if (lots[key] > (position < 0 ? -position : position)) bad[key] = 1
      }
      for (key in bad) {
        printf "       misfit: %s position %d, exit lots %d\n", key, held[key], lots[key]
        failed = 1
      }
      exit failed
    }' <<<"$orders"
}
