add_executable(bench_plume_text ${CMAKE_CURRENT_LIST_DIR}/PlumeTextBench.cpp)
target_link_libraries(bench_plume_text PRIVATE plume test_support benchmark::benchmark benchmark::benchmark_main)
