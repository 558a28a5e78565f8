add_executable(bench_plume_frame ${CMAKE_CURRENT_LIST_DIR}/PlumeFrameBench.cpp)
target_link_libraries(bench_plume_frame PRIVATE plume swfwriter test_support benchmark::benchmark
                      benchmark::benchmark_main)
# The program replaces operator new and delete with counting ones over malloc and free.
target_compile_options(bench_plume_frame PRIVATE -Wno-mismatched-new-delete)
