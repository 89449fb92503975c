# The automatic stop and take-profit: the engine, the tracking of the replies about its orders,
# and what its controls do to it.
target_sources(velkor_trading PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/take_tread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exit_orders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reply_tracking.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exit_controls.cpp)
