add_executable(bench_requirements ${CMAKE_CURRENT_LIST_DIR}/RequirementsBench.cpp)
target_link_libraries(bench_requirements PRIVATE game test_support benchmark::benchmark benchmark::benchmark_main)
