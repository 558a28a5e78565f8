add_executable(bench_collada_nodes ${CMAKE_CURRENT_LIST_DIR}/ColladaNodesBench.cpp)
target_link_libraries(bench_collada_nodes PRIVATE lumora test_support benchmark::benchmark benchmark::benchmark_main)
