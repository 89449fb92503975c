#!/usr/bin/env bash
# Yesterday's position: the practice terminal holds a short of 3 that no trade of the session
# explains when Velkor starts. Started, with no exit on, the first tab shows the entry price
# taken from the offer and the average it counts from, and the journal says so; the trader types
# the real entry price. Both exits on: the take-profit counts from the typed price and nothing
# closes the position by itself; the market up to the stop's trigger: the take-profit makes way,
# the stop buys at the market, flat, and the entry price goes with the position.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/exit_session.bash"
position_at=52,150
average_at=164,150
entry_box=(384 266) # the first tab's "цена входа"

# no_entry_price: the window, read, shows no entry price.
no_entry_price() {
  local dump
  dump=$(probe dump "$title") && contains "$dump" "|Остановка|" && ! contains "$dump" "|цена входа ("
}
carried_short() { ctl "$quik" position SPBFUT RIZ1 -3 >/dev/null; }
before_velkor=carried_short start_practice_velkor exits_carried

echo "-- started with a short of 3 no trade explains, no exit on"
check "position -3 shown" wait_until 5 shows_at "$title" "$position_at" -3
check "its entry price taken from the offer" wait_until 5 window_shows "$title" \
  "цена входа (принята): 150010"
check "the average is that price" wait_until 5 shows_at "$title" "$average_at" 150010
check "the journal says so" wait_until 5 log_has \
  "Позиция RIZ1: 3 лота не объясняются сделками сессии, выходы считаются от цены входа 150010"
check "nothing sent" test "$(journal_count "$quik")" -eq 0
shot exits_carried_taken

echo "-- the real entry price typed"
front "$velkor" "${entry_box[@]}"
xdotool type 150100
check "ОК clicked" probe click "$title" "ОК"
check "the typed price shown" wait_until 5 window_shows "$title" "цена входа (введена): 150100"
check "the average follows it" wait_until 5 shows_at "$title" "$average_at" 150100
check "the journal says so" wait_until 5 log_has "Цена входа RIZ1 введена: 150100"

echo "-- both exits on"
press F11 F12
check "both exits on" wait_until 3 caption_is "$title" "Velkor(52458)(T,S)"
check "take-profit from the typed price: buy 3 at 150000" wait_until 5 orders_are "RIZ1 B 150000 3/3"
shot exits_carried_exits
sleep 0.6 # nothing may close the position by itself
check "still short 3" position_is RIZ1 -3
check "exits fit the position" exits_fit "$quik"

echo "-- the market up to the stop's trigger 150170"
ctl "$quik" quotes RIZ1 150160 150170 1000 >/dev/null
check "flat: the stop bought at the market" wait_until 5 position_is RIZ1 0
check "nothing left" wait_until 5 orders_are ""
check "exits fit the position" exits_fit "$quik"
check "the entry price goes with the position" wait_until 5 no_entry_price
end_exit_session exits_carried
