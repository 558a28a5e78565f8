add_executable(bench_plume_members ${CMAKE_CURRENT_LIST_DIR}/PlumeMembersBench.cpp)
target_link_libraries(bench_plume_members PRIVATE plume benchmark::benchmark benchmark::benchmark_main)
