#!/usr/bin/env bash
# The kill switch's halt of the exits, beside a practice library that is slow to come back from
# each send (three seconds): the position reversed, the engine decides in one cycle to cancel
# the take-profit that would now add and to place one for the new side; the kill key pressed
# while the cancel is still being handed on. Nothing the engine decided before the halt goes
# after it: no take-profit is placed, the kill switch cancels everything and flattens, and the
# terminal's live orders of ours fit the position.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/exit_session.bash"
log_has() { grep -qF -- "$1" "$work"/logs/velkor-*.log 2>/dev/null; }
export VELKOR_PRACTICE_SLOW_SEND_MS=3000
practice_lots=1
# The lines from 22 on: the exits, no breakeven or trailing, the kill switch on F10 (33), the
# tests' rate, the storm count, no limits.
start_practice_velkor kill_halt 100 70 50 122 123 0 0 FALSE 100 10 0 121 "${test_rate[@]}" \
  20 0 0 0 0 0 0 0 0 0 0

press F11
check "take-profit on" wait_until 3 caption_is "$title" "Velkor(52458)(T,)"
press F2
check "long 1" wait_until 10 position_is RIZ1 1
check "the take-profit rests" wait_until 10 orders_are "RIZ1 S 150110 1/1"
before=$(sent_count)
press F8 # reverse: sells 2 at the bid less 40, short 1
check "short 1" wait_until 10 position_is RIZ1 -1
# The engine's cycle: the take-profit's cancel goes first, its new placing waits behind it.
check "the take-profit's cancel is on its way" wait_until 10 sent_since_matches "$before" \
  '^TRANS_ID=[0-9]{3,}6;ACTION=KILL_ORDER'
press F10
check "every order of the account cancelled" wait_until 15 sent_since_line "$before" \
  'TRANS_ID=1000;ACTION=KILL_ALL_FUTURES_ORDERS;CLASSCODE=SPBFUT;SECCODE=RIZ1;ACCOUNT=SPBFUT;BASE_CONTRACT=RTS;'
check "closed at the offer and 30" wait_until 15 sent_since_matches "$before" \
  '^TRANS_ID=9;ACTION=NEW_ORDER;.*OPERATION=B;PRICE=150040;QUANTITY=1;TYPE=L;'
check "flat" wait_until 10 position_is RIZ1 0
check "nothing left in the book" wait_until 10 orders_are ""
check "the job is done" wait_until 15 log_has \
  "Аварийное закрытие завершено: позиция закрыта, заявок Velkor не осталось"
# The placing decided before the halt would have gone three seconds after the cancel.
check "no take-profit placed after the halt" bash -c "! tail -n +$((before + 1)) \
  '$quik/journal.txt' | grep -qE '^TRANS_ID=[0-9]{3,}5;ACTION=NEW_ORDER'"
check "exits fit the position" exits_fit "$quik"
check "the exits switched off" wait_until 3 caption_is "$title" "Velkor(52458)(,)"
end_exit_session kill_halt
