add_executable(bench_collada_scene ${CMAKE_CURRENT_LIST_DIR}/ColladaSceneBench.cpp)
target_link_libraries(bench_collada_scene PRIVATE lumora test_support benchmark::benchmark benchmark::benchmark_main)
