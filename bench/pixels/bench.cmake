add_executable(bench_pixels ${CMAKE_CURRENT_LIST_DIR}/PixelsBench.cpp)
target_link_libraries(bench_pixels PRIVATE lumora benchmark::benchmark benchmark::benchmark_main)
