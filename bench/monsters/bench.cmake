add_executable(bench_monsters ${CMAKE_CURRENT_LIST_DIR}/MonstersBench.cpp)
target_link_libraries(bench_monsters PRIVATE game test_support benchmark::benchmark benchmark::benchmark_main)
# The frame's allocations are counted at the two entry points: the plain new and the pooled allocator.
target_link_options(bench_monsters PRIVATE -Wl,--wrap=_Znwm -Wl,--wrap=_ZN8UnitHeap5AllocEjmPKci)
