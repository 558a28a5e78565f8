add_executable(bench_post_effects ${CMAKE_CURRENT_LIST_DIR}/PostEffectsBench.cpp)
target_link_libraries(bench_post_effects PRIVATE game test_support benchmark::benchmark benchmark::benchmark_main)
target_compile_definitions(bench_post_effects PRIVATE SAMPLE_SHADER_PACK="${CMAKE_BINARY_DIR}/bundle/shaders.pak")
add_dependencies(bench_post_effects sample_data)
