add_executable(bench_databin ${CMAKE_CURRENT_LIST_DIR}/DataBinBench.cpp)
target_link_libraries(bench_databin PRIVATE game sampledata test_support benchmark::benchmark benchmark::benchmark_main)
