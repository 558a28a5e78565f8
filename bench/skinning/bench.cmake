add_executable(bench_skinning ${CMAKE_CURRENT_LIST_DIR}/SkinningBench.cpp)
target_link_libraries(bench_skinning PRIVATE lumora test_support benchmark::benchmark benchmark::benchmark_main)
