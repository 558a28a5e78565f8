add_executable(bench_combat ${CMAKE_CURRENT_LIST_DIR}/CombatBench.cpp)
target_link_libraries(bench_combat PRIVATE game test_support benchmark::benchmark benchmark::benchmark_main)
