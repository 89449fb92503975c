# The readings of a running practice terminal under Wine, in blocks and field by field; run by
# bench/wine/run.sh, never by the tests.
add_executable(terminal_bench ${CMAKE_CURRENT_LIST_DIR}/terminal_bench.cpp)
set_target_properties(terminal_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench/wine)
target_link_libraries(terminal_bench PRIVATE velkor_trading velkor_reader velkor_platform_win32)
velkor_warnings(terminal_bench)
