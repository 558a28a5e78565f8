add_executable(bench_monsters ${CMAKE_CURRENT_LIST_DIR}/MonstersBench.cpp)
target_link_libraries(bench_monsters PRIVATE game test_support benchmark::benchmark benchmark::benchmark_main)
# The frame's allocations are counted where they are served: the system malloc and the pools.
target_link_options(bench_monsters PRIVATE -Wl,--wrap=malloc -Wl,--wrap=_ZN8UnitHeap11PooledBlockEm)
