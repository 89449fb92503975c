target_sources(velkor_platform_win32 PRIVATE ${CMAKE_CURRENT_LIST_DIR}/terminal_access.cpp)
