add_executable(bench_animation_blend ${CMAKE_CURRENT_LIST_DIR}/AnimationBlendBench.cpp)
target_link_libraries(bench_animation_blend PRIVATE lumora bdaewriter test_support benchmark::benchmark
                      benchmark::benchmark_main)
