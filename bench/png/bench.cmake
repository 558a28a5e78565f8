add_executable(bench_png ${CMAKE_CURRENT_LIST_DIR}/PngBench.cpp)
target_link_libraries(bench_png PRIVATE lumora test_support benchmark::benchmark benchmark::benchmark_main)
