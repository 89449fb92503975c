#!/usr/bin/env bash
# Trading by hotkeys beside the practice terminal, the keys pressed through the X server as a
# trader's keyboard would. With the market paused: the window's quotes follow the terminal's;
# each of the ten commands, with the terminal's window in front, journals exactly its transaction
# and moves the position as the quantity rules say; Velkor's own window in front counts too, a
# third program in front sends nothing; a key held for two seconds trades once; the exit hotkeys
# switch their check boxes, which the caption shows; a reverse above the contract's largest order
# sends nothing and says why; a contract with four decimals is priced in them, with the regional
# decimal separator.
source "$(dirname "$0")/lib.sh"
# A run cut short leaves no program behind to answer the next script's probe.
trap 'wineserver -k 2>/dev/null || true' EXIT
work=$(new_practice_workdir practice_trading)
quik="$work/quik"
title="Velkor("
# Where Velkor shows the offer, the bid and the position, and where a click changes nothing.
offer_at=44,78
bid_at=44,170
position_at=52,150
velkor_blank=(230 200)
terminal_blank=(400 30) # the terminal's status line

# Two lots an order (RIZ1 allows three); offsets 20 for buying at the offer and selling at the
# bid, -50 for the placed orders (away from the market), 30 for closing, 40 for reversing;
# F2..F9 for the commands, but Ctrl+F5 for the placed sell; F11/F12 for the exits. The presses
# come as fast as each one's journal line and position appear: the tests' order rate keeps any
# machine's pace clear of the rate.
printf '%s\r\n' quik SPBFUT 2 -50 20 30 40 0 113 114 115 16500 117 118 119 120 \
  FALSE FALSE 0 670 FALSE 100 50 50 122 123 "${settings_from_27[@]}" >"$work/options.ini"

sec=RIZ1 # the contract traded
new_order() { # TRANS_ID SIDE PRICE QUANTITY
  echo "TRANS_ID=$1;ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=$sec;ACCOUNT=SPBFUT;OPERATION=$2;PRICE=$3;QUANTITY=$4;TYPE=L;"
}

position_is() {
  shows_at "$title" "$position_at" "$1" && has_line "$(ctl "$quik" positions)" "SPBFUT $sec $1"
}

# press NAME KEYS TEXT POSITION: a press of KEYS journals TEXT as the next transaction, and the
# position becomes POSITION, in Velkor's window and in the terminal.
expected=()
press() {
  expected+=("$3")
  xdotool key "$2"
  check "$1: journaled" journal_line_is "$quik" "${#expected[@]}" "$3"
  check "$1: position $4" wait_until 5 position_is "$4"
}

# live_orders_are LIST: the terminal's live orders, as "SIDE PRICE" a line.
live_orders_are() { [ "$(ctl "$quik" orders | awk '{ print $3, $4 }')" = "$1" ]; }

# set_position NET: the terminal's position, as Velkor shows it, before the next press.
set_position() {
  ctl "$quik" position SPBFUT RIZ1 "$1" >/dev/null
  wait_until 5 shows_at "$title" "$position_at" "$1"
}

check "terminal starts" start_terminal "$quik" --paused
ctl "$quik" quotes RIZ1 150100 150110 1000 >/dev/null
start_velkor "$work"
check "window opens" probe wait "$title" 30
check "start pressed" probe click "$title" "Запуск"
check "started" wait_until 5 window_shows "$title" "Остановка"

echo "-- quotes"
check "offer shown" wait_until 5 shows_at "$title" "$offer_at" 150110
check "bid shown" wait_until 5 shows_at "$title" "$bid_at" 150100
ctl "$quik" move RIZ1 -10 >/dev/null
check "offer follows the market down" wait_until 5 shows_at "$title" "$offer_at" 150010
check "bid follows the market down" wait_until 5 shows_at "$title" "$bid_at" 150000
# The same prices with full levels again, so that every order below fills at the best price.
ctl "$quik" quotes RIZ1 150000 150010 1000 >/dev/null
shot practice_trading_quotes

terminal=$(x_window "Практический терминал")
velkor=$(x_window "$title")
echo "-- exit switches, Velkor's window in front, then the terminal's"
# Flat, with no trade yet: the exits have nothing to do and send nothing.
front "$velkor" "${velkor_blank[@]}"
xdotool key F11
check "take-profit on" wait_until 3 caption_is "$title" "Velkor(52458)(T,)"
front "$terminal" "${terminal_blank[@]}"
xdotool key F12
check "stop on" wait_until 3 caption_is "$title" "Velkor(52458)(T,S)"
shot practice_trading_exits_on
xdotool key F11
check "take-profit off" wait_until 3 caption_is "$title" "Velkor(52458)(,S)"
xdotool key F12
check "stop off" wait_until 3 caption_is "$title" "Velkor(52458)(,)"

