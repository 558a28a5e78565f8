add_executable(bench_scenegraph ${CMAKE_CURRENT_LIST_DIR}/SceneGraphBench.cpp)
target_link_libraries(bench_scenegraph PRIVATE lumora benchmark::benchmark benchmark::benchmark_main)
