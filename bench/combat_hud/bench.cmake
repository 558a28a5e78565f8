add_executable(bench_combat_hud ${CMAKE_CURRENT_LIST_DIR}/CombatHudBench.cpp)
target_link_libraries(bench_combat_hud PRIVATE game test_support benchmark::benchmark benchmark::benchmark_main)
