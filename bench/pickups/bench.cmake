add_executable(bench_pickups ${CMAKE_CURRENT_LIST_DIR}/PickupsBench.cpp)
target_link_libraries(bench_pickups PRIVATE game test_support benchmark::benchmark benchmark::benchmark_main)
