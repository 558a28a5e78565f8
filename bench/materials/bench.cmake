add_executable(bench_materials ${CMAKE_CURRENT_LIST_DIR}/MaterialsBench.cpp)
target_link_libraries(bench_materials PRIVATE lumora test_support benchmark::benchmark benchmark::benchmark_main)
