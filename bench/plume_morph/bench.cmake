add_executable(bench_plume_morph ${CMAKE_CURRENT_LIST_DIR}/PlumeMorphBench.cpp)
target_link_libraries(bench_plume_morph PRIVATE plume swfwriter test_support benchmark::benchmark
                      benchmark::benchmark_main)
