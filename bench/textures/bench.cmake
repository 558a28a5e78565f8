add_executable(bench_textures ${CMAKE_CURRENT_LIST_DIR}/TexturesBench.cpp)
target_link_libraries(bench_textures PRIVATE lumora test_support benchmark::benchmark benchmark::benchmark_main)
