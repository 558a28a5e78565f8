add_executable(bench_social ${CMAKE_CURRENT_LIST_DIR}/SocialBench.cpp)
target_link_libraries(bench_social PRIVATE online benchmark::benchmark benchmark::benchmark_main)
