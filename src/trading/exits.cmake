# The automatic stop and take-profit: the engine and its ledger, the pure decision of a cycle,
# the tracking of the replies about its orders, and its one view of the terminal.
target_sources(velkor_trading PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/take_tread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exit_ledger.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exit_plan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exit_reconcile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exit_transactions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exit_transaction_ids.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exit_journal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reply_tracking.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminal_exit_market.cpp)
