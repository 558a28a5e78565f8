add_executable(bench_island_save ${CMAKE_CURRENT_LIST_DIR}/IslandSaveBench.cpp)
target_link_libraries(bench_island_save PRIVATE game test_support benchmark::benchmark benchmark::benchmark_main)
