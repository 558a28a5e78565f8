add_executable(bench_bdae ${CMAKE_CURRENT_LIST_DIR}/BdaeBench.cpp)
target_link_libraries(bench_bdae PRIVATE lumora bdaewriter benchmark::benchmark benchmark::benchmark_main)
