add_executable(bench_edit_drag ${CMAKE_CURRENT_LIST_DIR}/EditDragBench.cpp)
target_link_libraries(bench_edit_drag PRIVATE game test_support benchmark::benchmark benchmark::benchmark_main)
