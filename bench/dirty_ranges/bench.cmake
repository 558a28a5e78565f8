add_executable(bench_dirty_ranges ${CMAKE_CURRENT_LIST_DIR}/DirtyRangesBench.cpp)
target_link_libraries(bench_dirty_ranges PRIVATE lumora test_support benchmark::benchmark benchmark::benchmark_main)
