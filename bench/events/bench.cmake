add_executable(bench_events ${CMAKE_CURRENT_LIST_DIR}/EventsBench.cpp)
target_link_libraries(bench_events PRIVATE twf benchmark::benchmark benchmark::benchmark_main)
