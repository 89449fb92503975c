# The hotkey commands: what a press decides, and the registration that gives one command per press.
target_sources(velkor_trading PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/hotkey_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hotkey_presses.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hotkey_repeat_guard.cpp)
