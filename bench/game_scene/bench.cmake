add_executable(bench_game_scene ${CMAKE_CURRENT_LIST_DIR}/GameSceneBench.cpp)
target_link_libraries(bench_game_scene PRIVATE game test_support benchmark::benchmark benchmark::benchmark_main)
