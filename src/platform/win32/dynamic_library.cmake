target_sources(velkor_platform_win32 PRIVATE ${CMAKE_CURRENT_LIST_DIR}/dynamic_library.cpp)
