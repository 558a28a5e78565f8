add_executable(bench_portal_loop ${CMAKE_CURRENT_LIST_DIR}/PortalLoopBench.cpp)
target_link_libraries(bench_portal_loop PRIVATE online benchmark::benchmark benchmark::benchmark_main)