echo "-- orders at the market, closing and reversing"
press "buy flat: 2 at offer+20" F2 "$(new_order 1 B 150030 2)" 2
press "close long 2 at bid-30" F7 "$(new_order 5 S 149970 2)" 0
# Flat: closing and reversing send nothing; the next press's text comes next in the journal.
xdotool key F7 F8
press "sell flat: 2 at bid-20" F3 "$(new_order 2 S 149980 2)" -2
# Reversing short 2 would buy 4, more than RIZ1's largest order of 3: nothing goes out.
xdotool key F8
check "reverse over the largest order: says why" \
  wait_until 3 window_shows "$title" "Переворот не отправлен:"
check "reverse over the largest order: the reason" \
  window_shows "$title" "4 лота больше наибольшей заявки 3"
set_position -1
press "reverse short 1: 3 at offer+40" F8 "$(new_order 5 B 150050 3)" 2
set_position 1
press "reverse long 1: 3 at bid-40" F8 "$(new_order 5 S 149960 3)" -2
set_position 1
press "buy long 1: the 1 missing" F2 "$(new_order 1 B 150030 1)" 2
set_position -1
press "sell short 1: 2 less the short 1" F3 "$(new_order 2 S 149980 1)" -2
press "buy short 2: buys it back" F2 "$(new_order 1 B 150030 2)" 0
set_position 5
press "close long 5: 3, the lot limit" F7 "$(new_order 5 S 149970 3)" 2
press "close long 2" F7 "$(new_order 5 S 149970 2)" 0

echo "-- placed orders and cancels"
press "place a buy at bid-50" F4 "$(new_order 5 B 149950 2)" 0
xdotool key F5 # Ctrl+F5 is the key, F5 alone is not
press "place a sell at offer+50 by Ctrl+F5" ctrl+F5 "$(new_order 7 S 150060 2)" 0
orders=$(ctl "$quik" orders)
check "both orders live" test "$(grep -c . <<<"$orders")" -eq 2
shot practice_trading_orders
last=$(awk '$3 == "S" && $4 == 150060 { print $1 }' <<<"$orders")
press "cancel the last order" F9 \
  "TRANS_ID=5;ACTION=KILL_ORDER;ORDER_KEY=$last;CLASSCODE=SPBFUT;SECCODE=RIZ1;ACCOUNT=SPBFUT;TYPE=L;" 0
check "the buy is left" wait_until 5 live_orders_are "B 149950"
press "cancel all orders" F6 \
  "TRANS_ID=1000;ACTION=KILL_ALL_FUTURES_ORDERS;CLASSCODE=SPBFUT;SECCODE=RIZ1;ACCOUNT=SPBFUT;BASE_CONTRACT=RTS;" 0
check "no order is left" wait_until 5 live_orders_are ""
# Nothing left to cancel: neither key sends anything.
xdotool key F6 F9

echo "-- another program in front"
wine notepad >/dev/null 2>&1 &
notepad=$(x_window_of_class notepad) || true
check "a third program opens" test -n "$notepad"
# Below the other two windows, so that every click lands where it is meant to.
xdotool windowmove --sync "$notepad" 0 640 2>/dev/null || xdotool windowmove "$notepad" 0 640
front "$notepad" 300 200
xdotool key F2 F11
sleep 0.5
check "exit hotkey switches nothing" caption_is "$title" "Velkor(52458)(,)"
shot practice_trading_third_program
front "$terminal" "${terminal_blank[@]}"

echo "-- a held key; Velkor's window in front"
expected+=("$(new_order 1 B 150030 2)")
xdotool keydown F2
sleep 2
xdotool keyup F2
check "key held for two seconds: one buy" journal_line_is "$quik" "${#expected[@]}" "${expected[-1]}"
check "key held for two seconds: position 2" wait_until 5 position_is 2
front "$velkor" "${velkor_blank[@]}"
press "close long 2 with Velkor in front" F7 "$(new_order 5 S 149970 2)" 0

echo "-- a contract with four decimals"
ctl "$quik" quotes EDZ1 1.1700 1.1701 1000 >/dev/null
xdotool mousemove --window "$velkor" 30 48 click 1 # the instrument box drops down
xdotool key Down Down Down Return
check "EDZ1 chosen" wait_until 5 window_shows "$title" "EDZ1"
sec=EDZ1
check "offer shown in EDZ1's decimals" wait_until 5 shows_like "$title" "$offer_at" '^1[.,]1701$'
offer=$(label_at "$title" "$offer_at")
point=${offer:1:1} # the regional decimal separator
check "bid shown without the trailing zeros" shows_at "$title" "$bid_at" "1${point}17"
shot practice_trading_decimals
front "$terminal" "${terminal_blank[@]}"
press "EDZ1: buy 2 at offer+0.0020" F2 "$(new_order 1 B "1${point}1721" 2)" 2
press "EDZ1: sell 2 at bid-0.0020" F3 "$(new_order 2 S "1${point}168" 2)" 0

# The journal is the list, whole: nothing more was sent.
journal=$(tr -d '\r' <"$quik/journal.txt")
check "journal holds exactly the ${#expected[@]} transactions" \
  test "$journal" = "$(printf '%s\n' "${expected[@]}")"
stop_velkor "$title"
ctl "$quik" exit >/dev/null
check "terminal exits" wait_until 10 exited "$terminal_pid"
finish practice_trading
