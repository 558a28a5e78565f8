add_executable(bench_static_batch ${CMAKE_CURRENT_LIST_DIR}/StaticBatchBench.cpp)
target_link_libraries(bench_static_batch PRIVATE game test_support benchmark::benchmark benchmark::benchmark_main)
