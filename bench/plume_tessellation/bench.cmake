find_library(BENCH_GLU_LIBRARY GLU REQUIRED)
add_executable(bench_plume_tessellation ${CMAKE_CURRENT_LIST_DIR}/PlumeTessellationBench.cpp)
target_link_libraries(bench_plume_tessellation PRIVATE plume test_support ${BENCH_GLU_LIBRARY} benchmark::benchmark
                      benchmark::benchmark_main)
