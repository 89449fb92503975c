#!/usr/bin/env bash
# A change of contract with exits live: the old contract's take-profit keeps protecting its
# position under its own code, the new contract's position gets its own, switching back places
# no second one, and the old position closed while the other contract is chosen has its
# take-profit cancelled under the old code. Before that, the trader's own resting sell of the
# whole position has the take-profit make way, and it comes back when the trader cancels it.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/exit_session.bash"
start_exit_session exits_contract_change

echo "-- RIZ1 long 2 with its take-profit; the trader's own sell of 2 resting at 150060"
press F2
check "RIZ1 position 2" wait_until 5 position_is RIZ1 2
check "RIZ1 take-profit live" wait_until 5 orders_are "RIZ1 S 150110 2/2"
take=$(order_number S 150110)
sent=$(journal_count "$quik")
press F5
check "the trader's sell rests, the take-profit made way" wait_until 5 orders_are "RIZ1 S 150060 2/2"
check "cancelled under RIZ1's own code" wait_until 5 sent_since_matches "$sent" \
  "^TRANS_ID=[0-9]+6;ACTION=KILL_ORDER;ORDER_KEY=$take;CLASSCODE=SPBFUT;SECCODE=RIZ1;"
check "the first tab says why" wait_until 5 window_shows "$title" "свои заявки 2: выходов нет"
shot exits_contract_change_own_sell
ctl "$quik" cancel "$(order_number S 150060)" >/dev/null
check "the trader's sell cancelled: the take-profit is back" wait_until 5 orders_are "RIZ1 S 150110 2/2"
take=$(order_number S 150110)

echo "-- LKZ1 chosen: its position gets its own take-profit"
ctl "$quik" quotes LKZ1 6500 6501 1000 >/dev/null
choose_contract Down 1
check "LKZ1 chosen" wait_until 5 window_shows "$title" "LKZ1"
sent=$(journal_count "$quik")
sleep 0.6 # nothing may be sent for RIZ1's take-profit, which still fits its position
check "nothing sent for RIZ1 meanwhile" test "$(journal_count "$quik")" -eq "$sent"
press F2
check "LKZ1 position 2" wait_until 5 position_is LKZ1 2
check "LKZ1 take-profit beside RIZ1's" wait_until 5 orders_are \
  "$(printf 'RIZ1 S 150110 2/2\nLKZ1 S 6601 2/2')"
check "exits fit the positions" exits_fit "$quik"

echo "-- back on RIZ1: no second take-profit"
sent=$(journal_count "$quik")
choose_contract Up 1
check "RIZ1 chosen" wait_until 5 window_shows "$title" "RIZ1"
sleep 0.9 # nothing may be sent: RIZ1's take-profit is the one it had
check "nothing sent" test "$(journal_count "$quik")" -eq "$sent"
check "the same orders" orders_are "$(printf 'RIZ1 S 150110 2/2\nLKZ1 S 6601 2/2')"
shot exits_contract_change_back

echo "-- LKZ1 chosen again; RIZ1 closed elsewhere"
choose_contract Down 1
check "LKZ1 chosen" wait_until 5 window_shows "$title" "LKZ1"
sent=$(journal_count "$quik")
ctl "$quik" position SPBFUT RIZ1 0 >/dev/null
check "RIZ1's take-profit cancelled" wait_until 5 orders_are "LKZ1 S 6601 2/2"
check "under RIZ1's own code" wait_until 5 sent_since_matches "$sent" \
  "^TRANS_ID=[0-9]+6;ACTION=KILL_ORDER;ORDER_KEY=$take;CLASSCODE=SPBFUT;SECCODE=RIZ1;"
check "no transaction names LKZ1 for a RIZ1 order" bash -c "! grep -q 'ORDER_KEY=$take;.*SECCODE=LKZ1' '$quik/journal.txt'"
check "exits fit the positions" exits_fit "$quik"
end_exit_session exits_contract_change
