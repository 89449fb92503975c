# The automatic exits' end-to-end runs share this start: a fresh practice folder, the market
# paused at RIZ1 150000 / 150010, Velkor beside it trading two lots an order, the take-profit
# 100 from the average price, the stop activated 70 against it and placed 50 from it (so that it
# rests above the market until the market comes back to it), both exits switched on by their
# hotkeys F11 and F12. The hotkeys: F2 buy at the offer + 20, F3 sell at the bid - 20, F5 place a
# sell at the offer + 50, F7 close the position at the best price -+ 30.
# Sourced after lib.sh; sets title, work, quik, terminal and velkor.
title="Velkor("
terminal_blank=(400 30) # the terminal's status line
velkor_blank=(230 200)

# start_practice_velkor NAME [LINE...]: the practice folder NAME with the terminal and Velkor
# running, started by its button; the exits still off. LINEs, if any, replace the settings from
# line 22 on (the exits' distances, keys, breakeven and trailing). A triggered stop goes out at
# the market, as the program's default has it, unless the script sets stop_as_limit=TRUE before:
# then it rests as a limit at its own price ("лимитный по цене стопа"). before_velkor, when set,
# names a command run once the terminal runs and before Velkor starts.
# practice_lots, when set, is the lots an order trades instead of two; practice_history, when
# set, the past trades and orders the terminal starts with.
start_practice_velkor() {
  work=$(new_practice_workdir "$1")
  quik="$work/quik"
  shift
  local exits=(100 70 50 122 123)
  [ $# -gt 0 ] && exits=("$@")
  # All 48 lines, the ones after the exits' at their defaults and the tests' order rate.
  local later=("${settings_from_27[@]:$((${#exits[@]} - 5))}")
  [ "${stop_as_limit:-FALSE}" = TRUE ] && later[${#later[@]} - 1]=FALSE
  printf '%s\r\n' quik SPBFUT "${practice_lots:-2}" -50 20 30 40 0 113 114 115 116 117 118 119 120 \
    FALSE FALSE 0 670 FALSE "${exits[@]}" "${later[@]}" >"$work/options.ini"
  check "terminal starts" start_terminal "$quik" --paused ${practice_history:+--history "$practice_history"}
  ctl "$quik" quotes RIZ1 150000 150010 1000 >/dev/null
  [ -n "${before_velkor:-}" ] && "$before_velkor"
  start_velkor "$work"
  check "window opens" probe wait "$title" 30
  check "start pressed" probe click "$title" "Запуск"
  check "started" wait_until 5 window_shows "$title" "Остановка"
  terminal=$(x_window "Практический терминал")
  velkor=$(x_window "$title")
}

# start_exit_session NAME: the same, with both exits switched on by their hotkeys.
start_exit_session() {
  start_practice_velkor "$1"
  press F11 F12
  check "both exits on" wait_until 3 caption_is "$title" "Velkor(52458)(T,S)"
}

# press KEY...: real key presses, with the terminal in front as a trader's hotkeys need it.
press() {
  front "$terminal" "${terminal_blank[@]}"
  xdotool key "$@"
}

# live_orders: the terminal's live orders, one a line: "RIZ1 S 150110 2/2".
live_orders() { ctl "$quik" orders | awk '{ print $2, $3, $4, $5 }'; }
orders_are() { [ "$(live_orders)" = "$1" ]; }
position_of() { ctl "$quik" positions | awk -v sec="$1" '$2 == sec { print $3 }'; }
position_is() { [ "$(position_of "$1")" = "$2" ]; }
order_number() { ctl "$quik" orders | awk -v side="$1" -v price="$2" '$3 == side && $4 == price { print $1 }'; }

# choose_contract ARROW N: the instrument box moved by N items (RIZ1, LKZ1, GZZ1, EDZ1, SRZ1).
choose_contract() {
  front "$velkor" "${velkor_blank[@]}"
  xdotool mousemove --window "$velkor" 30 48 click 1
  for _ in $(seq "$2"); do xdotool key "$1"; done
  xdotool key Return
}

# log_has TEXT: Velkor's journal file holds TEXT.
log_has() { grep -qF -- "$1" "$work"/logs/velkor-*.log 2>/dev/null; }

# journal_since N: the journal's transactions after its first N lines.
# only_cancels_of_since N ORDER: after the journal's first N lines, at most one transaction, and
# that one a cancel of ORDER: the engine may read the position flat before the library reports
# that ORDER, its stop, filled, and cancelling is the safe side of what it cannot tell apart.
only_cancels_of_since() {
  local after
  after=$(journal_since "$1")
  [ -z "$after" ] && return 0
  [ "$(wc -l <<<"$after")" -eq 1 ] && grep -qE "^TRANS_ID=[0-9]+3;ACTION=KILL_ORDER;ORDER_KEY=$2;" <<<"$after"
}
# sent_count: how many transactions the terminal has been handed so far.
sent_count() { journal_count "$quik"; }
journal_since() { tail -n +"$(($1 + 1))" "$quik/journal.txt" | tr -d '\r'; }
# sent_since_matches N REGEX, sent_since_line N LINE: one of those transactions matches the
# extended regular expression, or reads exactly LINE. The journal is read afresh at each call,
# so that wait_until can try again until the transaction comes.
sent_since_matches() { journal_since "$1" | grep -qE -- "$2"; }
sent_since_line() { journal_since "$1" | grep -qxF -- "$2"; }
# first_since N REGEX: the number, counted from N, of the first transaction after the first N that
# matches; empty when none does.
first_since() { journal_since "$1" | grep -nE -- "$2" | head -n 1 | cut -d: -f1; }
# before_since N REGEX1 REGEX2: after the first N, a transaction matching REGEX1 comes before the
# first matching REGEX2.
before_since() {
  local first second
  first=$(first_since "$1" "$2")
  second=$(first_since "$1" "$3")
  [ -n "$first" ] && [ -n "$second" ] && [ "$first" -lt "$second" ]
}

end_exit_session() {
  shot "$1_end"
  stop_velkor "$title"
  ctl "$quik" exit >/dev/null
  check "terminal exits" wait_until 10 exited "$terminal_pid"
  finish "$1"
}
