add_executable(bench_gl_draw ${CMAKE_CURRENT_LIST_DIR}/GLDrawBench.cpp)
target_link_libraries(bench_gl_draw PRIVATE lumora test_support benchmark::benchmark benchmark::benchmark_main)
