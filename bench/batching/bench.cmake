add_executable(bench_batching ${CMAKE_CURRENT_LIST_DIR}/BatchingBench.cpp)
target_link_libraries(bench_batching PRIVATE lumora test_support benchmark::benchmark benchmark::benchmark_main)
