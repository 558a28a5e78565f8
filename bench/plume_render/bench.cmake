add_executable(bench_plume_render ${CMAKE_CURRENT_LIST_DIR}/PlumeRenderBench.cpp)
target_link_libraries(bench_plume_render PRIVATE plume test_support benchmark::benchmark benchmark::benchmark_main)
target_include_directories(bench_plume_render PRIVATE ${PROJECT_SOURCE_DIR}/tests/plume)
target_compile_definitions(bench_plume_render PRIVATE SAMPLE_SHADER_PACK="${CMAKE_BINARY_DIR}/bundle/shaders.pak"
                           PLUME_SHADER_PACK="${CMAKE_BINARY_DIR}/bundle/data/shaders/plume/plume_shaders.pak")
add_dependencies(bench_plume_render sample_data)
