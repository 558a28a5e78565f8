add_executable(bench_fx_update ${CMAKE_CURRENT_LIST_DIR}/FxUpdateBench.cpp)
target_link_libraries(bench_fx_update PRIVATE game test_support benchmark::benchmark benchmark::benchmark_main)
