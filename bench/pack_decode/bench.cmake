add_executable(bench_pack_decode ${CMAKE_CURRENT_LIST_DIR}/PackDecodeBench.cpp)
target_link_libraries(bench_pack_decode PRIVATE game test_support benchmark::benchmark benchmark::benchmark_main)
