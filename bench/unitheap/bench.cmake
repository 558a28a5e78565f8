add_executable(bench_unitheap ${CMAKE_CURRENT_LIST_DIR}/UnitHeapBench.cpp)
target_link_libraries(bench_unitheap PRIVATE game benchmark::benchmark benchmark::benchmark_main)
