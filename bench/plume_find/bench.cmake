add_executable(bench_plume_find ${CMAKE_CURRENT_LIST_DIR}/PlumeFindBench.cpp)
target_link_libraries(bench_plume_find PRIVATE plume test_support benchmark::benchmark benchmark::benchmark_main)
