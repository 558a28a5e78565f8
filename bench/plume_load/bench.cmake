add_executable(bench_plume_load ${CMAKE_CURRENT_LIST_DIR}/PlumeLoadBench.cpp)
target_link_libraries(bench_plume_load PRIVATE plume swfwriter test_support benchmark::benchmark benchmark::benchmark_main)
