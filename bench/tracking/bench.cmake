add_executable(bench_tracking ${CMAKE_CURRENT_LIST_DIR}/TrackingBench.cpp)
target_link_libraries(bench_tracking PRIVATE online test_support benchmark::benchmark benchmark::benchmark_main)
