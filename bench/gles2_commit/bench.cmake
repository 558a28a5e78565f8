add_executable(bench_gles2_commit ${CMAKE_CURRENT_LIST_DIR}/GLES2CommitBench.cpp)
target_link_libraries(bench_gles2_commit PRIVATE lumora test_support benchmark::benchmark benchmark::benchmark_main)
