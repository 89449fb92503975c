target_sources(velkor_trading PRIVATE ${CMAKE_CURRENT_LIST_DIR}/placeholder_hotkeys.cpp)
