add_executable(bench_social ${CMAKE_CURRENT_LIST_DIR}/SocialBench.cpp ${CMAKE_CURRENT_LIST_DIR}/FacebookPicturesBench.cpp)
target_link_libraries(bench_social PRIVATE online test_support benchmark::benchmark benchmark::benchmark_main)
